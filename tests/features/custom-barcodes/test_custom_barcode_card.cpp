// The custom barcode card as a person sees it: the whole-number price, the primary chip and
// border, the label line only with a label, and the print button handing over the row's code,
// name and price.
#include "fixtures.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"
#include "features/custom-barcodes/widgets/custom_barcode_card.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// Loads the card's QML in a real window and reads it back through items looked up by name, beside
// a plain check of the price rule. initTestCase() loads the fonts and the English texts once,
// before a view is built. Each view test then gets its own view from open(), which hands it over
// once the window is exposed, and drops it with the local unique_ptr when the test returns.
class TestCustomBarcodeCard : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;

    // Returns null when the QML fails to load, with the errors logged, or when the window is not
    // exposed in time, so callers check the result with QVERIFY before they use it.
    std::unique_ptr<QQuickView> open(const QVariantMap &row)
    {
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("features/custom-barcodes/widgets/CustomBarcodeCard.qml"), &errors,
                                   QVariantMap{{"row", row}, {"width", 560}});
        if (!view) {
            qWarning("%s", qPrintable(errors.join('\n')));
            return nullptr;
        }
        view->resize(600, 220);
        view->show();
        // The click and the screenshot need a window that is really on screen, so this runs the
        // event loop until then, for Qt's default of five seconds at most.
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }
    static bool shows(QQuickView &view, const QString &name)
    {
        // An item that was never created counts as not shown, so the negated checks hold whether
        // the card hides the item or doesn't build it. A hidden parent makes its children count as
        // hidden too.
        QQuickItem *i = findInWindow(view, name);
        return i && i->isVisible();
    }

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = installEnglish();
    }

    void priceText_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("digits");
        // 49.5 is exact in binary, so this is a true tie and must go up to 50, while 10.49 below
        // stays at 10.
        QTest::newRow("half rounds up") << 49.5 << "50";
        QTest::newRow("no grouping") << 1250.0 << "1250";
        QTest::newRow("large") << 1234567.4 << "1234567";
        QTest::newRow("just under a half") << 10.49 << "10";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void priceText()
    {
        QFETCH(double, price);
        QFETCH(QString, digits);
        QCOMPARE(CustomBarcodeCardRules::priceText(price), currencySymbol() + digits);
    }

    void primaryCardWithLabelPrintsItsRow()
    {
        auto view = open(QVariantMap{{"barcode", "cb-2001x"},
                                     {"label", "Shelf 3"},
                                     {"isPrimary", true},
                                     {"productName", "Butter biscuits"},
                                     {"sellingPrice", 49.5}});
        QVERIFY(view);
        QQuickItem *card = view->rootObject();
        QVERIFY(shows(*view, "barcodePrimaryChip"));
        // border is a grouped property whose value is an object of its own, so the colour takes a
        // second read on that object.
        QCOMPARE(card->property("border").value<QObject *>()->property("color").value<QColor>(), QColor("#6366F1"));
        // The code is drawn in capitals, but the signal checked below still carries "cb-2001x" as
        // the row holds it.
        QCOMPARE(findInWindow(*view, "customBarcodeCode")->property("text").toString(), QString("CB-2001X"));
        QVERIFY(shows(*view, "customBarcodeLabel"));
        QCOMPARE(findInWindow(*view, "customBarcodePrice")->property("text").toString(),
                 currencySymbol() + QString("50"));
        // The signal is named as a string because card is a plain QQuickItem pointer, which has no
        // printRequested member to point to.
        QSignalSpy printed(card, SIGNAL(printRequested(QString, QString, double)));
        QQuickItem *button = findInWindow(*view, "customBarcodePrint");
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        // Exactly one signal for one click, with the raw 49.5 and not the 50 drawn on the card.
        QCOMPARE(printed.count(), 1);
        QCOMPARE(printed.at(0).at(0).toString(), QString("cb-2001x"));
        QCOMPARE(printed.at(0).at(1).toString(), QString("Butter biscuits"));
        QCOMPARE(printed.at(0).at(2).toDouble(), 49.5);
        const QString dir = qEnvironmentVariable("TILLORA_SHOTS");
        if (!dir.isEmpty())
            view->grabWindow().save(QDir(dir).filePath("custom-barcode-card.png"));
    }

    void plainCardWithoutLabel_data()
    {
        // A QVariant column can hold both an invalid value and an empty string, and either must
        // leave the label line out.
        QTest::addColumn<QVariant>("label");
        QTest::newRow("absent") << QVariant();
        QTest::newRow("empty") << QVariant(QString());
    }
    void plainCardWithoutLabel()
    {
        QFETCH(QVariant, label);
        auto view = open(QVariantMap{{"barcode", "2000000000017"},
                                     {"label", label},
                                     {"isPrimary", false},
                                     {"productName", "Mango juice 1 L"},
                                     {"sellingPrice", 1250.0}});
        QVERIFY(view);
        QVERIFY(!shows(*view, "barcodePrimaryChip"));
        QVERIFY(!shows(*view, "customBarcodeLabel"));
        QCOMPARE(view->rootObject()->property("border").value<QObject *>()->property("color").value<QColor>(),
                 QColor("#E2E8F0"));
        QCOMPARE(findInWindow(*view, "customBarcodePrice")->property("text").toString(),
                 currencySymbol() + QString("1250"));
    }
};

// The class with Q_OBJECT sits in a .cpp file, so its moc code is included below, after the class
// is complete.
QTEST_MAIN(TestCustomBarcodeCard)
#include "test_custom_barcode_card.moc"
