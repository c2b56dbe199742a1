#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tillora {

// Actions of the page being shown that keyboard shortcuts stand for.
enum class PageActionKind {
    newItem,
    save,
    submit,
    print,
    search,
    periodPrev,
    periodNext,
    rowUp,
    rowDown,
    rowOpen,
    refresh,
    back,
};

// "newItem", "save", ... (the enumerator's own name), and back.
QString pageActionKindName(PageActionKind kind);
std::optional<PageActionKind> pageActionKindFromName(const QString &name);

// The registry the shortcut handler runs page actions through. A stack: the newest
// registration of a kind wins, so a dialog over a page takes "save" over and gives it back
// when it goes. UI thread only.
class PageActions {
public:
    using Handler = std::function<void()>;
    using Remover = std::function<void()>;

    // How many popups (dialogs, sheets, menus) hold the view that offers an action, read when a
    // key comes: 0 for a page; negative while one of them is closed (the action is not offered).
    using PopupDepth = std::function<int()>;

    // Adds a registration on top. The remover takes out exactly that registration, wherever it
    // lies by then; calling it again does nothing. Without `depth`, the action is a page's.
    static Remover registerHandler(PageActionKind kind, Handler handler, PopupDepth depth = {});
    // The handler of the newest registration of `kind` that is offered and not covered by a
    // popup, or an empty function. A registration is covered while more popups are open
    // (ModalTracker) than hold its view: a page's save never fires under an open picker, a
    // dialog's save does while it is the top one, and a menu opened over that dialog silences it.
    static Handler handlerFor(PageActionKind kind);
    // Calls handlerFor(kind); false when there is none. A handler that starts asynchronous work
    // returns at once and run answers true.
    static bool run(PageActionKind kind);
};

// Offers a page's actions while it exists: one registration per kind whose callback is set.
// Rebuilt with the same set of kinds it only swaps the callbacks (its registrations keep their
// place in the stack); with another set it registers again, on top.
//
// From QML, `actions` is an object from kind name to function (or null when not offered):
//   PageActionBinding { actions: ({ save: () => form.save(), newItem: null }) }
class PageActionBinding : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QJSValue actions READ actions WRITE setActions NOTIFY actionsChanged)
    QML_ELEMENT
public:
    using Callback = std::function<void()>;
    // In order; an empty callback means the kind is not offered.
    using ActionMap = std::vector<std::pair<PageActionKind, Callback>>;

    explicit PageActionBinding(QObject *parent = nullptr);
    ~PageActionBinding() override;

    QJSValue actions() const { return m_script; }
    void setActions(const QJSValue &actions);
    void setActionMap(ActionMap actions);

    void classBegin() override;
    void componentComplete() override;

signals:
    void actionsChanged();

private:
    void bind();
    void unbind();
    Callback callbackFor(PageActionKind kind) const;
    // How many popups hold this binding's view (its object parents); negative while one of them
    // is not shown.
    int popupDepth() const;
    ActionMap fromScript(const QJSValue &actions);

    bool m_mounted = true; // a binding made in C++ is live at once; one made by QML when complete
    QJSValue m_script;
    ActionMap m_current; // what the registered handlers call
    std::vector<PageActions::Remover> m_removers;
};

} // namespace tillora
