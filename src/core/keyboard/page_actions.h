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

    // Adds a registration on top. The remover takes out exactly that registration, wherever it
    // lies by then; calling it again does nothing.
    static Remover registerHandler(PageActionKind kind, Handler handler);
    // The handler of the newest registration of `kind`, or an empty function.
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
    ActionMap fromScript(const QJSValue &actions);

    bool m_mounted = true; // a binding made in C++ is live at once; one made by QML when complete
    QJSValue m_script;
    ActionMap m_current; // what the registered handlers call
    std::vector<PageActions::Remover> m_removers;
};

} // namespace tillora
