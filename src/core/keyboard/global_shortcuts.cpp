/*
 * Decides what a key press does on a signed-in page: it emits a signal, runs a page action or
 * navigates. attach() registers handle() with AppKeyFilter, and a true answer claims the key. The
 * checks in handle() depend on their order: first the keys that are barred or allowed while a
 * popup is open, then those that work even in a text field, and last the plain keys and the "g"
 * sequences. The time of a pressed "g" is the only state carried from one key to the next.
 */
#include "global_shortcuts.h"

#include "core/layout/nav_items.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/utils/focus_utils.h"
#include "core/utils/shortcuts.h"
#include "key_matcher.h"
#include "modal_tracker.h"
#include "page_actions.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSet>

namespace tillora {

namespace {

// Keyed by the id of a shortcut row. A target may carry a query, which is kept for navigation but
// cut off when visibility is checked: "/sales?date=today" is looked up as "/sales".
const QHash<QString, QString> &jumpMap()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("navHome"), QStringLiteral("/home")},
        {QStringLiteral("navPos"), QStringLiteral("/pos")},
        {QStringLiteral("navSales"), QStringLiteral("/sales?date=today")},
        {QStringLiteral("navCustomers"), QStringLiteral("/customers")},
        {QStringLiteral("navProducts"), QStringLiteral("/products")},
        {QStringLiteral("navInventory"), QStringLiteral("/inventory")},
        {QStringLiteral("navPurchases"), QStringLiteral("/purchases")},
        {QStringLiteral("navExpenses"), QStringLiteral("/expenses")},
        {QStringLiteral("navReports"), QStringLiteral("/reports")},
        {QStringLiteral("navActivity"), QStringLiteral("/activity")},
        {QStringLiteral("navSettings"), QStringLiteral("/settings")},
    };
    return map;
}

QString beforeQuery(const QString &path)
{
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    return query < 0 ? path : path.left(query);
}

// Counts from its first call and does not follow changes of the wall clock; only differences
// between two readings mean anything.
qint64 steadyMicros()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.nsecsElapsed() / 1000;
}

bool matchesId(const QKeyEvent &event, const char *id)
{
    return matchesKeys(event, shortcutKeys(QString::fromLatin1(id)));
}

} // namespace

GlobalShortcuts::GlobalShortcuts(QObject *parent) : QObject(parent) {}

GlobalShortcuts::~GlobalShortcuts() = default;

void GlobalShortcuts::attach()
{
    if (m_registration.isActive())
        return;
    // The handler captures this; the registration is a member, so it is removed together with the
    // object.
    m_registration = AppKeyFilter::instance().add([this](const QKeyEvent &event) { return handle(event); });
}

QStringList GlobalShortcuts::roles() const
{
    return m_roles ? m_roles() : Navigator::sharedSessionRoles();
}

LocationNavigator *GlobalShortcuts::navigator() const
{
    return m_navigator ? m_navigator : Navigator::shared();
}

void GlobalShortcuts::showHelp()
{
    emit helpRequested(m_location == QLatin1String("/pos"));
}

// Compares the last step of each "nav" row with the key, so a row written "g x" answers to "x". A
// row without a jump target, or whose page the roles do not show, is passed over and the search
// goes on; nothing is returned when no row is left.
std::optional<QString> GlobalShortcuts::navPathFor(const QString &key) const
{
    QSet<QString> visible;
    for (const NavItem &item : visibleNavItems(roles()))
        visible.insert(beforeQuery(item.matchPath()));
    for (const ShortcutSpec &row : shortcutsIn(QStringLiteral("nav"))) {
        const QStringList parts = row.keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.last() != key)
            continue;
        const QString target = jumpMap().value(row.id);
        if (!target.isEmpty() && visible.contains(beforeQuery(target)))
            return target;
    }
    return std::nullopt;
}

bool GlobalShortcuts::handle(const QKeyEvent &event)
{
    using Kind = PageActionKind;
    // Auto-repeat and releases stop here, so holding a key down runs its action once.
    if (keyEventKind(event) != KeyEventKind::Down)
        return false;
    const bool popupOpen = ModalTracker::instance().popupOpen();

    if (!popupOpen && matchesId(event, "palette")) {
        emit paletteRequested();
        return true;
    }
    if (!popupOpen && matchesKeys(event, QStringLiteral("mod+/"))) {
        showHelp();
        return true;
    }
    // These three work over a popup too, so a form in a dialog saves with mod+s.
    if (matchesId(event, "save"))
        return PageActions::run(Kind::save);
    if (matchesId(event, "submit"))
        return PageActions::run(Kind::submit);
    if (matchesId(event, "print"))
        return PageActions::run(Kind::print);
    if (popupOpen)
        return false;

    // The system back key: never closes the app by itself, it runs the back chain.
    if (event.key() == Qt::Key_Back) {
        emit backRequested();
        return true;
    }
    if (matchesId(event, "new"))
        return PageActions::run(Kind::newItem);
    if (matchesId(event, "back")) {
        // Claimed in both cases: without a page action the signal takes over.
        if (!PageActions::run(Kind::back))
            emit backRequested();
        return true;
    }
    if (matchesId(event, "refresh"))
        return PageActions::run(Kind::refresh);

    // Plain keys belong to the text being typed. The prefix is dropped too, so a "g" pressed
    // before the field got focus cannot pair with a key pressed after leaving it.
    if (isTextInputFocused()) {
        m_gPressedAt.reset();
        return false;
    }
    if (isChordModifierHeld(event.modifiers()))
        return false;

    const QString key = keyOf(event);
    // Takes the prefix and clears it in one step, so the next plain key uses it up whether or not
    // it leads anywhere. With "g" at 0, a key at 1,499,999 microseconds is looked up as a jump,
    // while one at 1,500,000 is treated as an ordinary key.
    const std::optional<qint64> armedAt = std::exchange(m_gPressedAt, std::nullopt);
    const qint64 now = m_clock ? m_clock() : steadyMicros();
    if (armedAt && now - *armedAt < kPrefixMicros) {
        // A second key without a target is left unclaimed and does not reach the single-key
        // shortcuts below.
        const std::optional<QString> target = navPathFor(key);
        if (!target)
            return false;
        if (LocationNavigator *nav = navigator())
            nav->go(*target);
        return true;
    }
    // keyOf gives "g" for Shift+G as well, so Shift has to be refused explicitly.
    if (key == QLatin1String("g") && !(event.modifiers() & Qt::ShiftModifier)) {
        m_gPressedAt = now;
        return true;
    }
    if (key == QLatin1String("?")) {
        showHelp();
        return true;
    }
    if (key == QLatin1String("/"))
        return PageActions::run(Kind::search);
    if (matchesId(event, "periodPrev"))
        return PageActions::run(Kind::periodPrev);
    if (matchesId(event, "periodNext"))
        return PageActions::run(Kind::periodNext);
    if (key == QLatin1String("arrowdown"))
        return PageActions::run(Kind::rowDown);
    if (key == QLatin1String("arrowup"))
        return PageActions::run(Kind::rowUp);
    if (key == QLatin1String("enter"))
        return PageActions::run(Kind::rowOpen);
    return false;
}

} // namespace tillora
