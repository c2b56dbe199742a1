#pragma once

#include "key_matcher.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace tillora {

// Who listens, in the order every key reaches them: the barcode-wedge scanner first, then the
// owners of modal views (dialogs, sheets), then the screen and the shell's shortcuts. Within one
// tier handlers are called in the order they were added.
enum class KeyClaimantTier { WedgeScanner, Modal, Screen };

class AppKeyFilter;

// Keeps a handler registered while it lives; removes it when destroyed, moved from into
// another registration, or `remove()`d. Removing twice is harmless.
class KeyHandlerRegistration {
public:
    KeyHandlerRegistration() = default;
    ~KeyHandlerRegistration() { remove(); }
    KeyHandlerRegistration(KeyHandlerRegistration &&other) noexcept;
    KeyHandlerRegistration &operator=(KeyHandlerRegistration &&other) noexcept;
    KeyHandlerRegistration(const KeyHandlerRegistration &) = delete;
    KeyHandlerRegistration &operator=(const KeyHandlerRegistration &) = delete;

    void remove();
    bool isActive() const;

private:
    friend class AppKeyFilter;
    KeyHandlerRegistration(AppKeyFilter *filter, quint64 id) : m_filter(filter), m_id(id) {}

    QPointer<AppKeyFilter> m_filter;
    quint64 m_id = 0;
};

// The one key entry point of the application: an event filter on the application that sees
// every key event at its window, before the focused item, and hands it to every registered
// handler. When one of them claims it the event is consumed, so the focused text field and the
// default key bindings never see it.
//
// Each key press reaches the handlers once. A press from the window system comes to the window
// first as a ShortcutOverride, then as a KeyPress: the handlers run at the override, a claimed
// override is accepted, which keeps Qt's shortcut machinery (e.g. a popup's Escape) out of it,
// and the KeyPress that follows is swallowed. A press the program sends to the window has no
// override there (Qt Quick sends its override straight to the focused item): the handlers run
// at the KeyPress. Handlers always receive a KeyPress or KeyRelease event. Releases are
// dispatched too; handlers that act on presses ignore them.
class AppKeyFilter final : public QObject {
    Q_OBJECT
public:
    // The process-wide filter, installed on the application at first use.
    static AppKeyFilter &instance();

    // Registers a handler; it is wrapped with claimingHandler, so a true answer claims the key.
    // An empty handler is a programming error (std::invalid_argument).
    [[nodiscard]] KeyHandlerRegistration add(KeyHandler handler, KeyClaimantTier tier = KeyClaimantTier::Screen);

    int handlerCount() const { return static_cast<int>(m_entries.size()); }

    // Hands one event to every handler, in order, whatever the earlier ones answered, and says
    // whether it is claimed. A handler that throws is reported and counts as not claiming.
    bool dispatch(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AppKeyFilter(QObject *parent);
    friend class KeyHandlerRegistration;

    struct Entry {
        quint64 id;
        KeyClaimantTier tier;
        KeyHandler handler;
    };
    // What the press in progress looked like, to tie its ShortcutOverride and KeyPress together.
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        quint32 virtualKey;
        quint32 nativeModifiers;
        QString text;
        bool autoRepeat;
        int count;
        quint64 timestamp;
        bool operator==(const Press &) const = default;
    };
    static Press pressOf(const QKeyEvent &event);

    void removeEntry(quint64 id);
    bool hasEntry(quint64 id) const;
    bool dispatchAsPress(const QKeyEvent &override);

    std::vector<std::shared_ptr<Entry>> m_entries; // by tier, then by age
    quint64 m_nextId = 1;
    // The override of a press was dispatched; its KeyPress is not dispatched again.
    std::optional<std::pair<Press, bool>> m_overrideDispatched;
};

} // namespace tillora
