/*
 * Receives the application's key events at the window and passes them to registered handlers in
 * tier order, consuming those that a handler claims. add() stores an entry and returns a
 * registration that removes it by id. eventFilter decides whether an event needs a new dispatch or
 * repeats a press already handled at its ShortcutOverride; dispatch runs the handlers inside a
 * KeyDispatchScope and reads the claim back from KeyClaimBarrier.
 */
#include "app_key_filter.h"

#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace tillora {

namespace {

// Becomes null when the application deletes the filter, its child, so no dangling pointer is left
// behind.
QPointer<AppKeyFilter> g_instance;

} // namespace

KeyHandlerRegistration::KeyHandlerRegistration(KeyHandlerRegistration &&other) noexcept
    : m_filter(std::move(other.m_filter)), m_id(std::exchange(other.m_id, 0))
{
}

KeyHandlerRegistration &KeyHandlerRegistration::operator=(KeyHandlerRegistration &&other) noexcept
{
    if (this != &other) {
        // The entry held so far must go before its id is overwritten; otherwise it would stay in
        // the filter with nobody able to remove it.
        remove();
        m_filter = std::move(other.m_filter);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void KeyHandlerRegistration::remove()
{
    // The filter may be destroyed before the registration; the QPointer is then null and there is
    // nothing to remove.
    if (m_filter && m_id != 0)
        m_filter->removeEntry(m_id);
    m_filter = nullptr;
    m_id = 0;
}

bool KeyHandlerRegistration::isActive() const
{
    return m_filter && m_id != 0 && m_filter->hasEntry(m_id);
}

AppKeyFilter::AppKeyFilter(QObject *parent) : QObject(parent) {}

AppKeyFilter &AppKeyFilter::instance()
{
    if (!g_instance) {
        // Lives with the application; an event filter on it sees every event of every window.
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            throw std::logic_error("AppKeyFilter needs the application object");
        g_instance = new AppKeyFilter(app);
        app->installEventFilter(g_instance);
    }
    return *g_instance;
}

KeyHandlerRegistration AppKeyFilter::add(KeyHandler handler, KeyClaimantTier tier)
{
    if (!handler)
        throw std::invalid_argument("AppKeyFilter::add: empty key handler");
    auto entry = std::make_shared<Entry>(Entry{m_nextId++, tier, claimingHandler(std::move(handler))});
    // Finds the first entry of a later tier, so a new one lands behind its equals. With
    // WedgeScanner, Modal, Screen present, another Modal is inserted at index 2, before Screen.
    const auto at = std::find_if(m_entries.begin(), m_entries.end(),
                                 [tier](const std::shared_ptr<Entry> &e) { return e->tier > tier; });
    m_entries.insert(at, entry);
    return KeyHandlerRegistration(this, entry->id);
}

void AppKeyFilter::removeEntry(quint64 id)
{
    std::erase_if(m_entries, [id](const std::shared_ptr<Entry> &e) { return e->id == id; });
}

bool AppKeyFilter::hasEntry(quint64 id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [id](const std::shared_ptr<Entry> &e) { return e->id == id; });
}

bool AppKeyFilter::dispatch(const QKeyEvent &event)
{
    // Must stay alive until isClaimed below has run, since a claim counts only within the dispatch
    // that is current.
    KeyDispatchScope scope(event);
    // A handler may add or remove handlers (a dialog opens or closes): the ones present when
    // the key arrived are asked, except those removed meanwhile.
    const auto snapshot = m_entries;
    // The copied shared pointers keep an entry alive while its handler runs, even when that
    // handler removes its own registration.
    for (const std::shared_ptr<Entry> &entry : snapshot) {
        if (!hasEntry(entry->id))
            continue;
        try {
            // The answer is not needed here: the wrapper made by claimingHandler has already
            // recorded the claim.
            entry->handler(event);
        } catch (...) {
            ErrorReporter::report(std::current_exception(), QStringLiteral("AppKeyFilter.dispatch"));
        }
    }
    return KeyClaimBarrier::isClaimed(event);
}

AppKeyFilter::Press AppKeyFilter::pressOf(const QKeyEvent &event)
{
    return {
        event.key(),  event.modifiers(),    event.nativeScanCode(), event.nativeVirtualKey(), event.nativeModifiers(),
        event.text(), event.isAutoRepeat(), event.count(),          event.timestamp()};
}

bool AppKeyFilter::dispatchAsPress(const QKeyEvent &override)
{
    // Handlers that check the event type see an ordinary KeyPress. The constructor takes no
    // timestamp, so it is copied separately.
    QKeyEvent press(QEvent::KeyPress, override.key(), override.modifiers(), override.nativeScanCode(),
                    override.nativeVirtualKey(), override.nativeModifiers(), override.text(), override.isAutoRepeat(),
                    quint16(override.count()), override.device());
    press.setTimestamp(override.timestamp());
    return dispatch(press);
}

bool AppKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // The same event then travels to the focused item and its parents: it is handled once, here.
    if (!watched->isWindowType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Press press = pressOf(*key);

    bool claimed = false;
    if (type == QEvent::ShortcutOverride) {
        claimed = dispatchAsPress(*key);
        // The answer is kept for the KeyPress that follows. If mod+s was claimed here, an equal
        // KeyPress takes the stored true without running the handlers, so the form is not saved
        // twice.
        m_overrideDispatched.emplace(press, claimed);
    } else if (type == QEvent::KeyPress) {
        if (m_overrideDispatched && m_overrideDispatched->first == press)
            claimed = m_overrideDispatched->second;
        else
            claimed = dispatch(*key);
        // One override answers for one KeyPress at most; a later press that looks the same is
        // dispatched anew.
        m_overrideDispatched.reset();
    } else {
        m_overrideDispatched.reset();
        claimed = dispatch(*key);
    }
    if (claimed)
        key->accept();
    return claimed;
}

} // namespace tillora
