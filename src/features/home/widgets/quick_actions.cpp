/*
 * Decides which quick-action tiles a user sees and what a tap on each one does. The provider's
 * three permission flags go through quickActionTiles, and rows() turns the result into maps with
 * translated labels and colours, grouped for a three-column grid. A tap comes back as the tile's
 * key, is checked against the same tile list, and then navigates, opens a sheet or emits
 * closeDayRequested. The sheets run as detached coroutines that outlast the tap and may reload the
 * provider when they finish.
 */
#include "quick_actions.h"

#include "core/router/navigator.h"
#include "core/services/follow_language.h"
#include "features/customers/widgets/receive_payment_state.h"
#include "features/home/providers/home_provider.h"
#include "features/pos/screens/pos_screen_presenter.h"
#include "platform/detached_task.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tillora {

namespace {

QCoro::Task<std::optional<bool>> openReceivePayment(QObject *context)
{
    QCoro::Task<std::optional<bool>> sheet = showReceivePaymentSheet(context, std::nullopt);
    const std::optional<bool> result = co_await std::move(sheet);
    co_return result;
}

// The presenter is a local of this coroutine, so it stays alive in the coroutine's frame until the
// sheet has given its result. Returning the presenter's task directly from a plain function would
// destroy the presenter while the sheet is still open.
QCoro::Task<std::optional<bool>> openQuickExpense(QObject *context)
{
    // The sale screen's quick-expense sheet, shown over the dashboard's window.
    QmlPosScreenPresenter presenter(context);
    QCoro::Task<std::optional<bool>> sheet = presenter.showQuickExpense();
    const std::optional<bool> result = co_await std::move(sheet);
    co_return result;
}

} // namespace

// The append order is the display order, since rows() fills the grid from left to right. A user
// with only canPos gets sell and receiveDue; one with all three flags gets six tiles, with
// closeDay last.
QList<QuickActionTile> quickActionTiles(bool canPos, bool canProducts, bool ownerOrAdmin)
{
    QList<QuickActionTile> tiles;
    if (canPos) {
        tiles.append({QStringLiteral("sell"), QStringLiteral("home.actionSell"), QStringLiteral("blue"), 0xE15C, true});
        tiles.append({QStringLiteral("receiveDue"), QStringLiteral("home.actionReceiveDue"), QStringLiteral("amber"),
                      0xE5B8, false});
    }
    if (ownerOrAdmin)
        tiles.append(
            {QStringLiteral("expense"), QStringLiteral("home.actionExpense"), QStringLiteral("rose"), 0xE204, false});
    if (canProducts) {
        tiles.append({QStringLiteral("purchase"), QStringLiteral("home.actionPurchase"), QStringLiteral("orange"),
                      0xE129, false});
        tiles.append(
            {QStringLiteral("product"), QStringLiteral("home.actionProduct"), QStringLiteral("violet"), 0xE061, false});
    }
    if (ownerOrAdmin)
        tiles.append(
            {QStringLiteral("closeDay"), QStringLiteral("home.actionCloseDay"), QStringLiteral("teal"), 0xE410, true});
    return tiles;
}

// Blue has no branch of its own: it is the fallback, so an unknown or misspelt hue also comes out
// blue. A new hue needs a branch here and in quickActionBackground, or its tile mixes colours.
QColor quickActionAccent(const QString &hue)
{
    if (hue == QLatin1String("amber"))
        return QColor(0xD9, 0x77, 0x06);
    if (hue == QLatin1String("rose"))
        return QColor(0xE1, 0x1D, 0x48);
    if (hue == QLatin1String("orange"))
        return QColor(0xEA, 0x58, 0x0C);
    if (hue == QLatin1String("violet"))
        return QColor(0x7C, 0x3A, 0xED);
    if (hue == QLatin1String("teal"))
        return QColor(0x0D, 0x94, 0x88);
    return QColor(0x25, 0x63, 0xEB);
}

QColor quickActionBackground(const QString &hue)
{
    if (hue == QLatin1String("amber"))
        return QColor(0xFF, 0xFB, 0xEB);
    if (hue == QLatin1String("rose"))
        return QColor(0xFF, 0xF1, 0xF2);
    if (hue == QLatin1String("orange"))
        return QColor(0xFF, 0xF7, 0xED);
    if (hue == QLatin1String("violet"))
        return QColor(0xF5, 0xF3, 0xFF);
    if (hue == QLatin1String("teal"))
        return QColor(0xF0, 0xFD, 0xFA);
    return QColor(0xEF, 0xF6, 0xFF);
}

HomeSheets HomeSheets::app()
{
    return {openReceivePayment, openQuickExpense};
}

QuickActionsState::QuickActionsState(QObject *parent)
    : QObject(parent),
      m_sheets(HomeSheets::app()),
      m_go([](const QString &path) {
          if (Navigator *router = Navigator::shared())
              router->go(path);
      }),
      m_goWithReturn([](const QString &path) {
          if (Navigator *router = Navigator::shared())
              router->goWithReturn(path);
      })
{
    // The heading and the tiles' labels are written when read, in the interface language.
    followLanguage(this, &QuickActionsState::changed);
}

void QuickActionsState::setProvider(HomeProvider *provider)
{
    if (provider == m_provider)
        return;
    m_provider = provider;
    emit changed();
}

void QuickActionsState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit changed();
}

// Replaces both callbacks at once and emits nothing, because no property is read from them. Both
// must hold a callable: tap() invokes them unchecked, and an empty std::function throws when
// called.
void QuickActionsState::setNavigation(std::function<void(const QString &)> go,
                                      std::function<void(const QString &)> goWithReturn)
{
    m_go = std::move(go);
    m_goWithReturn = std::move(goWithReturn);
}

// Without a provider there are no permissions to read, so the list is empty; rows() is then empty
// too and tap() refuses every key.
QList<QuickActionTile> QuickActionsState::tiles() const
{
    if (!m_provider)
        return {};
    return quickActionTiles(m_provider->canPos(), m_provider->canProducts(), m_provider->ownerOrAdmin());
}

QString QuickActionsState::heading() const
{
    return QCoreApplication::translate("tillora", "home.quickActions").toUpper();
}

QVariantList QuickActionsState::rows() const
{
    QVariantList rows;
    QVariantList row;
    for (const QuickActionTile &tile : tiles()) {
        row.append(QVariantMap{
            {QStringLiteral("key"), tile.key},
            {QStringLiteral("label"), QCoreApplication::translate("tillora", tile.labelKey.toLatin1().constData())},
            {QStringLiteral("icon"), tile.icon},
            {QStringLiteral("accent"), quickActionAccent(tile.hue)},
            {QStringLiteral("background"), quickActionBackground(tile.hue)},
            {QStringLiteral("sweep"), tile.sweep}});
        // A full row is moved to the result and the buffer emptied, so six tiles end as two rows
        // with nothing left over for the padding step.
        if (row.size() == 3) {
            rows.append(QVariant(row));
            row.clear();
        }
    }
    if (!row.isEmpty()) {
        // Padding keeps each row three cells wide. Five tiles give one full row and one with two
        // tiles and an empty map; the view can tell a filler by its missing key.
        while (row.size() < 3)
            row.append(QVariantMap());
        rows.append(QVariant(row));
    }
    return rows;
}

void QuickActionsState::tap(const QString &key)
{
    // The key arrives from QML as plain text, so it is matched against the tiles allowed at this
    // moment. A key whose permission has gone since the tile was drawn, or an unknown one, does
    // nothing.
    bool allowed = false;
    for (const QuickActionTile &tile : tiles())
        allowed = allowed || tile.key == key;
    if (!allowed)
        return;
    if (key == QLatin1String("sell"))
        m_go(QStringLiteral("/pos"));
    else if (key == QLatin1String("receiveDue"))
        runDetached(runSheet(false), QStringLiteral("QuickActions.receiveDue"));
    else if (key == QLatin1String("expense"))
        runDetached(runSheet(true), QStringLiteral("QuickActions.expense"));
    else if (key == QLatin1String("purchase"))
        m_goWithReturn(QStringLiteral("/purchases/new"));
    else if (key == QLatin1String("product"))
        m_goWithReturn(QStringLiteral("/products/new"));
    else if (key == QLatin1String("closeDay"))
        emit closeDayRequested();
}

// Opens one of the two sheets and waits for its answer; tap() starts it detached, so no caller
// receives the result.
QCoro::Task<void> QuickActionsState::runSheet(bool expense)
{
    // A local guarded pointer keeps the provider the sheet was opened for, even if setProvider()
    // swaps it meanwhile, and turns null if that provider is destroyed.
    QPointer<HomeProvider> provider(m_provider);
    // The sheet needs an object to find its window from; this state object stands in when no view
    // was set or the view is gone.
    QObject *context = m_view ? m_view.data() : this;
    QCoro::Task<std::optional<bool>> sheet = expense ? m_sheets.quickExpense(context) : m_sheets.receivePayment(context);
    // The sheet can stay open for a long time, and this object may be destroyed meanwhile. Past
    // this point only locals are used; reading a member here would break that. An empty result
    // compares unequal to true, so a dismissed sheet does not reload.
    const std::optional<bool> result = co_await std::move(sheet);
    // Only a sheet that recorded something reloads; the reload runs on its own.
    if (result == true && provider && !provider->isDisposed())
        provider->reload();
}

} // namespace tillora
