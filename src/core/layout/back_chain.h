#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <utility>
#include <vector>

namespace tillora {

class LocationNavigator;

// Callbacks of the views under one frame, in the order they registered. Registering again
// under a known owner swaps the callback and keeps its place. UI thread only.
template <typename Callback>
class OwnerCallbacks {
public:
    void registerOwner(const void *owner, Callback callback)
    {
        for (auto &entry : m_entries) {
            if (entry.first == owner) {
                entry.second = std::move(callback);
                return;
            }
        }
        m_entries.emplace_back(owner, std::move(callback));
    }
    void unregisterOwner(const void *owner)
    {
        std::erase_if(m_entries, [owner](const auto &entry) { return entry.first == owner; });
    }
    int size() const { return static_cast<int>(m_entries.size()); }
    // A copy, so a callback may change the registrations while the caller walks it.
    std::vector<std::pair<const void *, Callback>> snapshot() const { return m_entries; }

private:
    std::vector<std::pair<const void *, Callback>> m_entries;
};

// The pages' own back steps (close the scanner, leave selection mode). A QObject so the
// frame's scope can hand it to the views below.
class BackInterceptorRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app frame.")
public:
    using Callback = std::function<bool()>; // true: the request was handled

    explicit BackInterceptorRegistry(QObject *parent = nullptr) : QObject(parent) {}
    void registerOwner(const void *owner, Callback callback) { m_callbacks.registerOwner(owner, std::move(callback)); }
    void unregisterOwner(const void *owner) { m_callbacks.unregisterOwner(owner); }
    int size() const { return m_callbacks.size(); }
    // Newest first, over a copy; true at the first callback that handled it.
    bool handleBack() const;

private:
    OwnerCallbacks<Callback> m_callbacks;
};

// The pages' forms with unsaved changes.
class DirtyFormRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the app frame.")
public:
    using Callback = std::function<bool()>; // true: this form has unsaved changes

    explicit DirtyFormRegistry(QObject *parent = nullptr) : QObject(parent) {}
    void registerOwner(const void *owner, Callback callback) { m_callbacks.registerOwner(owner, std::move(callback)); }
    void unregisterOwner(const void *owner) { m_callbacks.unregisterOwner(owner); }
    int size() const { return m_callbacks.size(); }
    // In registration order; true at the first dirty form.
    bool hasDirtyForm() const;

private:
    OwnerCallbacks<Callback> m_callbacks;
};

// Hands a registry to the views below it: an item whose descendants find it as the nearest
// enclosing scope. They re-register only when the registry object itself is replaced.
class BackInterceptorScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::BackInterceptorRegistry *registry READ registry WRITE setRegistry NOTIFY registryChanged)
public:
    explicit BackInterceptorScope(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    BackInterceptorRegistry *registry() const { return m_registry; }
    void setRegistry(BackInterceptorRegistry *registry);
    // The registry of the nearest scope around the item (the item itself included), or null.
    static BackInterceptorRegistry *maybeOf(const QQuickItem *item);
    static BackInterceptorScope *scopeOf(const QQuickItem *item);
signals:
    void registryChanged();

private:
    QPointer<BackInterceptorRegistry> m_registry;
};

class DirtyFormScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::DirtyFormRegistry *registry READ registry WRITE setRegistry NOTIFY registryChanged)
public:
    explicit DirtyFormScope(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    DirtyFormRegistry *registry() const { return m_registry; }
    void setRegistry(DirtyFormRegistry *registry);
    static DirtyFormRegistry *maybeOf(const QQuickItem *item);
    static DirtyFormScope *scopeOf(const QQuickItem *item);
signals:
    void registryChanged();

private:
    QPointer<DirtyFormRegistry> m_registry;
};

// Keeps one guard item's callback in the registry of the nearest scope around it: registers
// when the item is complete, moves to the new registry when the scope hands out another or the
// item moves under another scope, and unregisters when it goes. The registered callback asks
// the item each time, so the item may change what it answers without registering again.
template <typename Scope, typename Registry>
class ScopedRegistration {
public:
    using Ask = std::function<bool()>;

    ScopedRegistration(QQuickItem *owner, Ask ask) : m_owner(owner), m_ask(std::move(ask)) {}
    ~ScopedRegistration()
    {
        QObject::disconnect(m_scopeConnection);
        if (m_held)
            m_held->unregisterOwner(m_owner);
    }
    ScopedRegistration(const ScopedRegistration &) = delete;
    ScopedRegistration &operator=(const ScopedRegistration &) = delete;

    Registry *held() const { return m_held; }

    // Call once the owner is complete, and whenever its parent changes after that.
    void resolve()
    {
        Scope *scope = Scope::scopeOf(m_owner->parentItem());
        if (scope != m_scope) {
            QObject::disconnect(m_scopeConnection);
            m_scope = scope;
            if (scope)
                m_scopeConnection = QObject::connect(scope, &Scope::registryChanged, m_owner, [this] { resolve(); });
        }
        Registry *registry = scope ? scope->registry() : nullptr;
        if (registry == m_held)
            return;
        if (m_held)
            m_held->unregisterOwner(m_owner);
        m_held = registry;
        if (registry) {
            registry->registerOwner(m_owner,
                                    [owner = QPointer<QQuickItem>(m_owner), ask = m_ask] { return owner && ask(); });
        }
    }

private:
    QQuickItem *m_owner;
    Ask m_ask;
    QPointer<Registry> m_held;
    QPointer<Scope> m_scope;
    QMetaObject::Connection m_scopeConnection;
};

// A page's own back step while it is shown:
//   BackInterceptor { handler: () => scanner.open ? (scanner.close(), true) : false }
// The registered callback calls the current `handler` each time, so a new function needs no
// new registration. A handler that is not a function, or that throws, counts as "not handled".
class BackInterceptor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJSValue handler READ handler WRITE setHandler NOTIFY handlerChanged)
public:
    explicit BackInterceptor(QQuickItem *parent = nullptr);
    ~BackInterceptor() override;
    QJSValue handler() const { return m_handler; }
    void setHandler(const QJSValue &handler);
    // The same from C++ (tests, C++ views); replaces the script handler.
    void setCallback(std::function<bool()> callback) { m_callback = std::move(callback); }
    BackInterceptorRegistry *heldRegistry() const { return m_registration.held(); }

signals:
    void handlerChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool ask();

    QJSValue m_handler;
    std::function<bool()> m_callback;
    ScopedRegistration<BackInterceptorScope, BackInterceptorRegistry> m_registration;
};

// A form with unsaved changes:
//   DirtyFormGuard { isDirty: () => form.changed }
class DirtyFormGuard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJSValue isDirty READ isDirty WRITE setIsDirty NOTIFY isDirtyChanged)
public:
    explicit DirtyFormGuard(QQuickItem *parent = nullptr);
    ~DirtyFormGuard() override;
    QJSValue isDirty() const { return m_isDirty; }
    void setIsDirty(const QJSValue &isDirty);
    void setCallback(std::function<bool()> callback) { m_callback = std::move(callback); }
    DirtyFormRegistry *heldRegistry() const { return m_registration.held(); }

signals:
    void isDirtyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool ask();

    QJSValue m_isDirty;
    std::function<bool()> m_callback;
    ScopedRegistration<DirtyFormScope, DirtyFormRegistry> m_registration;
};

// What a confirmation dialog shows; the texts are translation keys. An empty cancel key is
// the dialog's default cancel label.
struct ConfirmationRequest {
    QString titleKey;
    QString messageKey;
    QString confirmKey;
    QString cancelKey;
    bool destructive = false;
    int icon = 0;
    bool operator==(const ConfirmationRequest &) const = default;
};

// Shows a confirmation dialog and answers true only when the user confirmed (a dismissal is
// false). Start-up installs the app's dialog; tests install a double.
using ConfirmationPresenter = std::function<QCoro::Task<bool>(QPointer<QObject> context, ConfirmationRequest request)>;
void setConfirmationPresenter(ConfirmationPresenter presenter);
QCoro::Task<bool> showConfirmation(QPointer<QObject> context, ConfirmationRequest request);

ConfirmationRequest discardChangesRequest();
ConfirmationRequest exitConfirmRequest();

// True only when the user chose to discard.
QCoro::Task<bool> showDiscardChangesDialog(QPointer<QObject> context);
// Callers close the application when it yields true.
QCoro::Task<bool> showExitConfirmDialog(QPointer<QObject> context);
// True at once outside any frame or with no dirty form; else the discard dialog's answer.
QCoro::Task<bool> confirmLeaveDirtyForm(QPointer<QQuickItem> context);

// Closes the application (the update screen's "Exit App" does the same). Start-up installs
// the platform's way; tests install a double.
void setAppExitAction(std::function<void()> exitApp);
void exitApplication();

// The back chain of one signed-in frame: the pages' interceptors, the dirty-form guard, the
// page's parent, the role's landing page and, there, the question before the app closes.
class ShellBackChain : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::BackInterceptorRegistry *interceptors READ interceptors CONSTANT)
    Q_PROPERTY(tillora::DirtyFormRegistry *dirtyForms READ dirtyForms CONSTANT)
    // The page's path (without query) and its full address.
    Q_PROPERTY(QString location MEMBER m_location NOTIFY locationChanged)
    Q_PROPERTY(QString fullLocation MEMBER m_fullLocation NOTIFY locationChanged)
public:
    using RolesSource = std::function<QStringList()>;

    explicit ShellBackChain(QObject *parent = nullptr);
    ~ShellBackChain() override;

    BackInterceptorRegistry *interceptors() { return &m_interceptors; }
    DirtyFormRegistry *dirtyForms() { return &m_dirtyForms; }
    void setLocation(const QString &location, const QString &fullLocation);

    // Defaults: the app's router and the signed-in user's roles.
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }
    void setRolesSource(RolesSource roles) { m_roles = std::move(roles); }

    // Runs the chain without waiting for it; failures are reported.
    Q_INVOKABLE void handleBack();
    QCoro::Task<void> runBack();

signals:
    void locationChanged();

private:
    LocationNavigator *navigator() const;
    QStringList roles() const;

    BackInterceptorRegistry m_interceptors;
    DirtyFormRegistry m_dirtyForms;
    QString m_location;
    QString m_fullLocation;
    LocationNavigator *m_navigator = nullptr;
    RolesSource m_roles;
};

} // namespace tillora
