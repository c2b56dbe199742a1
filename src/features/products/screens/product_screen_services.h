#pragma once

#include "core/widgets/confirmation_dialog.h"
#include "domain/product.h"
#include "features/products/widgets/product_form_state.h"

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
class ProductsApiService;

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

// What the new and the edit product pages do alike around their form.

// The page's one form and the submitting flag it mirrors: a rebuilt form takes the flag over.
class ProductFormSlot {
public:
    ProductFormState *form() const { return m_form; }
    bool submitting() const { return m_submitting; }
    // The old form goes later (it may be the one calling); the new one shows the flag.
    void replace(ProductFormState *form);
    // Answers whether the flag changed.
    bool setSubmitting(bool submitting);

private:
    QPointer<ProductFormState> m_form;
    bool m_submitting = false;
};

// The form's submit: hands the data to `handle` while `page` is still there.
ProductSubmit submitWhilePageLives(QPointer<QObject> page,
                                   std::function<QCoro::Task<void>(std::shared_ptr<ProductFormData>)> handle);

// One save of the form: `send` posts it (a create or an update) with the page's submitting flag on,
// the server's answer goes into the local catalogue and `leave` runs, while the page is still
// there. A failure is thrown back to the form, which shows it.
QCoro::Task<void> saveProductForm(QPointer<QObject> page, ProductScreenServices services,
                                  std::function<void(bool)> setSubmitting,
                                  std::function<QCoro::Task<Product>(ProductsApiService &)> send,
                                  std::function<void()> leave);

// The discard question about `view`; `leave` runs once the user agreed, while the page is still there.
QCoro::Task<void> leaveProductForm(QPointer<QObject> page, ProductScreenServices services, QPointer<QQuickItem> view,
                                   std::function<void()> leave);

} // namespace tillora
