/*
 * Keeps a process-wide stack of action handlers and runs the newest one of a kind that the open
 * popups do not cover. A binding holds a map from kind to callback and registers one handler per
 * offered kind; that handler looks its callback up again when it runs. Entries leave the stack
 * only through the removers handed out at registration, so a binding stores them and calls them
 * when its set of kinds changes or it is destroyed. Whether an entry is covered is worked out
 * afresh on each look-up.
 */
#include "page_actions.h"

#include "core/keyboard/modal_tracker.h"
#include "platform/error_reporter.h"

#include <QJSValueIterator>
#include <QQmlInfo>
#include <QVariant>

#include <algorithm>
#include <array>
#include <memory>

namespace tillora {

namespace {

// Both name look-ups scan this table. A kind without a row would get an empty name and could not
// be set from QML.
constexpr std::array<std::pair<PageActionKind, const char *>, 12> kKindNames{{
    {PageActionKind::newItem, "newItem"},
    {PageActionKind::save, "save"},
    {PageActionKind::submit, "submit"},
    {PageActionKind::print, "print"},
    {PageActionKind::search, "search"},
    {PageActionKind::periodPrev, "periodPrev"},
    {PageActionKind::periodNext, "periodNext"},
    {PageActionKind::rowUp, "rowUp"},
    {PageActionKind::rowDown, "rowDown"},
    {PageActionKind::rowOpen, "rowOpen"},
    {PageActionKind::refresh, "refresh"},
    {PageActionKind::back, "back"},
}};

struct Registration {
    // Identifies the entry for its remover, since positions shift as other entries go.
    quint64 id;
    PageActionKind kind;
    PageActions::Handler handler;
    PageActions::PopupDepth depth;
};

// Oldest first. UI thread only.
std::vector<Registration> &stack()
{
    static std::vector<Registration> registrations;
    return registrations;
}

// Ids only count up, so a remover kept after its entry has gone does not hit a newer one.
quint64 g_nextId = 1;

std::vector<PageActionKind> offeredKinds(const PageActionBinding::ActionMap &actions)
{
    std::vector<PageActionKind> kinds;
    for (const auto &[kind, callback] : actions) {
        // Skips kinds with an empty callback and lists a repeated kind once, so a binding
        // registers each kind a single time.
        if (callback && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    }
    return kinds;
}

bool sameKinds(const std::vector<PageActionKind> &a, const std::vector<PageActionKind> &b)
{
    // Order does not matter. Equal size plus one-way containment is enough only because
    // offeredKinds returns no duplicates.
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&b](PageActionKind kind) {
               return std::find(b.begin(), b.end(), kind) != b.end();
           });
}

} // namespace

QString pageActionKindName(PageActionKind kind)
{
    for (const auto &[k, name] : kKindNames) {
        if (k == kind)
            return QString::fromLatin1(name);
    }
    return {};
}

std::optional<PageActionKind> pageActionKindFromName(const QString &name)
{
    for (const auto &[kind, text] : kKindNames) {
        if (name == QLatin1String(text))
            return kind;
    }
    return std::nullopt;
}

PageActions::Remover PageActions::registerHandler(PageActionKind kind, Handler handler, PopupDepth depth)
{
    const quint64 id = g_nextId++;
    stack().push_back({id, kind, std::move(handler), std::move(depth)});
    return [id] { std::erase_if(stack(), [id](const Registration &r) { return r.id == id; }); };
}

PageActions::Handler PageActions::handlerFor(PageActionKind kind)
{
    const auto &registrations = stack();
    const int open = ModalTracker::instance().openCount();
    // Searched from the back, because new registrations are appended there.
    const auto it = std::find_if(registrations.rbegin(), registrations.rend(), [kind, open](const Registration &r) {
        if (r.kind != kind)
            return false;
        const int depth = r.depth ? r.depth() : 0;
        // With one dialog open, a page's entry fails (0 >= 1) and the dialog's passes (1 >= 1). A
        // menu opened over it raises the count to 2, and the dialog's entry fails too.
        return depth >= 0 && depth >= open;
    });
    return it == registrations.rend() ? Handler() : it->handler;
}

bool PageActions::run(PageActionKind kind)
{
    // A copy: the handler may close its view and so unregister itself while it runs.
    const Handler handler = handlerFor(kind);
    if (!handler)
        return false;
    handler();
    return true;
}

PageActionBinding::PageActionBinding(QObject *parent) : QObject(parent) {}

PageActionBinding::~PageActionBinding()
{
    unbind();
}

void PageActionBinding::classBegin()
{
    // QML calls this before it assigns properties, so setActionMap then only stores the map, and
    // componentComplete registers it once.
    m_mounted = false;
}

void PageActionBinding::componentComplete()
{
    m_mounted = true;
    bind();
}

void PageActionBinding::setActions(const QJSValue &actions)
{
    m_script = actions;
    setActionMap(fromScript(actions));
    emit actionsChanged();
}

void PageActionBinding::setActionMap(ActionMap actions)
{
    if (!m_mounted) {
        m_current = std::move(actions);
        return;
    }
    // The registered handlers read m_current when they run, so replacing the map is enough.
    // Registering again would lift a page's entries above those of a dialog opened later.
    if (sameKinds(offeredKinds(m_current), offeredKinds(actions))) {
        m_current = std::move(actions);
        return;
    }
    unbind();
    // Must come before bind(), which takes the kinds to register from m_current.
    m_current = std::move(actions);
    bind();
}

PageActionBinding::Callback PageActionBinding::callbackFor(PageActionKind kind) const
{
    for (const auto &[k, callback] : m_current) {
        // Takes the first non-empty callback of the kind, so an empty entry does not hide a later
        // one.
        if (k == kind && callback)
            return callback;
    }
    return {};
}

int PageActionBinding::popupDepth() const
{
    // A popup's content hangs below the popup object itself (its item lives in the overlay).
    int depth = 0;
    // Walks the QObject parents, not the visual ones. A view on a page gives 0, one in a menu
    // owned by a dialog gives 2, and a single hidden popup on the way makes the result -1.
    for (const QObject *o = parent(); o; o = o->parent()) {
        if (!o->inherits("QQuickPopup"))
            continue;
        if (!o->property("visible").toBool())
            return -1;
        ++depth;
    }
    return depth;
}

void PageActionBinding::bind()
{
    for (PageActionKind kind : offeredKinds(m_current)) {
        // Both lambdas hold a bare `this`, so the entries must leave the stack before the binding
        // dies; the destructor's unbind() sees to that.
        m_removers.push_back(PageActions::registerHandler(kind, [this, kind] {
            // Looked up at call time: a rebuilt binding with the same kinds swaps only callbacks.
            const Callback callback = callbackFor(kind);
            if (callback)
                callback();
        }, [this] { return popupDepth(); }));
    }
}

void PageActionBinding::unbind()
{
    // Empties the member before calling the removers, so a second unbind() finds nothing to do.
    const auto removers = std::exchange(m_removers, {});
    for (const auto &remove : removers)
        remove();
}

PageActionBinding::ActionMap PageActionBinding::fromScript(const QJSValue &actions)
{
    ActionMap map;
    if (actions.isNull() || actions.isUndefined())
        return map;
    if (!actions.isObject()) {
        qmlWarning(this) << "actions must be an object from action kind to function";
        return map;
    }
    for (QJSValueIterator it(actions); it.hasNext();) {
        it.next();
        const std::optional<PageActionKind> kind = pageActionKindFromName(it.name());
        if (!kind) {
            qmlWarning(this) << "unknown page action kind: " << it.name();
            continue;
        }
        const QJSValue value = it.value();
        if (value.isNull() || value.isUndefined()) {
            // The kind stays in the map with an empty callback, which offeredKinds passes over.
            map.emplace_back(*kind, Callback());
            continue;
        }
        if (!value.isCallable()) {
            qmlWarning(this) << "page action " << it.name() << " is not a function";
            map.emplace_back(*kind, Callback());
            continue;
        }
        map.emplace_back(*kind, [value, name = it.name()] {
            // A script exception comes back as an error value, not as a C++ exception, so it has
            // to be checked for here to be reported.
            const QJSValue result = value.call();
            if (result.isError())
                ErrorReporter::report(result.toString(), QStringLiteral("PageActionBinding.") + name);
        });
    }
    return map;
}

} // namespace tillora
