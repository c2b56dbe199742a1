/*
 * Shows the session's user to the navigation, signs that user out and starts background refreshes
 * of the session. Session and locale changes are passed on as one change signal, at which bound
 * views read the name and roles again. The refreshes start once the page is built and on each
 * resume of the app. The session is held through guarded pointers, so when it is gone the name is
 * empty and refreshes do nothing.
 */
#include "signed_in_user.h"

#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/route_access.h"
#include "core/services/translations.h"
#include "platform/app_lifecycle.h"
#include "platform/detached_task.h"

#include <QCoreApplication>
#include <QTimer>

namespace tillora {

SignedInUser::SignedInUser(QObject *parent) : QObject(parent)
{
    if (Navigator *router = Navigator::shared())
        setSession(router->sessionProvider());
    // The role texts are translated on reading, so a new language changes them even when the
    // session does not.
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &SignedInUser::changed);
}

void SignedInUser::setSession(AuthProvider *session)
{
    if (session == m_session)
        return;
    // Without this, the previous session would go on triggering change signals.
    QObject::disconnect(m_connection);
    m_session = session;
    if (session)
        m_connection = connect(session, &AuthProvider::changed, this, &SignedInUser::changed);
    emit changed();
}

QString SignedInUser::name() const
{
    return m_session && m_session->user() ? m_session->user()->name : QString();
}

QStringList SignedInUser::roles() const
{
    return routeRolesOf(m_session ? m_session->user() : std::nullopt);
}

QString SignedInUser::rolesText() const
{
    QStringList texts;
    for (const QString &role : roles()) {
        // "CASHIER" becomes the key "staff.cashier". The byte array is a local so that its data
        // stays valid during the lookup.
        const QByteArray key = QByteArrayLiteral("staff.") + role.toLower().toUtf8();
        texts.append(QCoreApplication::translate("", key.constData()));
    }
    return texts.join(QStringLiteral(" · "));
}

void SignedInUser::logout()
{
    runDetached(signOut(), QStringLiteral("sign-out"));
}

QCoro::Task<void> SignedInUser::signOut()
{
    // This object may be destroyed while the sign-out is awaited, so it is checked again before
    // the signal.
    QPointer<SignedInUser> self(this);
    if (QPointer<AuthProvider> session = m_session) {
        auto leaving = session->logout(QString());
        co_await std::move(leaving);
    }
    if (self)
        emit self->loggedOut();
}

SessionRefresh::SessionRefresh(QObject *parent) : QObject(parent)
{
    if (Navigator *router = Navigator::shared())
        m_session = router->sessionProvider();
    setLifecycle(AppLifecycle::shared());
}

void SessionRefresh::setLifecycle(AppLifecycle *lifecycle)
{
    QObject::disconnect(m_resumed);
    if (lifecycle)
        m_resumed = connect(lifecycle, &AppLifecycle::resumed, this, &SessionRefresh::refreshUser);
}

void SessionRefresh::componentComplete()
{
    // After the first frame of the signed-in page, not while it is being built.
    QTimer::singleShot(0, this, &SessionRefresh::refreshAfterFirstFrame);
}

void SessionRefresh::refreshAfterFirstFrame()
{
    if (!m_session)
        return;
    // Both refreshes are only started here, so the user refresh does not wait for the store list
    // to finish.
    runDetached(m_session->refreshStores(), QStringLiteral("store list refresh"));
    refreshUser();
}

void SessionRefresh::refreshUser()
{
    if (m_session)
        runDetached(m_session->refreshUser(), QStringLiteral("user refresh"));
}

} // namespace tillora
