#pragma once

// The promotions and market-prices screens over the shelf: the rig's product cache as the app's offline database,
// the shared client on the rig's back-end signed in as the owner, fresh toasts, and a shared app state.
#include "board_view_rig.h"
#include "promo_test_util.h"

#include "core/sync/offline_services.h"
#include "core/widgets/app_toast.h"

namespace promo_test {

// For one test function: made in init() with the shelf it starts with; reset in cleanup() after the view is gone
// and the delta sync is over.
struct ShelfScreenRig {
    Rig rig;
    std::unique_ptr<BoardSession> session;

    ShelfScreenRig(const QList<Product> &products, QObject *toastStack)
    {
        OfflineServices::setDatabase(rig.db.get());
        session = std::make_unique<BoardSession>(rig.backend->baseUrl());
        rig.cache(products);
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(toastStack);
    }
    ~ShelfScreenRig()
    {
        OfflineServices::setDatabase(nullptr);
        session.reset();
    }
    ShelfScreenRig(const ShelfScreenRig &) = delete;
    ShelfScreenRig &operator=(const ShelfScreenRig &) = delete;
};

} // namespace promo_test
