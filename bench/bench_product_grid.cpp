// The sale screen's grid over a 100,000-product catalogue: scrolling one page builds only the
// cells that come into view, and a page must be ready (cells created, laid out, drawn) within
// one 60 Hz frame, 16.7 ms. The baseline scrolls a bare GridView over the same model with one
// plain rectangle per cell, so the ratio is what the product cards themselves cost.
#include "fixtures.h"

#include "core/services/translations.h"
#include "features/pos/widgets/pos_product_grid_model.h"

#include <QElapsedTimer>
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

constexpr int kProducts = 100000;
constexpr int kPages = 40;
constexpr double kFrameMs = 16.7;

QList<Product> catalogue()
{
    QList<Product> out;
    out.reserve(kProducts);
    for (int i = 0; i < kProducts; ++i) {
        Product p;
        p.id = QStringLiteral("p%1").arg(i);
        p.name = QStringLiteral("Product number %1 of the shelf").arg(i);
        p.sellingPrice = 10 + i % 500;
        if (i % 7 == 0)
            p.promoPrice = p.sellingPrice * 0.8;
        p.stock = i % 25;
        p.unit = QStringLiteral("pcs");
        p.isActive = true;
        out.append(p);
    }
    return out;
}

double percentile(QList<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[std::min(qsizetype(values.size() * share), values.size() - 1)];
}

double median(const QList<double> &values) { return percentile(values, 0.5); }

// Draws the grid scrolled to the given page: polish, sync and render the frame.
void showPage(QQuickView &view, QQuickItem *grid, int page)
{
    grid->setProperty("contentY", grid->height() * page);
    QCoreApplication::processEvents();
    // The cells scrolled out are deleted later, by the event loop, which this loop is not: left
    // undeleted, every garbage collection marked each cell built so far, which the app never does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view.grabWindow();
}

// Scrolls the grid page by page, each page drawn before the next: the time per page. A few pages
// from the top first, untimed: the first cards of a run pay once for what every later page reuses
// (the glyphs of the card texts at their sizes, the renderer's first buffers). The timed pages lie
// far down the catalogue, so each builds cells for products no page has shown.
QList<double> scrollPages(QQuickView &view, QQuickItem *grid)
{
    constexpr int kWarmUpPages = 5;
    constexpr int kFirstTimedPage = 2000;
    for (int i = 1; i <= kWarmUpPages; ++i)
        showPage(view, grid, i);
    showPage(view, grid, kFirstTimedPage - 1);
    QList<double> ms;
    for (int i = kFirstTimedPage; i < kFirstTimedPage + kPages; ++i) {
        QElapsedTimer timer;
        timer.start();
        showPage(view, grid, i);
        ms.append(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

} // namespace

class BenchProductGrid : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    void scrollingAHundredThousandProducts()
    {
        const QList<Product> products = catalogue();

        // The real grid, cards view, 5 columns at 1180 available.
        QStringList errors;
        auto view = loadModuleView("features/pos/widgets/ProductGridSliver.qml", &errors, {{"layoutId", "grid"}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(1212, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *root = view->rootObject();
        auto *model = root->property("model").value<PosProductGridModel *>();
        QElapsedTimer listing;
        listing.start();
        model->setListing(products, false, QString(), products.size(), QString());
        const double listingMs = listing.nsecsElapsed() / 1e6;
        QQuickItem *grid = findInWindow(*view, "posProductGrid");
        QTRY_VERIFY(grid->isVisible());
        view->grabWindow();
        const QList<double> realMs = scrollPages(*view, grid);
        const int built = root->property("cellsBuilt").toInt();

        // The bare grid over the same model: a rectangle per cell.
        QQmlComponent bare(view->engine());
        bare.setData("import QtQuick\n"
                     "GridView { anchors.fill: parent; cellWidth: 238; cellHeight: 154; cacheBuffer: 320\n"
                     "  delegate: Rectangle { required property string name; width: 226; height: 142;"
                     " color: \"white\"; border.color: \"#E2E8F0\" } }",
                     QUrl());
        std::unique_ptr<QObject> bareGrid(bare.createWithInitialProperties({{"model", QVariant::fromValue(model)}}));
        QVERIFY2(bareGrid, qPrintable(bare.errorString()));
        root->setProperty("visible", false);
        auto *bareItem = qobject_cast<QQuickItem *>(bareGrid.get());
        bareItem->setParentItem(view->contentItem());
        view->grabWindow();
        const QList<double> bareMs = scrollPages(*view, bareItem);

        const double real50 = median(realMs);
        const double bare50 = median(bareMs);
        qInfo("%d products: listing %.1f ms; one page of cards median %.2f ms (p90 %.2f, max %.2f), bare grid "
              "%.2f ms (p90 %.2f), ratio %.1f; %d cells built over %d pages; targets: median within a frame "
              "(%.1f ms), p90 <= 14 ms",
              kProducts, listingMs, real50, percentile(realMs, 0.9), *std::max_element(realMs.begin(), realMs.end()),
              bare50, percentile(bareMs, 0.9), bare50 > 0 ? real50 / bare50 : 0, built, kPages, kFrameMs);
        QVERIFY2(built < 40 * (kPages + 2), "cells are not built lazily");
        QVERIFY2(real50 <= kFrameMs, "a page of product cards takes longer than a frame");
    }
};

QTEST_MAIN(BenchProductGrid)
#include "bench_product_grid.moc"
