// The supplier book with 5,000 suppliers: one keystroke in its search must filter the book and
// redraw the page within one 60 Hz frame, 16.7 ms. The baseline filters the same book under a
// bare list of plain rectangles, so the ratio is what the supplier rows themselves cost. The
// figures are worked out once per answer, never per keystroke.
#include "api_fixture.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/services/translations.h"
#include "features/purchases/screens/suppliers_screen_state.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>

using namespace tillora;
using namespace tillora::testing;

namespace {

constexpr int kSuppliers = 5000;
constexpr double kFrameMs = 16.7;

QJsonArray book()
{
    QJsonArray list;
    for (int i = 0; i < kSuppliers; ++i)
        list.append(QJsonObject{{"id", QStringLiteral("sup-%1").arg(i)},
                                {"name", QStringLiteral("Supplier %1 Wholesale Traders").arg(i)},
                                {"phone", QStringLiteral("+88017%1").arg(i, 8, 10, QLatin1Char('0'))},
                                {"purchaseCount", i % 40},
                                {"totalPurchased", 1000 + i},
                                {"totalPaid", 1000},
                                {"outstanding", double(i % 3 == 0 ? i : 0)},
                                {"lastPurchaseAt", "2025-03-05T10:00:00.000Z"}});
    return list;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Types a search and takes it back, one keystroke at a time, each drawn before the next.
QList<double> typeSearches(QQuickView &view, SuppliersScreenState &page)
{
    const QString typed = QStringLiteral("supplier 12");
    QStringList steps;
    for (int i = 1; i <= typed.size(); ++i)
        steps.append(typed.left(i));
    for (int i = typed.size() - 1; i >= 0; --i)
        steps.append(typed.left(i));
    QList<double> ms;
    for (int round = 0; round < 3; ++round) {
        for (const QString &step : steps) {
            QElapsedTimer timer;
            timer.start();
            page.setSearch(step);
            QCoreApplication::processEvents();
            view.grabWindow(); // polish, sync and render this frame
            ms.append(timer.nsecsElapsed() / 1e6);
        }
    }
    return ms;
}

} // namespace

class BenchSuppliersSearch : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    void searchingFiveThousandSuppliers()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/suppliers", FakeResponse::json(book()));
        ApiClient::resetForTests();
        ApiCacheManager::instance().clear();
        AppStateProvider appState(ApiCacheManager::instance());
        AppStateProvider::setShared(&appState);
        ApiClient::client().setBaseUrl(QUrl(backend.baseUrl()));
        ApiClient::initialize([] {});
        ApiFixture::signInAs("OWNER");

        QStringList errors;
        auto view = loadModuleView("features/purchases/screens/SuppliersScreen.qml", &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(1280, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *page = view->rootObject()->property("pageState").value<SuppliersScreenState *>();
        QTRY_VERIFY_WITH_TIMEOUT(page->supplierCount() == kSuppliers, 10000);
        view->grabWindow();
        const QList<double> realMs = typeSearches(*view, *page);

        // The bare list over the same rows: a rectangle per row.
        QQmlComponent bare(view->engine());
        bare.setData("import QtQuick\n"
                     "ListView { anchors.fill: parent\n"
                     "  delegate: Rectangle { required property string name; width: ListView.view.width;"
                     " height: 96; color: \"white\"; border.color: \"#E2E8F0\" } }",
                     QUrl());
        std::unique_ptr<QObject> bareList(
            bare.createWithInitialProperties({{"model", QVariant::fromValue(page->rows())}}));
        QVERIFY2(bareList, qPrintable(bare.errorString()));
        // The real page stays loaded (its state feeds both) but is not drawn.
        QQuickItem *list = findInWindow(*view, "suppliersList");
        list->setProperty("model", QVariant());
        view->rootObject()->setProperty("visible", false);
        auto *bareItem = qobject_cast<QQuickItem *>(bareList.get());
        bareItem->setParentItem(view->contentItem());
        view->grabWindow();
        const QList<double> bareMs = typeSearches(*view, *page);

        const double real50 = median(realMs);
        const double bare50 = median(bareMs);
        qInfo("%d suppliers: one keystroke median %.2f ms (max %.2f), bare list %.2f ms, ratio %.1f; "
              "target %.1f ms",
              kSuppliers, real50, *std::max_element(realMs.begin(), realMs.end()), bare50,
              bare50 > 0 ? real50 / bare50 : 0, kFrameMs);
        QVERIFY2(real50 <= kFrameMs, "a keystroke in the supplier search takes longer than a frame");
        view.reset();
        AppStateProvider::setShared(nullptr);
        ApiClient::resetForTests();
    }
};

QTEST_MAIN(BenchSuppliersSearch)
#include "bench_suppliers_search.moc"
