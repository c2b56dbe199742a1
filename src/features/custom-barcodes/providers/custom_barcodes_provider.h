#pragma once

#include "core/network/shown_text.h"
#include "domain/custom_barcode_row.h"
#include "domain/paginated.h"
#include "features/custom-barcodes/data/custom_barcodes_api_service.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The custom-barcodes list: one server page (20 rows) for the search text, read from the
// server alone (the local catalogue does not hold these rows), so it follows no catalogue
// change. Every request shows the loading view in place of the rows.
class CustomBarcodesProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The custom-barcodes screen creates its state.")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    // The page's rows as maps: barcode, label (text or null), isPrimary, productName,
    // sellingPrice.
    Q_PROPERTY(QVariantList rows READ rowsForView NOTIFY changed)

public:
    // On the shared HTTP client; requests page 1 at once.
    explicit CustomBarcodesProvider(QObject *parent = nullptr);
    explicit CustomBarcodesProvider(HttpClient &client, QObject *parent = nullptr);
    ~CustomBarcodesProvider() override;

    const std::optional<Paginated<CustomBarcodeRow>> &currentPage() const { return m_current; }
    QList<CustomBarcodeRow> rows() const;
    bool isLoading() const { return m_loading; }
    int page() const { return m_page; }
    const QString &search() const { return m_search; }
    int totalPages() const { return m_current ? int(m_current->totalPages) : 0; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool isDisposed() const { return m_disposed; }

    QCoro::Task<void> fetch();
    Q_INVOKABLE void reload();
    // A changed text is stored and page 1 fetched.
    Q_INVOKABLE void setSearch(const QString &text);
    // A changed page is fetched.
    void setPage(int page);
    // Search "", page 1, fetched.
    Q_INVOKABLE void resetForStoreSwitch();
    // No more notifications; an answer still in flight only writes fields.
    Q_INVOKABLE void dispose();

signals:
    void changed();

private:
    void notify();
    QVariantList rowsForView() const;
    QString errorText() const { return m_error.text(); }

    CustomBarcodesApiService m_api;
    std::optional<Paginated<CustomBarcodeRow>> m_current;
    bool m_loading = true;
    int m_page = 1;
    QString m_search;
    bool m_disposed = false;
    ShownText m_error;
    int m_generation = 0;
};

} // namespace tillora
