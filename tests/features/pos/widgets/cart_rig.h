#pragma once

// What the tests of the cart's views and states start from: the shipped English texts, and
// before each test a new cart over preferences of its own that start empty, so that no draft
// of an earlier test comes back.

#include "view_rig.h"

#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "features/pos/providers/cart_provider.h"
#include "platform/preferences.h"

#include <QTest>

#include <memory>

namespace tillora::testing {

// A base of the test class (after QObject): installTexts() in initTestCase(), openCart() in
// init() and closeCart() in cleanup().
class CartRig {
protected:
    void installTexts() { m_english = installEnglish(); }

    // False when the new cart did not finish restoring its (empty) draft in time.
    [[nodiscard]] bool openCart()
    {
        m_prefs.clear();
        m_cart = std::make_unique<CartProvider>(m_prefs);
        return QTest::qWaitFor([this] { return m_cart->isDraftRestored(); }, 5000);
    }

    void closeCart() { m_cart.reset(); }

    // For a test that reads toasts: none is left from before, and `stack` holds the new ones.
    // dropToasts() in cleanup(), after closeCart().
    static void holdToasts(QObject *stack)
    {
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(stack);
    }
    static void dropToasts() { AppToast::instance().resetForTests(); }

    std::unique_ptr<JsonTranslator> m_english;
    Preferences m_prefs;
    std::unique_ptr<CartProvider> m_cart;
};

} // namespace tillora::testing
