#pragma once

#include "core/widgets/confirmation_dialog.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tillora {

class AppDatabase;
class AuthProvider;
class HttpClient;
class LocationNavigator;

// What the product screens work with. A null holder falls back to the process-wide one
// start-up made (shared()); tests hand in their own.
struct ProductScreenServices {
    HttpClient *client = nullptr;           // null: the shared client
    AuthProvider *auth = nullptr;           // the session: shop tax and stores
    AppDatabase *database = nullptr;        // the local catalogue written after a save
    LocationNavigator *navigator = nullptr; // null: the app's router
    // The discard question of a changed form (true: leave); unset: the app's guard asked
    // about the screen's view.
    std::function<QCoro::Task<bool>(QPointer<QQuickItem>)> confirmLeave;
    // Toasts; unset: AppToast.
    std::function<void(const QString &)> errorToast;
    std::function<void(const QString &)> successToast;
    // A yes/no question (true: confirmed, after its action ran); unset: the app's dialog.
    std::function<QCoro::Task<bool>(QObject *, ConfirmationDialogState::Options)> confirm;

    static ProductScreenServices shared();
    // Fills what was left null from the shared ones.
    ProductScreenServices withDefaults() const;
};

} // namespace tillora
