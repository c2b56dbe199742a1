#include "product_screen_services.h"

#include "core/layout/back_chain.h"
#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/sync/offline_services.h"
#include "core/widgets/app_toast.h"

namespace tillora {

ProductScreenServices ProductScreenServices::shared()
{
    ProductScreenServices s;
    s.auth = AuthProvider::shared();
    s.database = OfflineServices::database();
    return s.withDefaults();
}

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

} // namespace tillora
