#pragma once

// The products screens' controllers without their views: the REST client on a fake back-end with
// the demo products, the local catalogue in a temporary database, and a navigator that records.

#include "api_fixture.h"
#include "await_task.h"
#include "demo_products.h"
#include "fixtures.h"
#include "record_screen_rig.h"

#include "core/db/app_database.h"
#include "core/services/translations.h"
#include "features/products/screens/product_screen_services.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <memory>

namespace tillora::testing {

// The base of a products screen's test: initTestCase() calls loadEnglish(), init() openProducts(),
// cleanup() closeProducts().
class ProductScreenTest : public QObject {
protected:
    // `location`: where the navigator stands until the test moves it.
    explicit ProductScreenTest(const QString &location) : m_nav(location) {}

    void loadEnglish()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    // The back-end with the demo products, signed in as the owner; an empty database; the demo
    // shop's main store active; nowhere gone yet.
    [[nodiscard]] bool openProducts()
    {
        if (!m_api.start())
            return false;
        ApiFixture::signInAs(QStringLiteral("OWNER"));
        seedDemoProducts(m_api.backend());
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        Preferences::shared().setString(QStringLiteral("active_store_id"), QStringLiteral("st-demo-main"));
        m_nav.visited.clear();
        return true;
    }

    void closeProducts()
    {
        m_db.reset();
        m_dir.reset();
        m_api.stop();
        Preferences::shared().remove(QStringLiteral("active_store_id"));
    }

    // The fixture's client, database and navigator; the rest as a screen of the app has it.
    ProductScreenServices services()
    {
        ProductScreenServices s;
        s.client = &m_api.client();
        s.database = m_db.get();
        s.navigator = &m_nav;
        return s;
    }

    JsonTranslator m_translator;
    ApiFixture m_api;
    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    RecordingNavigator m_nav;
};

// The base of the new and the edit product screens' tests: a screen with a form, whose discard
// question answers `m_leave` (counted in `m_asked`), and whose error toasts are kept in `m_toasts`.
// init() calls openForm().
class ProductFormScreenTest : public ProductScreenTest {
protected:
    using ProductScreenTest::ProductScreenTest;

    // openProducts(), with the counter's catalogue synced before (empty here), leaving allowed
    // and nothing asked or toasted yet.
    [[nodiscard]] bool openForm()
    {
        if (!openProducts())
            return false;
        awaitTask(m_db->saveProductCache(QStringLiteral("st-demo-main"), QList<Product>{}, std::nullopt));
        m_toasts.clear();
        m_leave = true;
        m_asked = 0;
        return true;
    }

    ProductScreenServices formServices()
    {
        ProductScreenServices s = services();
        s.confirmLeave = [this](QPointer<QQuickItem>) {
            ++m_asked;
            return answer(m_leave);
        };
        s.errorToast = [this](const QString &text) { m_toasts.append(text); };
        return s;
    }

    QStringList m_toasts;
    bool m_leave = true;
    int m_asked = 0;

private:
    static QCoro::Task<bool> answer(bool value) { co_return value; }
};

} // namespace tillora::testing
