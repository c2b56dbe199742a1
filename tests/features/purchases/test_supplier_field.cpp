// The supplier field of the new-purchase form and the vendor combobox: which rows the picker
// lists and matches, when a typed name is offered as new, the keyboard cursor and Enter, the
// first letter of a name, what the chosen supplier's card says, the balance chip asking before
// a dirty form is left, and the combobox's suggestions.
#include "await_task.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "record_screen_rig.h"
#include "view_rig.h"

#include "core/keyboard/app_key_filter.h"
#include "core/layout/back_chain.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/widgets/text_controller.h"
#include "features/purchases/widgets/purchase_form_rules.h"
#include "features/purchases/widgets/supplier_field_state.h"

#include "core/theme/app_fonts.h"

#include <QDir>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryFile>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds a supplier with just the fields a case cares about. With the defaults it has no phone,
// owes nothing and has no purchases, which is the "Settled" and "0 purchases" case of the card.
Supplier supplier(const QString &id, const QString &name, std::optional<QString> phone = std::nullopt,
                  double outstanding = 0, qint64 purchases = 0)
{
    Supplier s;
    s.id = id;
    s.name = name;
    s.phone = std::move(phone);
    s.outstanding = outstanding;
    s.purchaseCount = purchases;
    return s;
}

// 60 suppliers "Store 00" … "Store 59", then the two the cases look for.
QList<Supplier> manySuppliers()
{
    // The order matters: "Store Zeta" is row 62, past the 50 that the picker lists, so a case can
    // show that a search still reaches it. The padding to two digits gives "Store 07" for 7.
    QList<Supplier> list;
    for (int i = 0; i < 60; ++i)
        list.append(supplier(QString("s%1").arg(i), QString("Store %1").arg(i, 2, 10, QChar('0'))));
    list.append(supplier("karim", "Karim Traders", QString("01711 223 344"), 1200, 4));
    list.append(supplier("last", "Store Zeta"));
    return list;
}

// Reduces the rows to their names, in order, so a comparison fails on a wrong order as well as on
// a wrong set.
QStringList names(const QList<SupplierPickerRow> &rows)
{
    QStringList out;
    for (const SupplierPickerRow &row : rows)
        out.append(row.name);
    return out;
}

} // namespace

// Each test function with a matching _data function runs once per row of it. The cases build their
// own models, but share the installed translator and AppKeyFilter::instance(), which outlives a
// single case.
class TestSupplierField : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;

private slots:
    void initTestCase()
    {
        // The expected captions, balances and hints are English texts, so this must run before the
        // cases. The member keeps the returned translator for as long as the test object lives.
        m_translator = installEnglish();
    }

    void matching_data()
    {
        QTest::addColumn<bool>("vendorNamesOnly");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<bool>("offersNew");
        QTest::newRow("other letter case, doubled spaces") << false << "  KARIM   traders" << QStringList{"Karim Traders"}
                                                           << false;
        // Found by its phone; the digits are no supplier's name, so they are still offered as one.
        QTest::newRow("phone digits written with spaces") << false << "223 34" << QStringList{"Karim Traders"} << true;
        // The text has to match as a whole: 61 names contain "store", yet "Rahim  Store " finds
        // none of them.
        QTest::newRow("a new name") << false << "Rahim  Store " << QStringList{} << true;
        // "store" matches 61 rows; the first 50 are kept, and "Store Zeta" (not among them)
        // still counts as known.
        QTest::newRow("beyond the first 50") << false << "store zeta" << QStringList{"Store Zeta"} << false;
        QTest::newRow("vendor names only") << true << "mart" << QStringList{"Nur Mart", "mart 2"} << true;
        // Capitals do not make a name new: "NUR mart" finds "Nur Mart" and so nothing is offered
        // to add.
        QTest::newRow("a vendor name typed again") << true << "NUR mart" << QStringList{"Nur Mart"} << false;
    }

    void matching()
    {
        QFETCH(bool, vendorNamesOnly);
        QFETCH(QString, search);
        QFETCH(QStringList, matches);
        QFETCH(bool, offersNew);
        // The vendor names in the second argument give rows just when the supplier list is empty.
        // With suppliers present they are left out, which is why no other row of the table expects
        // "Nur Mart".
        const QList<SupplierPickerRow> rows =
            supplierPickerRows(vendorNamesOnly ? QList<Supplier>{} : manySuppliers(), {"Nur Mart", "mart 2", "Old"});
        QCOMPARE(names(matchSupplierRows(rows, search)), matches);
        QCOMPARE(offersNewSupplier(rows, search), offersNew);
        // A row made from a bare vendor name has no record behind it, so it carries no balance, no
        // phone and a purchase count of 0.
        if (vendorNamesOnly)
            QVERIFY(!rows[0].owed && !rows[0].phone && rows[0].purchases == 0);
    }

    void emptySearchShowsTheFirst50()
    {
        // The vendor name "ignored" must not become a 63rd row: the 60 numbered stores and the two
        // named suppliers make 62.
        const QList<SupplierPickerRow> rows = supplierPickerRows(manySuppliers(), {"ignored"});
        QCOMPARE(rows.size(), 62);
        SupplierPickerState picker(rows, QString());
        QCOMPARE(picker.matchCount(), 50);
        // The caption counts the rows listed after the limit, 50, and not the 62 available.
        QCOMPARE(picker.caption(), QStringLiteral("SUPPLIERS · 50"));
        QVERIFY(picker.showTypeHint());
        // 50 entries for 50 matches: an empty search adds no entry for a new name.
        QCOMPARE(picker.entries().size(), 50);
    }

    // Up and Down stay within the entries, also as repeats; Enter picks the match at the
    // cursor, else the new name; with no entry nothing happens.
    void cursorAndEnter()
    {
        const QList<SupplierPickerRow> rows = supplierPickerRows({supplier("a", "Akbar Store"), supplier("b", "Amin Store")}, {});
        // The second argument is the name already in the field. It is written in small letters
        // here, and the row "Amin Store" must still be marked as the current one.
        SupplierPickerState picker(rows, "amin store");
        picker.setKeysActive(true);
        // The space at the end does not count for matching: neither name contains "a " with the
        // space, yet both are found.
        picker.setSearch("a ");
        QCOMPARE(picker.entryCount(), 3); // two matches and "a" as new
        QVERIFY(picker.entries()[1].toMap()["current"].toBool());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // The last argument marks the event as an auto-repeat, as sent while a key is held down.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(AppKeyFilter::instance().dispatch(down));
        QVERIFY(AppKeyFilter::instance().dispatch(repeat));
        // The cursor goes 0, 1, 2 and then stays at 2, the last of three entries. The key still
        // counts as handled at the end of the list, so dispatch returns true here too.
        QVERIFY(AppKeyFilter::instance().dispatch(repeat));
        // Just the press is taken; the release of the same key passes on and leaves the cursor at
        // 2.
        QVERIFY(!AppKeyFilter::instance().dispatch(release));
        QCOMPARE(picker.cursor(), 2);
        QVERIFY(AppKeyFilter::instance().dispatch(up));
        QCOMPARE(picker.cursor(), 1);
        // "a " and "a" find the same rows, but the text differs, so the cursor goes back from 1 to
        // 0.
        picker.setSearch("a");
        QCOMPARE(picker.cursor(), 0); // every change of the text
        // Without the keyboard the keys pass on.
        picker.setKeysActive(false);
        QVERIFY(!AppKeyFilter::instance().dispatch(down));
        // A step of 5 from 0 stops at entry 2, the new name after the two matches, so submitting
        // gives the typed "a" and not a supplier's name.
        picker.moveCursor(5);
        picker.submit();
        QCOMPARE(*picker.result().value(), QStringLiteral("a"));

        SupplierPickerState fresh(rows, QString());
        fresh.setSearch("  nobody   here ");
        // The new name is the single entry, so the step leaves the cursor on it. The name is
        // handed back with its spaces tidied: "  nobody   here " becomes "nobody here".
        fresh.moveCursor(1);
        fresh.submit();
        QCOMPARE(*fresh.result().value(), QStringLiteral("nobody here"));

        SupplierPickerState none({}, QString());
        QCOMPARE(none.nothingText(), QStringLiteral("No suppliers yet"));
        // With no entries there is nowhere to move, which the false return reports, and submitting
        // leaves the picker open.
        QVERIFY(!none.moveCursor(1));
        none.submit();
        QVERIFY(!none.isFinished());
        none.dismiss();
        // The outer optional holds a value and the inner one is empty: the picker has finished,
        // but without a name. An empty outer optional would not compare equal.
        QCOMPARE(none.result().value(), std::optional<std::optional<QString>>(std::optional<QString>()));

        SupplierPickerState noMatch(rows, QString());
        noMatch.setSearch("akbar store"); // known: no add-new entry
        noMatch.setSearch("zz akbar");
        QVERIFY(noMatch.offersNew());
        noMatch.setSearch("");
        // With an empty search the two suppliers are listed again, so there is no message for an
        // empty list.
        QVERIFY(noMatch.nothingText().isEmpty());
    }

    // The initial is the first character as a reader sees it, which can be several code points.
    // Taking one QChar would cut the last three rows apart: the family emoji alone takes 8 UTF-16
    // units, three pairs and two joiners.
    void initial_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("latin") << "karim" << "K";
        QTest::newRow("empty") << "  " << "?";
        QTest::newRow("vowel sign stays") << QString::fromUtf8("কাশেম") << QString::fromUtf8("কা");
        QTest::newRow("emoji family stays whole") << QString::fromUtf8("👨‍👩‍👧 shop")
                                                  << QString::fromUtf8("👨‍👩‍👧");
        // The expected text keeps E and the combining accent as two code points. QString compares
        // code units, so a composed É would fail here.
        QTest::newRow("accent stays") << QString::fromUtf8("e\u0301lan") << QString::fromUtf8("E\u0301");
    }

    void initial()
    {
        QFETCH(QString, name);
        QTEST(supplierInitial(name), "initial");
    }

    void selectedCard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<bool>("owes");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("detail");
        QTest::newRow("owed, with phone") << "  Karim   Traders " << true << true << QString::fromUtf8("Owed ৳1,200")
                                          << "01711 223 344";
        QTest::newRow("settled, no phone") << "Store Zeta" << true << false << "Settled" << "0 purchases";
        // A name without a matched supplier also reads "Settled", but its detail is empty, where a
        // matched supplier without a phone shows the purchase count.
        QTest::newRow("new name") << "Nobody" << false << false << "Settled" << "";
    }

    void selectedCard()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matched);
        TextController controller;
        SupplierFieldModel model;
        model.setController(&controller);
        QVERIFY(model.isEmpty());
        // The model reads its name from the controller, so setting the text there is enough to
        // fill the field. The name comes out with its spaces simplified, while the controller
        // keeps what was typed.
        controller.setText(typed);
        QCOMPARE(model.name(), typed.simplified());
        // The matched supplier is given from outside; the model does not look one up from the
        // name. The leading space of the first row serves here to choose which supplier to hand
        // over.
        if (matched)
            model.setMatchedSupplier(typed.startsWith(' ') ? supplier("karim", "Karim Traders", QString("01711 223 344"), 1200)
                                                           : supplier("last", "Store Zeta"));
        QCOMPARE(model.matched(), matched);
        QTEST(model.owes(), "owes");
        QTEST(model.balanceText(), "balance");
        QTEST(model.detailText(), "detail");
        model.clear();
        QVERIFY(model.isEmpty());
        // Clearing the model must empty the controller as well, since both stand for the same
        // input.
        QCOMPARE(controller.text(), QString());
    }

    // The chip leaves the form only on the user's yes while a form is dirty; at once when none is.
    void balanceChipAsksFirst()
    {
        FakeDialogs dialogs;
        RecordingNavigator navigator(QStringLiteral("/purchases/new"));
        DirtyFormScope scope;
        DirtyFormRegistry registry;
        scope.setRegistry(&registry);
        // The item's parent is the link to the form: the call below gets just this item, and the
        // registry is set on the scope above it.
        QQuickItem fieldItem(&scope);
        TextController controller("Karim Traders");
        SupplierFieldModel model;
        model.setNavigator(&navigator);
        model.setController(&controller);
        model.setMatchedSupplier(supplier("karim", "Karim Traders"));

        int form = 0;
        // The address of the local int serves as the owner's key, and the callback reports the
        // form as dirty each time it is asked.
        registry.registerOwner(&form, [] { return true; });
        model.openSupplierPage(&fieldItem);
        QTRY_COMPARE(dialogs.asked, QStringList{"form.discardTitle"});
        // The answer is handled asynchronously, so a short wait gives a wrong navigation time to
        // show before the list is checked for being empty.
        QTest::qWait(20);
        QVERIFY(navigator.visited.isEmpty()); // "form.keepEditing": the input stays
        dialogs.answer = true;
        model.openSupplierPage(&fieldItem);
        QTRY_COMPARE(navigator.visited.size(), 1);
        // The path uses the supplier's id, not the name. Just the start is compared, so the return
        // target itself is not checked here.
        QVERIFY(navigator.visited[0].startsWith("/suppliers/karim?returnTo="));

        // The recorder does not really leave the page, so the form is still registered as dirty
        // after the yes. It has to be removed before the case without a form can be tried.
        registry.unregisterOwner(&form);
        dialogs.asked.clear();
        model.openSupplierPage(&fieldItem);
        QTRY_COMPARE(navigator.visited.size(), 2);
        QVERIFY(dialogs.asked.isEmpty());
    }

    // The picker over a window: a dialog at most 512 wide from 640 px, a sheet along the
    // bottom below; the search box has the keyboard at once, Down moves the cursor and Enter
    // picks; the field shows the chosen supplier's card.
    void pickerView_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("asDialog");
        // The two widths lie on either side of the limit, so an off-by-one in the comparison fails
        // one of the rows.
        QTest::newRow("639: sheet") << 639 << false;
        QTest::newRow("640: dialog") << 640 << true;
    }

    void pickerView()
    {
        QFETCH(int, width);
        QFETCH(bool, asDialog);
        loadShippedFonts();
        QTemporaryFile page(QDir::temp().filePath("supplier-field-XXXXXX.qml"));
        QVERIFY(page.open());
        page.write("import QtQuick\nimport Tillora\nRectangle { color: \"#F1F5F9\"\n"
                   "  property alias field: field\n"
                   "  SupplierField { id: field; x: 16; y: 16; width: parent.width - 32 } }\n");
        // Closing writes the buffered text to disk before the engine reads it. The file itself
        // stays until the QTemporaryFile is destroyed.
        page.close();
        QQuickView view;
        view.engine()->addImportPath(qmlImportDir());
        // The root item follows the window's size, so the field's width binding and the picker see
        // the width under test.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl::fromLocalFile(page.fileName()));
        QVERIFY2(view.rootObject(), qPrintable(view.errors().isEmpty() ? QString() : view.errors()[0].toString()));
        view.resize(width, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        TextController controller;
        QObject *field = view.rootObject()->property("field").value<QObject *>();
        field->setProperty("controller", QVariant::fromValue(&controller));
        const QList<Supplier> suppliers{supplier("s1", "Karim Traders", QString("01711 223 344"), 1200, 4),
                                        supplier("s2", "Rahman Wholesale")};
        field->setProperty("suppliers", gadgetList(suppliers));

        QQuickItem *trigger = findInWindow(view, "supplierTrigger");
        QVERIFY(trigger && trigger->isVisible());
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, trigger->mapToScene(QPointF(40, 20)).toPoint());
        QObject *popup = nullptr;
        // The popup is looked up again on each try, because it may not exist right after the
        // click. Once this passes, the pointer is set and the popup reports itself open.
        QTRY_VERIFY((popup = view.findChild<QObject *>("supplierPicker")) && popup->property("opened").toBool());
        QCOMPARE(popup->property("asDialog").toBool(), asDialog);
        const QRectF box(popup->property("x").toReal(), popup->property("y").toReal(), popup->property("width").toReal(),
                         popup->property("height").toReal());
        QCOMPARE(box.width(), asDialog ? 512.0 : width);
        // QRectF::bottom() is y plus height, so a sheet that touches the lower edge of the 800 px
        // window gives exactly 800.
        if (!asDialog)
            QCOMPARE(box.bottom(), 800.0);
        QTRY_VERIFY(findInWindow(view, "supplierSearch")->hasActiveFocus());
        // Pictures are saved just when the variable names a directory; a normal run skips the
        // extra wait.
        if (const QString dir = qEnvironmentVariable("TILLORA_SHOTS"); !dir.isEmpty()) {
            QTest::qWait(400);
            view.grabWindow().save(QDir(dir).filePath(QStringLiteral("supplier-picker-%1.png").arg(width)));
        }
        for (const QChar c : QStringLiteral("r"))
            QTest::keyClick(&view, c.toLatin1()); // a window takes keys one at a time
        QTest::keyClick(&view, Qt::Key_Down);
        auto *state = popup->property("state").value<SupplierPickerState *>();
        QCOMPARE(state->search(), QStringLiteral("r"));
        // Both names contain an "r", so Down moves from "Karim Traders" at 0 to "Rahman Wholesale"
        // at 1, the row that Return then picks.
        QCOMPARE(state->cursor(), 1);
        QTest::keyClick(&view, Qt::Key_Return);
        QTRY_COMPARE(controller.text(), QStringLiteral("Rahman Wholesale"));
        QTRY_VERIFY(findInWindow(view, "supplierCard")->isVisible());
        QCOMPARE(findInWindow(view, "supplierName")->property("text").toString(), QStringLiteral("Rahman Wholesale"));
        // The tag shows although the name is in the supplier list: picking writes the name into
        // the controller, and the test sets no matched supplier.
        QVERIFY(findInWindow(view, "supplierNewTag")->isVisible()); // nothing matched it for the field
    }

    void vendorSuggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"Karim Traders", "Nur Mart", " Rahim"};
        QTest::newRow("empty: all") << "" << all;
        QTest::newRow("any case") << "MAR" << QStringList{"Nur Mart"};
        // Trimming the text would turn " r" into "r", which all three names contain. With the
        // space kept, just " Rahim" fits.
        QTest::newRow("leading space is kept") << " r" << QStringList{" Rahim"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void vendorSuggestions()
    {
        QFETCH(QString, text);
        // This list must stay the same as the one in the data function, in the same order, or the
        // row for the empty text fails.
        QTEST(filterVendorSuggestions({"Karim Traders", "Nur Mart", " Rahim"}, text), "shown");
    }
};

QTEST_MAIN(TestSupplierField)
#include "test_supplier_field.moc"
