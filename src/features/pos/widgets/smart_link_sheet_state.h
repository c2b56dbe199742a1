#pragma once

#include "domain/smart_suggestion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

namespace tillora {

class AppDatabase;
class CatalogPool;
class HttpClient;

// The link sheet's state: for an unknown scanned code, the products it could belong to (the
// active store's cached catalogue ranked locally, else the server's suggestions), a search over
// them, and the link request. The code is observable: a rescan while the sheet is open sets a
// new one and the suggestions follow; only the answer for the code now shown is kept.
//
// Shared by the sale screen and the new-purchase screen: it knows neither, and reports a
// finished link through `linked` (the host closes the sheet and adds the product).
class SmartLinkSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString barcode READ barcode WRITE setBarcode NOTIFY barcodeChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool linking READ isLinking NOTIFY changed)
    // SmartSuggestion values, as shown.
    Q_PROPERTY(QVariantList shown READ qmlShown NOTIFY changed)
    // The key of the empty list's text.
    Q_PROPERTY(QString emptyKey READ emptyKey NOTIFY changed)

public:
    // The app's: the shared client and the registered database.
    explicit SmartLinkSheetState(QObject *parent = nullptr);
    SmartLinkSheetState(HttpClient &client, AppDatabase *database, QObject *parent = nullptr);
    ~SmartLinkSheetState() override;

    const QString &barcode() const { return m_barcode; }
    // A new code fetches again; the same code does nothing.
    void setBarcode(const QString &code);
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    bool isLoading() const { return m_loading; }
    bool isLinking() const { return m_linking; }
    const QList<SmartSuggestion> &suggestions() const { return m_suggestions; }
    QList<SmartSuggestion> shown() const;
    QString emptyKey() const;

    // Links the code to the shown suggestion with that id.
    Q_INVOKABLE void link(const QString &productId);
    QCoro::Task<void> runLink(SmartSuggestion suggestion);
    QCoro::Task<void> fetchSuggestions();

    // "ok", "low" or "out", and the chip's text.
    Q_INVOKABLE static QString stockStatus(double stock, double lowStockThreshold);
    Q_INVOKABLE static QString stockText(double stock, double lowStockThreshold);
    Q_INVOKABLE static QString priceText(double price);

signals:
    void barcodeChanged();
    void changed();
    // The code is now the product's barcode.
    void linked(const QString &productId, const QString &name);

private:
    QVariantList qmlShown() const;

    std::unique_ptr<class PosApiService> m_api;
    AppDatabase *m_database = nullptr;
    QString m_barcode;
    QString m_query;
    bool m_loading = true;
    bool m_linking = false;
    QList<SmartSuggestion> m_suggestions;
    std::shared_ptr<const CatalogPool> m_pool;
    quint64 m_generation = 0;
};

} // namespace tillora
