// The products screens as a window shows them, against the demo shop: the two key figures
// share their row without overlapping at every width step, the list switches to cards below
// 1024 with a readable stock pill, and the new-product form offers the camera only below 1024
// and keeps its section cards' padding even.
#include "fixtures.h"
#include "record_screen_rig.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/keyboard/app_key_filter.h"
#include "core/scanning/wedge_scanner_mixin.h"

#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestProductScreensView : public DemoShopScreenTest {
    Q_OBJECT

    QRectF sceneRect(QQuickItem *i) const { return QRectF(i->mapToScene(QPointF()), i->size()); }

    void show(const QString &file, int width, int height)
    {
        QStringList errors;
        m_view = showView(QUrl(QStringLiteral("qrc:/qt/qml/Tillora/features/products/screens/") + file),
                          QSize(width, height), &errors);
        QVERIFY2(m_view, qPrintable(firstError(errors)));
    }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    void init() { QVERIFY(openDemoShop("OWNER")); }

    void cleanup() { closeDemoShop(); }

    void productsLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addColumn<qreal>("gap");
        QTest::newRow("1280") << 1280 << true << 24.0;
        QTest::newRow("1023") << 1023 << false << 24.0;
        QTest::newRow("767") << 767 << false << 12.0;
        QTest::newRow("400") << 400 << false << 12.0;
    }

    void productsLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QFETCH(qreal, gap);
        show(QStringLiteral("ProductsScreen.qml"), width, 900);
        QCOMPARE(m_view->rootObject()->property("wide").toBool(), table);
        QTRY_VERIFY(item(table ? "rowEdit" : "productCard"));

        // Both figures in one row, equal, apart by the gap, under the header and over the list.
        const QRectF value = sceneRect(item("stockValueCard"));
        const QRectF count = sceneRect(item("productCountCard"));
        QCOMPARE(value.top(), count.top());
        // (An odd width leaves one pixel to one of them.)
        QVERIFY(qAbs(value.width() - count.width()) <= 1);
        QVERIFY(value.width() > 100);
        QVERIFY(qAbs(count.left() - value.right() - gap) <= 1);
        QVERIFY(value.top() >= sceneRect(item("pageHeader")).bottom());
        QVERIFY(sceneRect(item("productsList")).top() > value.bottom());
        // The stock value is in the green tone (an unknown tone name falls back to grey).
        const QVariantMap tone = item("stockValueCard")->property("_tone").toMap();
        QCOMPARE(tone.value("accent").value<QColor>(), QColor(0x10B981));

        if (!table) {
            // The card's stock pill shows its whole text, not a bare dot.
            shoot(QStringLiteral("products-%1.png").arg(width));
            QQuickItem *text = item("stockPillText");
            QVERIFY(!text->property("text").toString().isEmpty());
            // (Once the card's row has been laid out.)
            QTRY_VERIFY(!text->property("truncated").toBool());
            QVERIFY(text->width() >= text->implicitWidth());
        }
        shoot(QStringLiteral("products-%1.png").arg(width));
    }

    // Each cell of the table keeps to its column, under its heading, on the heading's side, in both directions.
    // Mirrored, the costs sat at the wrong side of their column against the codes, and the row's buttons, with no
    // width of their own, hung over the stock pill; the code, likewise unsized, ran into the name's column.
    void tableCellsKeepToTheirColumns_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void tableCellsKeepToTheirColumns()
    {
        QFETCH(bool, rtl);
        show(QStringLiteral("ProductsScreen.qml"), 1280, 900);
        QQuickItem *root = m_view->rootObject();
        QQmlProperty(root, "LayoutMirroring.childrenInherit", qmlContext(root)).write(true);
        QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).write(rtl));
        QTRY_VERIFY(item("rowEdit"));
        QQuickItem *row = item("tableRow0");
        QVERIFY(row);
        const auto under = [row](const QString &name) {
            QList<QQuickItem *> pending{row};
            while (!pending.isEmpty()) {
                QQuickItem *i = pending.takeFirst();
                if (i->objectName() == name)
                    return i;
                pending.append(i->childItems());
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        const auto within = [this](QQuickItem *i, const QRectF &column) {
            const QRectF r = sceneRect(i);
            return r.width() > 0 && r.left() >= column.left() - 0.5 && r.right() <= column.right() + 0.5;
        };
        // (Once the header and the row have been laid out again.)
        const auto heading = [this](int c) { return sceneRect(item(QStringLiteral("tableHeading%1").arg(c))); };
        QTRY_COMPARE(heading(0).left() > heading(1).left(), rtl);
        QTRY_VERIFY(under("productCell0") && under("productCell0")->width() > 0);
        QList<QRectF> columns;
        for (int c = 0; c < 6; ++c)
            columns.append(heading(c));
        for (int c = 0; c < 6; ++c) {
            QQuickItem *cell = under(QStringLiteral("productCell%1").arg(c));
            QVERIFY2(cell && within(cell, columns[c]),
                     qPrintable(QStringLiteral("%1: %2+%3 in %4+%5").arg(c).arg(cell ? sceneRect(cell).left() : -1)
                                    .arg(cell ? cell->width() : -1).arg(columns[c].left()).arg(columns[c].width())));
        }
        QVERIFY(within(under("rowSku"), columns[1]));
        QVERIFY(within(under("rowStockPill"), columns[4]));
        for (const char *button : {"rowEdit", "rowDuplicate", "rowDelete"})
            QVERIFY2(within(under(QString::fromLatin1(button)), columns[5]), button);
        // The name at its column's start; the cost at its column's end.
        const QRectF name = sceneRect(under("productCell0"));
        const QRectF cost = sceneRect(under("productCell2"));
        QVERIFY(qAbs((rtl ? name.right() - columns[0].right() : name.left() - columns[0].left())) <= 0.5);
        QVERIFY(qAbs((rtl ? cost.left() - columns[2].left() : cost.right() - columns[2].right())) <= 0.5);
    }

    void newProductForm_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scan");
        QTest::newRow("1280") << 1280 << false;
        QTest::newRow("1024") << 1024 << false;
        QTest::newRow("1023") << 1023 << true;
        QTest::newRow("400") << 400 << true;
    }

    void newProductForm()
    {
        QFETCH(int, width);
        QFETCH(bool, scan);
        show(QStringLiteral("ProductNewScreen.qml"), width, 900);
        QTRY_VERIFY(item("nameField"));
        QCOMPARE(item("barcodeScanButton")->isVisible(), scan);

        // A section card pads its last field as much as its header: 20 from 640, else 16.
        const qreal pad = width >= 640 ? 20 : 16;
        const QRectF section = sceneRect(item("generalSection"));
        const QRectF name = sceneRect(item("nameField"));
        QCOMPARE(section.bottom() - name.bottom(), pad);
        shoot(QStringLiteral("product-new-%1.png").arg(width));
    }

    // Both pages take a wedge scanner's burst whatever has the focus: the notice covers the page
    // while it is typed and the settled code reaches the page (the pages had the handler for
    // scans but nothing listening for them).
    void wedgeScansReachThePage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("wedge");
        QTest::newRow("products") << "ProductsScreen.qml" << "productsWedge";
        QTest::newRow("new product") << "ProductNewScreen.qml" << "productNewWedge";
    }

    void wedgeScansReachThePage()
    {
        QFETCH(QString, file);
        QFETCH(QString, wedge);
        show(file, 1280, 900);
        auto *scanner = m_view->rootObject()->findChild<WedgeScannerMixin *>(wedge);
        QVERIFY(scanner);
        QVERIFY(scanner->isStarted());
        QSignalSpy scanned(scanner, &WedgeScannerMixin::scanned);
        QQuickItem *notice = item("scanningOverlay");
        QVERIFY(notice && !notice->isVisible());
        // Stamped 10 ms apart, as a scanner's keys come: the burst holds however late this thread
        // gets to them.
        quint64 stampMs = 90'000;
        for (const QChar c : QStringLiteral("4006381333931")) {
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            event.setTimestamp(stampMs += 10);
            AppKeyFilter::instance().dispatch(event);
        }
        QVERIFY(notice->isVisible());
        QVERIFY(scanned.wait(1000));
        QCOMPARE(scanned.first().first().toString(), QStringLiteral("4006381333931"));
        QVERIFY(!notice->isVisible());
    }
};

QTEST_MAIN(TestProductScreensView)
#include "test_product_screens_view.moc"
