#pragma once

#include "core/widgets/store_screen_state.h"
#include "features/custom-barcodes/providers/custom_barcodes_provider.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

namespace tillora {

class HttpClient;

// "/custom-barcodes": owns the list's CustomBarcodesProvider for the screen's life and follows
// store switches. The view opens the sticker dialog itself (nothing is awaited, nothing
// reloads).
class CustomBarcodesScreenState : public StoreScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::CustomBarcodesProvider *provider READ provider CONSTANT)
    // "loading", "error", "rows" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY bodyChanged)
    Q_PROPERTY(int tableFrom READ tableFrom CONSTANT)
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)

public:
    static constexpr int kTableFrom = 768;
    static constexpr int kWideFrom = 1024;

    // On the shared HTTP client.
    explicit CustomBarcodesScreenState(QObject *parent = nullptr);
    explicit CustomBarcodesScreenState(HttpClient &client, QObject *parent = nullptr);
    ~CustomBarcodesScreenState() override;

    CustomBarcodesProvider *provider() const { return m_provider.get(); }
    QString body() const;
    int tableFrom() const { return kTableFrom; }
    int wideFrom() const { return kWideFrom; }

    QCoro::Task<void> refresh() override;

signals:
    void bodyChanged();
    // A store switch emptied the search: the box shows it.
    void searchReset();

protected:
    // Back to the first page of all codes; the search box empties.
    void storeSwitched() override;
    void release() override;

private:
    std::unique_ptr<CustomBarcodesProvider> m_provider;
};

} // namespace tillora
