// List rows of the pages in a right-to-left layout: every text of a row's column starts at the column's start
// edge (the right), whatever script it is written in. A Latin name, a receipt number or a time would otherwise
// follow its own direction and stand at the far end of its column; a note's rule stands at the start too.
#include "fixtures.h"

#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "domain/sale.h"

#include <QColor>
#include <QCoreApplication>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Maps to scene coordinates, so that items with different parents can be compared directly.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The receipt number is Latin text, and the amounts agree with each other: 300 less a discount of
// 0 gives 300.
Sale latinSale()
{
    return Sale::fromJson(QJsonObject{{"id", "s1"},
                                      {"receiptNumber", "R-1001"},
                                      {"subtotal", 300},
                                      {"discount", 0},
                                      {"total", 300},
                                      {"paymentMethod", "CASH"},
                                      {"status", "COMPLETED"},
                                      {"createdAt", "2025-03-05T15:07:00.000Z"}});
}

} // namespace

// Each row loads one card, mirrors it from outside and then reads the alignment its texts really
// use, so a card passes only if its own QML handles mirroring.
class TestRightToLeftRows : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;

private slots:
    // Runs once before all rows, so every card is loaded with the shipped fonts and the Arabic
    // texts already in place.
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = std::make_unique<JsonTranslator>();
        m_translator->loadLanguage(QStringLiteral("ar"), Translations::kDefaultDirectory);
        // Installing does not hand over ownership, so the translator is kept in a member that
        // outlives the single tests.
        QCoreApplication::installTranslator(m_translator.get());
    }

    void textsStartAtTheStartEdge_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QVariantMap>("properties");
        // Object names of the texts to check. Where a rule is named as well, the note must come
        // last in this list, because the test takes the last entry as the text beside the rule.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("rule"); // a note's rule, beside the note's start; empty: none

        // Shared by the expense and purchase rows. The values are Latin on purpose: Arabic text
        // would stand at the right by its own direction and prove nothing.
        const QVariantMap entry{{"title", "Rent"},
                                {"meta", QStringList{"12 Mar", "Cash", "Rina"}},
                                {"notes", "Paid for March"},
                                {"amount", "Tk 500"},
                                {"status", "RECEIVED"}};
        QTest::newRow("supplier")
            << "features/purchases/screens/SupplierRow.qml"
            << QVariantMap{{"name", "Karim Traders"}, {"phone", "+8801711000001"}, {"meta", "3 purchases"},
                           {"owed", true}, {"owedText", "Tk 1,200"}, {"wide", true}}
            << QStringList{"supplierRowName", "supplierRowPhone", "supplierRowMeta"} << "";
        QTest::newRow("expense") << "features/expenses/screens/ExpenseCard.qml"
                                 << QVariantMap{{"info", entry}, {"wide", true}, {"rowIndex", 0}}
                                 << QStringList{"expenseCardTitle", "expenseCardMeta", "expenseCardNotes"}
                                 << "expenseCardNotesRule";
        QTest::newRow("purchase") << "features/purchases/screens/PurchaseCard.qml"
                                  << QVariantMap{{"info", entry}, {"wide", true}, {"rowIndex", 0}}
                                  << QStringList{"purchaseCardMeta", "purchaseCardNotes"} << "purchaseCardNotesRule";
        // The card takes its whole look as one map. A colour given as a plain number is opaque
        // even though its top byte is zero, since that QColor constructor ignores the alpha part.
        const QVariantMap feedFace{{"title", "Bath soap"}, {"time", "9:20 AM"}, {"user", "Rina"}, {"label", "Stock"},
                                   {"value", "+3"}, {"link", "Open"}, {"chips", QVariantList{}},
                                   {"badgeIcon", 0xE129}, {"monoTitle", false}, {"struck", false}, {"voided", false},
                                   {"valueOpacity", 1.0}, {"background", QColor(Qt::transparent)},
                                   {"border", QColor(Qt::transparent)}, {"badgeColor", QColor(0x2563EB)},
                                   {"dotColor", QColor(0x2563EB)}, {"valueColor", QColor(0x0F172A)},
                                   {"linkColor", QColor(0x2563EB)}};
        QTest::newRow("activity card") << "features/activity/widgets/FeedCardShell.qml"
                                       << QVariantMap{{"face", feedFace}}
                                       << QStringList{"feedCardTitle", "feedCardTime", "feedCardUser"} << "";
        // The card expects the sale object itself, so it is wrapped in a variant rather than
        // passed as a map of fields.
        QTest::newRow("sale") << "features/sales/widgets/SaleCard.qml"
                              << QVariantMap{{"sale", QVariant::fromValue(latinSale())}}
                              << QStringList{"saleCardReceipt", "saleCardTime", "saleCardMethod"} << "";
    }

    void textsStartAtTheStartEdge()
    {
        QFETCH(QString, view);
        QFETCH(QVariantMap, properties);
        QFETCH(QStringList, texts);
        QFETCH(QString, rule);
        QStringList errors;
        std::unique_ptr<QQuickView> window = loadModuleView(view, &errors, properties);
        // On failure the collected QML errors are printed, since a missing window alone would not
        // tell which property or import was wrong.
        QVERIFY2(window, qPrintable(errors.join('\n')));
        QQuickItem *root = window->rootObject();
        // Without inheritance only the root item would be mirrored and the texts below it would
        // keep their left-to-right layout. The name is an attached property, so it can be resolved
        // only with the context of the root, which knows the imports.
        QQmlProperty(root, "LayoutMirroring.childrenInherit", qmlContext(root)).write(true);
        QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).write(true));
        window->resize(720, 240);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (const QString &name : texts) {
            QQuickItem *text = findItem(root, name);
            // Checked before the alignment, because a hidden text could report the right value
            // while the user sees nothing.
            QVERIFY2(text && text->isVisible(), qPrintable(name));
            // The effective value is read because mirroring leaves horizontalAlignment itself
            // unchanged. A text with an explicit left alignment turns to the right here; one with
            // no alignment set follows its own script, so a Latin name would stay left and fail.
            QTRY_COMPARE(text->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        }
        if (!rule.isEmpty()) {
            QQuickItem *line = findItem(root, rule);
            QQuickItem *note = findItem(root, texts.last());
            QVERIFY(line && note);
            // In this layout the start is on the right, so the rule must begin where the note ends
            // or beyond: with a note reaching from 40 to 600, the rule's left edge has to be at
            // 600 or more.
            QVERIFY(sceneRect(line).left() >= sceneRect(note).right());
        }
    }
};

QTEST_MAIN(TestRightToLeftRows)
#include "test_right_to_left_rows.moc"
