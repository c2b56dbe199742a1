/*
 * Supplies the collaborators the product screens work with and the steps their form pages share:
 * holding the form, passing a submit on, saving and leaving. The save and leave coroutines take
 * the page as a QPointer and look at it again after a suspension, since the page can be destroyed
 * while a request or a question is open. Their services come in by value, so the coroutine frame
 * keeps its own copy when the page goes.
 */
#include "product_screen_services.h"

#include "core/layout/back_chain.h"
#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/sync/offline_services.h"
#include "core/widgets/app_toast.h"
#include "features/products/data/products_api_service.h"

namespace tillora {

// The session and the database are set here because withDefaults() has no fallback for them.
ProductScreenServices ProductScreenServices::shared()
{
    ProductScreenServices s;
    s.auth = AuthProvider::shared();
    s.database = OfflineServices::database();
    return s.withDefaults();
}

// Works on a copy and replaces only what is empty. A null auth or database stays null;
// saveProductForm() then skips the catalogue write.
ProductScreenServices ProductScreenServices::withDefaults() const
{
    ProductScreenServices s = *this;
    if (!s.client)
        s.client = &ApiClient::client();
    if (!s.navigator)
        s.navigator = Navigator::shared();
    if (!s.confirmLeave)
        s.confirmLeave = [](QPointer<QQuickItem> view) { return confirmLeaveDirtyForm(std::move(view)); };
    if (!s.errorToast)
        s.errorToast = [](const QString &text) { AppToast::instance().error(text); };
    if (!s.successToast)
        s.successToast = [](const QString &text) { AppToast::instance().success(text); };
    if (!s.confirm)
        s.confirm = [](QObject *context, ConfirmationDialogState::Options options) {
            return showConfirmationDialog(context, std::move(options));
        };
    return s;
}

void ProductFormSlot::replace(ProductFormState *form)
{
    if (m_form)
        m_form->deleteLater();
    m_form = form;
    if (m_form)
        m_form->setSubmitting(m_submitting);
}

bool ProductFormSlot::setSubmitting(bool submitting)
{
    if (submitting == m_submitting)
        return false;
    // Kept here even without a form, so that replace() can hand it to the next one.
    m_submitting = submitting;
    if (m_form)
        m_form->setSubmitting(submitting);
    return true;
}

namespace {

// A plain function, not a capturing lambda: the coroutine's frame keeps its own copy of the
// guard, which outlives the form that called it.
QCoro::Task<void> submitThrough(QPointer<QObject> page,
                                std::function<QCoro::Task<void>(std::shared_ptr<ProductFormData>)> handle,
                                std::shared_ptr<ProductFormData> data)
{
    if (!page)
        co_return;
    QCoro::Task<void> task = handle(std::move(data));
    co_await std::move(task);
}

} // namespace

ProductSubmit submitWhilePageLives(QPointer<QObject> page,
                                   std::function<QCoro::Task<void>(std::shared_ptr<ProductFormData>)> handle)
{
    return [page, handle](std::shared_ptr<ProductFormData> data) { return submitThrough(page, handle, std::move(data)); };
}

QCoro::Task<void> saveProductForm(QPointer<QObject> page, ProductScreenServices services,
                                  std::function<void(bool)> setSubmitting,
                                  std::function<QCoro::Task<Product>(ProductsApiService &)> send,
                                  std::function<void()> leave)
{
    setSubmitting(true);
    std::exception_ptr failure;
    try {
        // Lives in the coroutine frame, so it outlasts the request that `send` starts on it.
        ProductsApiService api(*services.client);
        QCoro::Task<Product> request = send(api);
        Product saved = co_await std::move(request);
        if (page && services.database) {
            CachedProducts cache(services.database, services.client);
            QCoro::Task<void> upsert = cache.upsert(std::move(saved));
            co_await std::move(upsert);
        }
        // Asked a second time because the catalogue write suspends too, and `leave` must not run
        // for a page that went meanwhile.
        if (!page)
            co_return;
        leave();
    } catch (...) {
        // Held back rather than thrown on at once, so the submitting flag is cleared after a
        // failure as well.
        failure = std::current_exception();
    }
    // `leave` may have taken the page away, hence one more look before its flag is touched.
    if (page)
        setSubmitting(false);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> leaveProductForm(QPointer<QObject> page, ProductScreenServices services, QPointer<QQuickItem> view,
                                   std::function<void()> leave)
{
    QCoro::Task<bool> ask = services.confirmLeave(std::move(view));
    const bool agreed = co_await std::move(ask);
    if (agreed && page)
        leave();
}

} // namespace tillora
