// The page header's width steps and its refresh-beside-actions sizes, and the stat family's
// tones, meter, strip rows and figure fitting.
#include "fixtures.h"

#include "core/widgets/page_header_rules.h"
#include "core/widgets/stat_rules.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace tillora;
using namespace tillora::testing;

// Tests the page header and the stat widgets at two levels. The table-driven slots and plain
// checks call PageHeaderRules, StatRules and the tone lookup directly, mostly with values on
// either side of a step. Two further slots load a small QML page into a shown window and compare
// item rectangles mapped into the header or the button. Qt Test runs a slot once per row of its
// _data partner, and no slot relies on state left by another.
class TestPageHeaderAndStats : public QObject {
    Q_OBJECT

private slots:
    void headerSteps_data()
    {
        // Each column's name and type must match the QFETCH in headerSteps, which looks columns up
        // by name at run time, so a mismatch shows only when the test runs.
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("back");
        QTest::addColumn<bool>("oneRow");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("refresh");
        // Neighbouring widths pin where a step falls: from 639 to 640 the title goes from 20 to
        // 24, the back button from 40 to 48, and the header becomes one row. From 1023 to 1024
        // only the refresh button changes.
        QTest::newRow("639") << 639.0 << 20 << 40 << false << false << false;
        QTest::newRow("640") << 640.0 << 24 << 48 << true << false << false;
        QTest::newRow("768") << 768.0 << 30 << 48 << true << true << false;
        QTest::newRow("1023") << 1023.0 << 30 << 48 << true << true << false;
        QTest::newRow("1024") << 1024.0 << 30 << 48 << true << true << true;
    }

    void headerSteps()
    {
        QFETCH(double, width);
        QFETCH(int, title);
        QFETCH(int, back);
        QFETCH(bool, oneRow);
        QFETCH(bool, subtitle);
        QFETCH(bool, refresh);
        QCOMPARE(PageHeaderRules::titleSize(width), title);
        QCOMPARE(PageHeaderRules::backSize(width), back);
        QCOMPARE(PageHeaderRules::oneRow(width, false), oneRow);
        QCOMPARE(PageHeaderRules::showsSubtitle(width, false), subtitle);
        QCOMPARE(PageHeaderRules::showsRefresh(width, true), refresh);
        // Compact: one row and no subtitle at any width; no refresh button without a reload.
        QVERIFY(PageHeaderRules::oneRow(width, true));
        QVERIFY(!PageHeaderRules::showsSubtitle(width, true));
        QVERIFY(!PageHeaderRules::showsRefresh(width, false));
    }

    void refreshBesideActions()
    {
        // 300 leaves 252 for the actions, 48 less. The same subtraction on 30 would give -18, so
        // the result is held at 0.
        QCOMPARE(PageHeaderRules::actionsMaxWidth(300), 252.0);
        QCOMPARE(PageHeaderRules::actionsMaxWidth(30), 0.0);
        // The side follows the actions' height within limits: 32 is raised to 40, 56 passes
        // unchanged, and 300 is cut to the second argument, 200.
        QCOMPARE(PageHeaderRules::refreshSide(32, 200), 40.0);
        QCOMPARE(PageHeaderRules::refreshSide(56, 200), 56.0); // taller actions grow the square
        QCOMPARE(PageHeaderRules::refreshSide(300, 200), 200.0);
    }

    // The actions sit at the right end of the one row from 640, under the title below it; a window
    // that crosses the step after the page was laid out used to keep the actions where they had
    // been (off the page when it narrowed).
    void actionsFollowTheWindowAcrossTheStep()
    {
        // Declared before the view, so the directory is removed only after the view that loaded
        // from it is gone.
        QTemporaryDir dir;
        QFile file(dir.filePath("header.qml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"(import QtQuick
import QtQuick.Controls
import Tillora
Item {
    PageHeader {
        objectName: "header"
        width: parent.width
        title: "Purchases"
        backPath: "/home"
        refresh: () => {}
        actions: Button { objectName: "action"; text: "New purchase" }
    }
})");
        // Closing flushes the buffered text, so the view finds the whole document when it opens
        // the file by path.
        file.close();
        QQuickView view;
        // Must come before setSource, which resolves "import Tillora" while loading.
        view.engine()->addImportPath(qmlImportDir());
        // Makes the root item follow the window, so parent.width in the QML is the window's width
        // and each resize below reaches the header.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(QDebug::toString(view.errors())));
        view.resize(1280, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem *header = findItem(view.rootObject(), "header");
        QQuickItem *trailing = findItem(view.rootObject(), "pageHeaderTrailing");
        QVERIFY(header && trailing);
        // The sequence crosses the 640 step in both directions, by wide jumps and by the single
        // pixel from 639 to 640, on one live page. A fresh page per width would not show a
        // position left over from the previous layout.
        for (int width : {1280, 400, 1280, 639, 640, 500}) {
            view.resize(width, 400);
            const bool oneRow = PageHeaderRules::oneRow(width, false);
            // A resize may reach the items only after events are processed, so the width is
            // awaited before the rectangle is measured.
            QTRY_COMPARE(header->width(), qreal(width));
            const QRectF box = trailing->mapRectToItem(header, QRectF(0, 0, trailing->width(), trailing->height()));
            // Half a pixel of slack allows for fractional layout positions.
            QVERIFY2(box.left() >= 0 && box.right() <= header->width() + 0.5,
                     qPrintable(QStringLiteral("%1: actions at %2..%3").arg(width).arg(box.left()).arg(box.right())));
            if (oneRow)
                QCOMPARE(qRound(box.right()), width);
            else
                QCOMPARE(qRound(box.left()), 0);
            // The header's height can settle later than its width, so the rectangle is mapped
            // again on every retry instead of reusing box. The message still prints the earlier
            // box.
            QTRY_VERIFY2(trailing->mapRectToItem(header, QRectF(0, 0, trailing->width(), trailing->height())).bottom() <= header->height() + 0.5, qPrintable(QStringLiteral("%1: actions end at %2, the header at %3").arg(width).arg(box.bottom()).arg(header->height())));
        }
    }

    // The back button starts the header: at the left, or at the right when mirrored, with its arrow flipped about
    // its own middle so that it stays inside the button (flipped about half the glyph size it was drawn off the
    // button's left edge, and the button itself stayed at the left).
    void backButtonFollowsTheDirection_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void backButtonFollowsTheDirection()
    {
        QFETCH(bool, rtl);
        QTemporaryDir dir;
        QFile file(dir.filePath("header.qml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QByteArray around the first piece is what lets + join the parts, as two plain
        // character literals cannot be added. childrenInherit passes the mirroring from the root
        // down to the header and its button.
        file.write(QByteArray(R"(import QtQuick
import Tillora
Item {
    LayoutMirroring.enabled: )") + (rtl ? "true" : "false") + R"(
    LayoutMirroring.childrenInherit: true
    PageHeader { objectName: "header"; width: parent.width; title: "New product"; backPath: "/products" }
})");
        file.close();
        QQuickView view;
        view.engine()->addImportPath(qmlImportDir());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(QDebug::toString(view.errors())));
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem *header = findItem(view.rootObject(), "header");
        QQuickItem *back = findItem(view.rootObject(), "pageHeaderBack");
        QVERIFY(header && back && back->isVisible());
        QTRY_COMPARE(header->width(), 400.0);
        const QRectF button = back->mapRectToItem(header, QRectF(QPointF(), back->size()));
        // The flag is itself the expected answer: in the 400 wide header the button's centre must
        // lie beyond 200 exactly when the direction is right to left.
        QCOMPARE(button.center().x() > header->width() / 2, rtl);
        // The arrow is reached through the button's contentItem property. The conversion yields
        // null if that holds no item, hence the check before mapping.
        QQuickItem *arrow = back->property("contentItem").value<QQuickItem *>();
        QVERIFY(arrow);
        // Where the glyph's box is drawn, after its flip.
        const QRectF drawn = arrow->mapRectToItem(back, QRectF(QPointF(), arrow->size()));
        QVERIFY2(drawn.left() >= -0.5 && drawn.right() <= back->width() + 0.5,
                 qPrintable(QStringLiteral("%1..%2 in %3").arg(drawn.left()).arg(drawn.right()).arg(back->width())));
    }

    void meter_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("fraction");
        // Outside the plain ratio of 3 / 4 = 0.75, the result is clamped: 12 of 10 stops at 1, and
        // -2 of 4 at 0. A maximum below 1 gives an empty meter, so 0.5 of 0.9 is 0 and not about
        // 0.56, and NaN also ends as 0.
        QTest::newRow("5 of 0") << 5.0 << 0.0 << 0.0;
        QTest::newRow("12 of 10") << 12.0 << 10.0 << 1.0;
        QTest::newRow("3 of 4") << 3.0 << 4.0 << 0.75;
        QTest::newRow("below zero") << -2.0 << 4.0 << 0.0;
        QTest::newRow("max below 1") << 0.5 << 0.9 << 0.0;
        QTest::newRow("nan") << std::nan("") << 4.0 << 0.0;
    }

    void meter()
    {
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(double, fraction);
        QCOMPARE(StatRules::meterFraction(value, max), fraction);
    }

    void strip()
    {
        // Three entries at 900 fit two to a row, so the third needs a second row; at 1100 all
        // three share one. With no entries there are no rows at all.
        QCOMPARE(StatRules::stripPerRow(900, 3), 2);
        QCOMPARE(StatRules::stripRows(900, 3), 2);
        QCOMPARE(StatRules::stripPerRow(1100, 3), 3);
        QCOMPARE(StatRules::stripRows(1100, 3), 1);
        QCOMPARE(StatRules::stripRows(1100, 0), 0);
        QVERIFY(StatRules::isCompact(767));
        QVERIFY(!StatRules::isCompact(768));
    }

    void tonesAndFit()
    {
        QCOMPARE(kStatTones().size(), 9);
        // QColor built from a plain RGB number is opaque, so the tone must be opaque as well to
        // compare equal.
        QCOMPARE(statTone(QStringLiteral("rose")).ink, QColor(0xBE123C));
        QCOMPARE(statTone(QStringLiteral("teal")).border, QColor(0xCCFBF1));
        // An unknown tone name falls back to slate instead of giving an empty tone.
        QCOMPARE(statTone(QStringLiteral("nope")).name, QStringLiteral("slate"));
        // A figure 200 wide in a space of 100 is scaled by 100 / 200 = 0.5. One of 50 would give 2
        // and is held at 1.
        QCOMPARE(StatRules::fitScale(200, 100), 0.5);
        QCOMPARE(StatRules::fitScale(50, 100), 1.0); // never up
    }
};

// Supplies main(). The moc file included below it carries the meta-object code that a Q_OBJECT
// class defined in a .cpp file needs.
QTEST_MAIN(TestPageHeaderAndStats)
#include "test_page_header_and_stats.moc"
