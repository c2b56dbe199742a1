/*
 * Checks the shortcut table through its lookups, then through the key matcher. The same rows are
 * read four ways: as an ordered list, as a map by id, as the key text of one id, and as the rows
 * of one scope. The tests hold these views against each other and check the spelling of each key
 * text. Made-up key presses then go through matchesKeys() with texts taken from the table. The
 * slots only read the table and share no other state, so they can run in any order.
 */
#include "core/keyboard/key_matcher.h"
#include "core/utils/shortcuts.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <stdexcept>

using namespace tillora;

class TestShortcuts : public QObject {
    Q_OBJECT

private slots:
    void shortcutKeysLooksUpById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("keys");
        QTest::newRow("palette") << "palette"
                                 << "mod+k";
        QTest::newRow("help") << "help"
                              << "mod+/ | ?";
        QTest::newRow("dayClose") << "dayClose"
                                  << "mod+shift+d";
        QTest::newRow("toCart") << "toCart"
                                << "mod+arrowdown | tab";
        // The bottom row of the "lists" scope, so a table cut short at its end fails here.
        QTest::newRow("last row") << "periodNext"
                                  << "]";
    }

    void shortcutKeysLooksUpById()
    {
        QFETCH(QString, id);
        QFETCH(QString, keys);
        QCOMPARE(shortcutKeys(id), keys);
        QCOMPARE(kShortcuts().value(id).keys, keys);
    }

    void anUnknownIdIsAProgrammingError()
    {
        // "Palette" differs from a real id only in its capital, so the lookup has to be
        // case-sensitive. The null string must fail too, with nothing after the colon in the
        // message.
        for (const QString &id : {QStringLiteral("nope"), QString(), QStringLiteral("Palette")}) {
            try {
                shortcutKeys(id);
                // QFAIL records the failure and returns from the slot, so a lookup that returns
                // normally can't pass unnoticed.
                QFAIL("no error");
            } catch (const std::invalid_argument &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("unknown shortcut: ") + id);
            }
            QVERIFY(!kShortcuts().contains(id));
        }
    }

    void theTableHas64RowsInSevenScopes()
    {
        const QList<ShortcutSpec> &table = shortcutTable();
        QCOMPARE(table.size(), 64);
        // A set drops duplicates, so 64 ids from 64 rows means that no id is used twice. With a
        // repeated id the map would also hold fewer entries than the list.
        QSet<QString> ids;
        for (const ShortcutSpec &spec : table)
            ids.insert(spec.id);
        QCOMPARE(ids.size(), 64);
        QCOMPARE(kShortcuts().size(), 64);

        // The counts add up to the table size: 10 + 11 + 6 + 8 + 16 + 9 + 4 = 64. A new row needs
        // its scope's count and all the 64s raised together.
        const QList<QPair<QString, int>> scopes{{"global", 10},     {"nav", 11},    {"posSearch", 6}, {"posCart", 8},
                                                {"posActions", 16}, {"payment", 9}, {"lists", 4}};
        int total = 0;
        for (const auto &[scope, count] : scopes) {
            QCOMPARE(shortcutsIn(scope).size(), count);
            total += count;
        }
        QCOMPARE(total, 64);
    }

    void shortcutsInKeepsTableOrder()
    {
        auto ids = [](const QList<ShortcutSpec> &rows) {
            QStringList out;
            for (const ShortcutSpec &spec : rows)
                out.append(spec.id);
            return out;
        };
        QCOMPARE(ids(shortcutsIn("nav")),
                 QStringList({"navHome", "navPos", "navSales", "navCustomers", "navProducts", "navInventory",
                              "navPurchases", "navExpenses", "navReports", "navActivity", "navSettings"}));
        QCOMPARE(ids(shortcutsIn("lists")), QStringList({"rowMove", "rowOpen", "periodPrev", "periodNext"}));
        QVERIFY(shortcutsIn("nowhere").isEmpty());
        QVERIFY(shortcutsIn("").isEmpty());
    }

    // A typo in the table ("mod+sift+d", "arrowUp") would be a shortcut that never fires.
    void everyChordNamesAKeyOfTheVocabulary()
    {
        // The last alternative admits one character that is not a lower-case letter, digit or
        // space, such as "/" or "]". Longer names must be listed, which is why "arrowUp" fails.
        static const QRegularExpression named(
            QStringLiteral("^([a-z0-9]|enter|escape|arrowup|arrowdown|arrowleft|arrowright|backspace|delete|tab|home|"
                           "end|space|f([1-9]|1[0-2])|[^a-z0-9 ])$"));
        static const QSet<QString> sequenceWords{"g", "digits", "*", "enter", "h", "p", "s", "c",
                                                 "o", "i",      "u", "e",     "r", "a", "t"};
        for (const ShortcutSpec &spec : shortcutTable()) {
            const QStringList alternatives = spec.keys.split(QStringLiteral(" | "));
            for (const QString &alternative : alternatives) {
                QVERIFY2(!alternative.isEmpty() && alternative.trimmed() == alternative, qPrintable(spec.id));
                // A space inside an alternative marks keys typed one after another, so it is
                // checked word by word and not as a chord. "digits" goes the same way because it
                // names a group of keys, not one key.
                if (alternative.contains(QLatin1Char(' ')) || alternative == QLatin1String("digits")) {
                    for (const QString &word : alternative.split(QLatin1Char(' ')))
                        QVERIFY2(sequenceWords.contains(word), qPrintable(spec.id + ": " + word));
                    continue;
                }
                QStringList parts = alternative.split(QLatin1Char('+'), Qt::SkipEmptyParts);
                // "+" is both separator and key. For "mod++" the split leaves only "mod", so the
                // key is "+" and "mod" stays as modifier. For "mod+shift+d" takeLast() removes "d"
                // and leaves the two modifiers. A bare "+" splits to nothing, and the size test
                // keeps takeLast() off the empty list.
                const QString key = alternative.endsWith(QLatin1Char('+')) && parts.size() < 2 ? "+" : parts.takeLast();
                for (const QString &modifier : parts)
                    QVERIFY2(modifier == "mod" || modifier == "alt" || modifier == "shift",
                             qPrintable(spec.id + ": " + modifier));
                QVERIFY2(named.match(key).hasMatch(), qPrintable(spec.id + ": " + key));
            }
        }
    }

    void tableChordsMatchTheirKeys()
    {
        auto press = [](int key, Qt::KeyboardModifiers modifiers, const QString &text = {}) {
            return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
        };
        QVERIFY(matchesKeys(press(Qt::Key_K, Qt::ControlModifier), shortcutKeys("palette")));
        // Shift is held to type "?" on many layouts, so the "?" alternative has to match although
        // it names no shift.
        QVERIFY(matchesKeys(press(Qt::Key_Question, Qt::ShiftModifier, "?"), shortcutKeys("help")));
        QVERIFY(
            matchesKeys(press(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier), shortcutKeys("clearCart")));
        QVERIFY(matchesKeys(press(Qt::Key_Tab, Qt::NoModifier), shortcutKeys("toCart")));
        // Qt adds KeypadModifier to arrow keys on macOS, so the matcher must not count it as an
        // extra modifier.
        QVERIFY(matchesKeys(press(Qt::Key_Down, Qt::ControlModifier | Qt::KeypadModifier), shortcutKeys("toCart")));
        QVERIFY(matchesKeys(press(Qt::Key_F4, Qt::NoModifier), shortcutKeys("toSearch")));
        QVERIFY(!matchesKeys(press(Qt::Key_5, Qt::NoModifier, "5"), shortcutKeys("amount")));
    }
};

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
