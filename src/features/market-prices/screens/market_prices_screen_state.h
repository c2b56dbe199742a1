#pragma once

#include "core/offline/cached_products.h"
#include "core/widgets/board_screen_state.h"
#include "domain/product.h"
#include "features/market-prices/providers/market_prices_provider.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tillora {

// What the market-prices screen works with; unset members take the app's own.
struct MarketPricesScreenServices : BoardScreenServices {
    std::function<void(const QString &message)> errorToast;

    static MarketPricesScreenServices shared();
    MarketPricesScreenServices withDefaults() const;
};

// "/market-prices": the board over its own MarketPricesProvider. It owns the price fields'
// texts (keyed "<id>:cost" and "<id>:sell", so a card scrolled away and back keeps its text),
// the rows as the table and the cards draw them, the save handler and the store switch.
class MarketPricesScreenState : public BoardScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::MarketPricesProvider *provider READ provider CONSTANT)
    Q_PROPERTY(int fullWidthSaveBelow READ fullWidthSaveBelow CONSTANT)

public:
    static constexpr int kFullWidthSaveBelow = 640;

    explicit MarketPricesScreenState(QObject *parent = nullptr);
    explicit MarketPricesScreenState(MarketPricesScreenServices services, QObject *parent = nullptr);
    ~MarketPricesScreenState() override;

    MarketPricesProvider *provider() const { return m_provider.get(); }
    // "loading", "error", "rows" or "empty".
    QString body() const override;
    int fullWidthSaveBelow() const { return kFullWidthSaveBelow; }

    // One product as the views draw it: id, name, sku, stockText, costText, sellText (current
    // prices, formatMoney), costHint, sellHint (toCurrency, the table's hints), costChanged,
    // sellChanged, changed, profitText, profitColor, percentText, percentColor (the card's:
    // green with a profit), chipColor (the board's chip).
    QVariantMap rowView(const Product &product) const;

    // The field's text, empty until typed in.
    Q_INVOKABLE QString priceText(const QString &id, bool isCost) const;
    // The fields' edit entry point: a user's keystroke. Stores the text and the pending price.
    Q_INVOKABLE void editPrice(const QString &id, bool isCost, const QString &text);
    Q_INVOKABLE void save();

    QCoro::Task<void> handleSave();

signals:
    // A store switch emptied the search: the box shows it.
    void searchReset();

protected:
    void storeSwitched() override;

private:
    static QString key(const QString &id, bool isCost);
    void clearInputs();
    void clearInputsOf(const QStringList &ids);
    void rebuild();

    MarketPricesScreenServices m_services;
    std::unique_ptr<MarketPricesProvider> m_provider;
};

} // namespace tillora
