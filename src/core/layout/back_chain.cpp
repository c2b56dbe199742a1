/*
 * Decides what a back request does. ShellBackChain::runBack tries, in order, the pages'
 * interceptors, the question about unsaved forms, the back target of the current address, the
 * role's landing page and, once there, the question before exiting. BackInterceptor and
 * DirtyFormGuard items feed the first two steps: each registers a callback with the registry of
 * its nearest enclosing scope. The dialog and the exit action are process-wide slots filled
 * through setters; an empty dialog slot answers "no", an empty exit slot falls back to AppExit.
 */
#include "back_chain.h"

#include "core/router/back_targets.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route_access.h"
#include "platform/app_exit.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"


namespace tillora {

namespace {

// A function-local static is built on first use, so the setter can run early without depending on
// the initialisation order of globals.
ConfirmationPresenter &presenter()
{
    static ConfirmationPresenter p;
    return p;
}

std::function<void()> &exitAction()
{
    static std::function<void()> action;
    return action;
}

// Calls a script callback; anything but a function, a throw or a non-true answer is false.
bool callScript(const QJSValue &function, const char *what)
{
    if (!function.isCallable())
        return false;
    // A script exception comes back as an error value, not as a C++ exception, so it has to be
    // checked before the answer is converted.
    const QJSValue answer = function.call();
    if (answer.isError()) {
        ErrorReporter::report(QStringLiteral("%1 threw: %2").arg(QLatin1String(what), answer.toString()),
                              QStringLiteral("back chain"));
        return false;
    }
    // Conversion follows script truthiness: a function that returns nothing yields undefined,
    // which counts as false.
    return answer.toBool();
}

// The walk starts at the item itself, then climbs the visual parents. The const_cast only serves
// to return a mutable scope; nothing is modified here.
template <typename Scope>
Scope *nearestScope(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (auto *scope = qobject_cast<Scope *>(const_cast<QQuickItem *>(at)))
            return scope;
    }
    return nullptr;
}

} // namespace

bool BackInterceptorRegistry::handleBack() const
{
    // Walking the copy lets a callback unregister its own or another view. A view destroyed on the
    // way is still in the copy, but its callback then answers false through its QPointer.
    const auto entries = m_callbacks.snapshot();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->second && it->second())
            return true;
    }
    return false;
}

bool DirtyFormRegistry::hasDirtyForm() const
{
    for (const auto &entry : m_callbacks.snapshot()) {
        if (entry.second && entry.second())
            return true;
    }
    return false;
}

// The member is set before the signal because the registrations below react to it at once by
// reading registry() again.
void BackInterceptorScope::setRegistry(BackInterceptorRegistry *registry)
{
    if (registry == m_registry)
        return;
    m_registry = registry;
    emit registryChanged();
}

BackInterceptorScope *BackInterceptorScope::scopeOf(const QQuickItem *item)
{
    return nearestScope<BackInterceptorScope>(item);
}

// The nearest scope decides alone: if it has no registry the result is null, and outer scopes are
// not tried.
BackInterceptorRegistry *BackInterceptorScope::maybeOf(const QQuickItem *item)
{
    BackInterceptorScope *scope = scopeOf(item);
    return scope ? scope->registry() : nullptr;
}

void DirtyFormScope::setRegistry(DirtyFormRegistry *registry)
{
    if (registry == m_registry)
        return;
    m_registry = registry;
    emit registryChanged();
}

DirtyFormScope *DirtyFormScope::scopeOf(const QQuickItem *item)
{
    return nearestScope<DirtyFormScope>(item);
}

DirtyFormRegistry *DirtyFormScope::maybeOf(const QQuickItem *item)
{
    DirtyFormScope *scope = scopeOf(item);
    return scope ? scope->registry() : nullptr;
}

// The lambda is only stored here. Nothing is registered until the component is complete.
BackInterceptor::BackInterceptor(QQuickItem *parent)
    : QQuickItem(parent), m_registration(this, [this] { return ask(); })
{
}

BackInterceptor::~BackInterceptor() = default;

void BackInterceptor::setHandler(const QJSValue &handler)
{
    m_handler = handler;
    emit handlerChanged();
}

// A C++ callback takes precedence over the script handler, which is read afresh on each request.
bool BackInterceptor::ask()
{
    if (m_callback)
        return m_callback();
    return callScript(m_handler, "a back interceptor");
}

// The base call comes first. This makes the first registration, since itemChange ignores parent
// changes before completion.
void BackInterceptor::componentComplete()
{
    QQuickItem::componentComplete();
    m_registration.resolve();
}

// A move within the same scope costs little: resolve finds the registry it already holds and
// returns, so the item keeps its place in the order.
void BackInterceptor::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged && isComponentComplete())
        m_registration.resolve();
}

DirtyFormGuard::DirtyFormGuard(QQuickItem *parent)
    : QQuickItem(parent), m_registration(this, [this] { return ask(); })
{
}

DirtyFormGuard::~DirtyFormGuard() = default;

void DirtyFormGuard::setIsDirty(const QJSValue &isDirty)
{
    m_isDirty = isDirty;
    emit isDirtyChanged();
}

bool DirtyFormGuard::ask()
{
    if (m_callback)
        return m_callback();
    return callScript(m_isDirty, "a dirty-form guard");
}

void DirtyFormGuard::componentComplete()
{
    QQuickItem::componentComplete();
    m_registration.resolve();
}

void DirtyFormGuard::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged && isComponentComplete())
        m_registration.resolve();
}

void setConfirmationPresenter(ConfirmationPresenter p)
{
    presenter() = std::move(p);
}

QCoro::Task<bool> showConfirmation(QPointer<QObject> context, ConfirmationRequest request)
{
    // The copy lives in the coroutine until the answer arrives, so installing another presenter
    // while a dialog is open does not destroy the one in use.
    ConfirmationPresenter show = presenter();
    if (!show) {
        // Without a dialog nobody can confirm: the safe answer is "no".
        ErrorReporter::report(QStringLiteral("no confirmation dialog installed"), QStringLiteral("back chain"));
        co_return false;
    }
    auto answer = show(context, std::move(request));
    co_return co_await std::move(answer);
}

// The values are positional, in the field order of ConfirmationRequest, so a field inserted in the
// middle of that struct shifts them.
ConfirmationRequest discardChangesRequest()
{
    return {QStringLiteral("form.discardTitle"), QStringLiteral("form.discardDesc"),
            QStringLiteral("form.discardConfirm"), QStringLiteral("form.keepEditing"), true, 57742};
}

ConfirmationRequest exitConfirmRequest()
{
    return {QStringLiteral("app.exitTitle"), QStringLiteral("app.exitDesc"), QStringLiteral("app.exitConfirm"),
            QString(), true, 58326};
}

QCoro::Task<bool> showDiscardChangesDialog(QPointer<QObject> context)
{
    auto answer = showConfirmation(context, discardChangesRequest());
    co_return co_await std::move(answer);
}

QCoro::Task<bool> showExitConfirmDialog(QPointer<QObject> context)
{
    auto answer = showConfirmation(context, exitConfirmRequest());
    co_return co_await std::move(answer);
}

// The forms are checked before any dialog appears, and one dialog covers them all: with three
// forms, two of them dirty, the user is asked once.
QCoro::Task<bool> confirmLeaveDirtyForm(QPointer<QQuickItem> context)
{
    DirtyFormRegistry *registry = context ? DirtyFormScope::maybeOf(context) : nullptr;
    if (!registry || !registry->hasDirtyForm())
        co_return true;
    auto answer = showDiscardChangesDialog(QPointer<QObject>(context.data()));
    co_return co_await std::move(answer);
}

void setAppExitAction(std::function<void()> exitApp)
{
    exitAction() = std::move(exitApp);
}

void exitApplication()
{
    if (exitAction())
        exitAction()();
    else
        AppExit::requestExit();
}

ShellBackChain::ShellBackChain(QObject *parent) : QObject(parent) {}

ShellBackChain::~ShellBackChain() = default;

// Both values change before the single signal, so a listener never sees a new path beside an old
// address.
void ShellBackChain::setLocation(const QString &location, const QString &fullLocation)
{
    m_location = location;
    m_fullLocation = fullLocation;
    emit locationChanged();
}

LocationNavigator *ShellBackChain::navigator() const
{
    return m_navigator ? m_navigator : Navigator::shared();
}

QStringList ShellBackChain::roles() const
{
    return m_roles ? m_roles() : Navigator::sharedSessionRoles();
}

void ShellBackChain::handleBack()
{
    runDetached(runBack(), QStringLiteral("back"));
}

QCoro::Task<void> ShellBackChain::runBack()
{
    // The router replaces locations and pushes nothing, so there is never a page to pop.
    if (m_interceptors.handleBack())
        co_return;

    // The frame can be destroyed while the dialog is open, so members may be used after the wait
    // only if this pointer is still set.
    QPointer<ShellBackChain> self(this);
    if (m_dirtyForms.hasDirtyForm()) {
        auto asked = showDiscardChangesDialog(QPointer<QObject>(this));
        const bool discard = co_await std::move(asked);
        if (!discard || !self)
            co_return;
    }

    // Navigator and address are read after the question, so they reflect the state at the time of
    // the answer.
    LocationNavigator *nav = navigator();
    if (!nav)
        co_return;
    const QString address = m_fullLocation.isEmpty() ? nav->currentLocation() : m_fullLocation;
    if (const std::optional<QString> target = backTargetFor(address)) {
        nav->go(*target);
        co_return;
    }

    const QString landing = landingPathForRole(roles());
    QString location = m_location;
    // The landing comparison needs a bare path: "/products?page=2" is cut to "/products" here,
    // while the back target above was looked up with the query included.
    if (location.isEmpty()) {
        location = address;
        if (const qsizetype query = location.indexOf(QLatin1Char('?')); query >= 0)
            location.truncate(query);
    }
    if (location != landing) {
        nav->go(landing);
        co_return;
    }
    auto asked = showExitConfirmDialog(QPointer<QObject>(this));
    // No member is used after this wait, so the frame need not outlive the dialog.
    const bool leave = co_await std::move(asked);
    if (leave)
        exitApplication();
}

} // namespace tillora
