/*
 * Keeps what the user typed as text, while the provider keeps the number read from it; editPrice()
 * is where both are written. Every change the provider announces, and every language switch,
 * builds all rows anew and publishes them. After a save the provider tells which entries it
 * removed, and only those fields are emptied. Texts and pending prices live apart, so code that
 * drops one side has to see to the other as well.
 */
#include "market_prices_screen_state.h"

#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/utils/money.h"
#include "core/widgets/app_toast.h"
#include "features/market-prices/widgets/market_price_rules.h"
#include "platform/detached_task.h"
#include "platform/timers.h"

#include <QQuickItem>
#include <QTimer>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

// Sets only the catalogue, which needs the app's database; withDefaults() supplies the rest.
MarketPricesScreenServices MarketPricesScreenServices::shared()
{
    MarketPricesScreenServices s;
    s.catalogue = CachedProducts(OfflineServices::database());
    return s.withDefaults();
}

// Works on a copy and fills only what is unset, so a caller can replace one service and keep the
// app's others.
MarketPricesScreenServices MarketPricesScreenServices::withDefaults() const
{
    MarketPricesScreenServices s = *this;
    s.fillBoardDefaults();
    if (!s.errorToast)
        s.errorToast = [](const QString &message) { AppToast::instance().error(message, QString()); };
    return s;
}

MarketPricesScreenState::MarketPricesScreenState(QObject *parent)
    : MarketPricesScreenState(MarketPricesScreenServices::shared(), parent)
{
}

MarketPricesScreenState::MarketPricesScreenState(MarketPricesScreenServices services, QObject *parent)
    : BoardScreenState(parent), m_services(services.withDefaults())
{
    // The client and timers pointers are dereferenced here, which relies on withDefaults() having
    // filled them in the initialiser list.
    m_provider = std::make_unique<MarketPricesProvider>(m_services.catalogue, *m_services.client, *m_services.timers);
    attachBoard(m_provider.get());
    // This is how a keystroke reaches the rows: editPrice() changes the provider, the provider
    // signals, and rebuild() draws the new margin.
    connect(m_provider.get(), &MarketPricesProvider::changed, this, &MarketPricesScreenState::rebuild);
    // The provider may have answered inside its constructor, before the connection.
    rebuild();
    // The rows' stock and prices are written in the interface language: a switch writes them again (the typed prices
    // are the user's own and stay).
    followLanguage(this, [this] {
        if (!isDisposed())
            rebuild();
    });
}

// Disposes here because m_provider is destroyed before the base destructor runs, and the base has
// that board attached.
MarketPricesScreenState::~MarketPricesScreenState()
{
    dispose();
}

// Reading, editing and clearing must all build the key here, or a field would lose its text.
// Product "p7" has "p7:cost" and "p7:sell".
QString MarketPricesScreenState::key(const QString &id, bool isCost)
{
    return id + (isCost ? QStringLiteral(":cost") : QStringLiteral(":sell"));
}

// --- rows ----------------------------------------------------------------------------------------

QString MarketPricesScreenState::body() const
{
    // The order decides: loading hides everything else, and an error shows only when there are no
    // products, so a failed reload leaves the rows already there in view.
    if (m_provider->isLoading())
        return QStringLiteral("loading");
    if (m_provider->error() && m_provider->products().isEmpty())
        return QStringLiteral("error");
    return m_provider->products().isEmpty() ? QStringLiteral("empty") : QStringLiteral("rows");
}

QVariantMap MarketPricesScreenState::rowView(const Product &p) const
{
    const QString language = m_services.language();
    const MarketPricesProvider &provider = *m_provider;
    const bool costChanged = provider.isCostChanged(p);
    const bool sellChanged = provider.isSellChanged(p);
    // The margin uses the typed prices, while costText and sellText below stay at the saved ones.
    // With 50 and 60 saved and a cost of 55 typed, the row still shows 50 as cost, but a profit of
    // 5, "9.1%" and an amber chip.
    const MarketMetrics m = marketMetrics(provider.costValue(p), provider.sellValue(p));

    QVariantMap row;
    row.insert(QStringLiteral("id"), p.id);
    row.insert(QStringLiteral("name"), p.name);
    row.insert(QStringLiteral("sku"), p.sku);
    row.insert(QStringLiteral("stockText"), tr("product.stock") + QStringLiteral(": ") +
                                                formatNumber(p.stock, language) + QLatin1Char(' ') + p.unit);
    row.insert(QStringLiteral("costText"), formatMoney(p.costPrice, language));
    row.insert(QStringLiteral("sellText"), formatMoney(p.sellingPrice, language));
    row.insert(QStringLiteral("costHint"), toCurrency(p.costPrice));
    row.insert(QStringLiteral("sellHint"), toCurrency(p.sellingPrice));
    row.insert(QStringLiteral("costChanged"), costChanged);
    row.insert(QStringLiteral("sellChanged"), sellChanged);
    row.insert(QStringLiteral("changed"), costChanged || sellChanged);
    row.insert(QStringLiteral("profitText"), marketProfitText(m.profit));
    // The empty tone falls through to red in marketToneColor(), so a profit of exactly 0 is red
    // too.
    row.insert(QStringLiteral("profitColor"), marketToneColor(m.profit > 0 ? QStringLiteral("green") : QString()));
    row.insert(QStringLiteral("percentText"), marketPercentText(m.percent));
    row.insert(QStringLiteral("percentColor"), marketToneColor(m.profit > 0 ? QStringLiteral("green") : QString()));
    row.insert(QStringLiteral("chipColor"), marketToneColor(marketChipTone(m.percent, m.profit)));
    return row;
}

void MarketPricesScreenState::rebuild()
{
    // The list carries the order of the products, which the hash does not keep.
    QStringList ids;
    QHash<QString, QVariantMap> byId;
    for (const Product &p : m_provider->products()) {
        ids.append(p.id);
        byId.insert(p.id, rowView(p));
    }
    publishRows(ids, byId);
}

// --- price texts ---------------------------------------------------------------------------------

QString MarketPricesScreenState::priceText(const QString &id, bool isCost) const
{
    return textOf(key(id, isCost));
}

void MarketPricesScreenState::editPrice(const QString &id, bool isCost, const QString &text)
{
    if (isDisposed())
        return;
    // The text is stored first because setChange() notifies, and whoever reacts should find the
    // new text. A lone "." stays in the field while the provider gets no price for it.
    setText(key(id, isCost), text);
    m_provider->setChange(id, isCost, marketTypedPrice(text));
}

void MarketPricesScreenState::clearInputs()
{
    // Empties the values but keeps the keys, then announces the edit once for the whole batch.
    for (auto it = texts().begin(); it != texts().end(); ++it)
        it->clear();
    textsEdited();
}

void MarketPricesScreenState::clearInputsOf(const QStringList &ids)
{
    for (const QString &id : ids) {
        for (const bool isCost : {true, false}) {
            // A side that was never typed in has no entry; find() skips it where operator[] would
            // add one.
            const auto it = texts().find(key(id, isCost));
            if (it != texts().end())
                it->clear();
        }
    }
    textsEdited();
}

// --- actions -------------------------------------------------------------------------------------

void MarketPricesScreenState::storeSwitched()
{
    // The fields are emptied before the provider resets, so rows drawn during the reset meet no
    // old text. The signal comes last, when the search it reports as emptied really is empty.
    clearInputs();
    m_provider->resetForStoreSwitch();
    emit searchReset();
}

void MarketPricesScreenState::save()
{
    // Returns at once; the task runs on its own and reports its outcome through the toasts.
    runDetached(handleSave(), QStringLiteral("MarketPricesScreen.save"));
}

QCoro::Task<void> MarketPricesScreenState::handleSave()
{
    // The screen can be destroyed while the request runs. The pointer is tested before shown()
    // because after that even reading a member would touch freed memory.
    QPointer<MarketPricesScreenState> self(this);
    QCoro::Task<bool> saving = m_provider->saveChanges();
    const bool saved = co_await std::move(saving);
    if (!self || !shown())
        co_return;
    if (saved) {
        m_services.successToast(tr("common.saved"));
        // Only the products whose entries the save removed: prices typed for products the
        // search hides, or typed while it ran, stay with their text.
        clearInputsOf(m_provider->lastSaveCleared());
    } else {
        m_services.errorToast(tr("common.error"));
    }
}

} // namespace tillora
