#pragma once

#include "core/offline/cached_products.h"
#include "core/widgets/refresh.h"
#include "domain/product.h"
#include "features/market-prices/providers/market_prices_provider.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tillora {

class HttpClient;
class TimerFactory;

// What the market-prices screen works with; unset members take the app's own.
struct MarketPricesScreenServices {
    CachedProducts catalogue{nullptr};
    HttpClient *client = nullptr; // null: the shared client
    TimerFactory *timers = nullptr;
    std::function<QString()> language;
    std::function<void(const QString &message)> errorToast;
    std::function<void(const QString &message)> successToast;

    static MarketPricesScreenServices shared();
    MarketPricesScreenServices withDefaults() const;
};

// "/market-prices": the board over its own MarketPricesProvider. It owns the price fields'
// texts (keyed "<id>:cost" and "<id>:sell", so a card scrolled away and back keeps its text),
// the rows as the table and the cards draw them, the save handler and the store switch.
class MarketPricesScreenState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(tillora::MarketPricesProvider *provider READ provider CONSTANT)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // The listed products' ids: changes only when the list does, so that the views keep their
    // delegates (and a focused price field) while a row's texts change; each delegate reads
    // rowFor(id) again at every rowRevision.
    Q_PROPERTY(QStringList rowIds READ rowIds NOTIFY rowIdsChanged)
    Q_PROPERTY(int rowRevision READ rowRevision NOTIFY rowsChanged)
    // "loading", "error", "rows" or "empty".
    Q_PROPERTY(QString body READ body NOTIFY rowsChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY rowsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY rowsChanged)
    // Raised whenever a price text changes: field bindings read priceText again.
    Q_PROPERTY(int textRevision READ textRevision NOTIFY textsChanged)
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)
    Q_PROPERTY(int fullWidthSaveBelow READ fullWidthSaveBelow CONSTANT)
    Q_PROPERTY(QString currencySymbol READ currencySymbolText CONSTANT)

public:
    static constexpr int kWideFrom = 1024;
    static constexpr int kFullWidthSaveBelow = 640;

    explicit MarketPricesScreenState(QObject *parent = nullptr);
    explicit MarketPricesScreenState(MarketPricesScreenServices services, QObject *parent = nullptr);
    ~MarketPricesScreenState() override;

    MarketPricesProvider *provider() const { return m_provider.get(); }
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    QStringList rowIds() const { return m_rowIds; }
    int rowRevision() const { return m_rowRevision; }
    Q_INVOKABLE QVariantMap rowFor(const QString &id) const { return m_rowById.value(id); }
    QString body() const;
    bool hasChanges() const { return m_provider->hasChanges(); }
    bool saving() const { return m_provider->isSaving(); }
    int textRevision() const { return m_textRevision; }
    int wideFrom() const { return kWideFrom; }
    int fullWidthSaveBelow() const { return kFullWidthSaveBelow; }
    QString currencySymbolText() const;

    // One product as the views draw it: id, name, sku, stockText, costText, sellText (current
    // prices, formatMoney), costHint, sellHint (toCurrency, the table's hints), costChanged,
    // sellChanged, changed, profitText, profitColor, percentText, percentColor (the card's:
    // green with a profit), chipColor (the board's chip).
    QVariantMap rowView(const Product &product) const;

    // The field's text, empty until typed in.
    Q_INVOKABLE QString priceText(const QString &id, bool isCost) const;
    // The fields' edit entry point: a user's keystroke. Stores the text and the pending price.
    Q_INVOKABLE void editPrice(const QString &id, bool isCost, const QString &text);
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void save();
    // The store generation of AppStateProvider, read after each change (and once at start).
    Q_INVOKABLE void storeGenerationSeen(int generation);
    Q_INVOKABLE void dispose();

    QCoro::Task<void> refresh() override;
    QCoro::Task<void> handleSave();

signals:
    void viewChanged();
    void rowsChanged();
    void rowIdsChanged();
    void textsChanged();
    // A store switch emptied the search: the box shows it.
    void searchReset();

private:
    static QString key(const QString &id, bool isCost);
    bool shown() const;
    void clearInputs();
    void clearInputsOf(const QStringList &ids);
    void rebuild();

    MarketPricesScreenServices m_services;
    std::unique_ptr<MarketPricesProvider> m_provider;
    QPointer<QObject> m_view;
    int m_storeGenerationSeen = 0;
    QHash<QString, QString> m_texts;
    int m_textRevision = 0;
    QStringList m_rowIds;
    QHash<QString, QVariantMap> m_rowById;
    int m_rowRevision = 0;
    bool m_disposed = false;
};

} // namespace tillora
