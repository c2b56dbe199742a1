#pragma once

#include "core/widgets/refresh.h"
#include "features/custom-barcodes/providers/custom_barcodes_provider.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

namespace tillora {

class HttpClient;

// "/custom-barcodes": owns the list's CustomBarcodesProvider for the screen's life and follows
// store switches. The view opens the sticker dialog itself (nothing is awaited, nothing
// reloads).
class CustomBarcodesScreenState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(tillora::CustomBarcodesProvider *provider READ provider CONSTANT)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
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
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    QString body() const;
    int tableFrom() const { return kTableFrom; }
    int wideFrom() const { return kWideFrom; }

    // The store generation of AppStateProvider, read after each change (and once at start).
    Q_INVOKABLE void storeGenerationSeen(int generation);
    Q_INVOKABLE void dispose();
    QCoro::Task<void> refresh() override;

signals:
    void viewChanged();
    void bodyChanged();
    // A store switch emptied the search: the box shows it.
    void searchReset();

private:
    bool shown() const;

    std::unique_ptr<CustomBarcodesProvider> m_provider;
    QPointer<QObject> m_view;
    int m_storeGenerationSeen = 0;
    bool m_disposed = false;
};

} // namespace tillora
