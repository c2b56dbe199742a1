/*
 * Checks that the first user-visible character of a text is returned upper-cased and whole, even
 * when it spans several code points. Empty text gives empty text, and nothing is trimmed
 * beforehand.
 */
#include "core/utils/first_grapheme.h"

#include <QTest>

using namespace tillora;

class TestFirstGrapheme : public QObject {
    Q_OBJECT

private slots:
    void letters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letter");
        QTest::newRow("latin, upper-cased") << "rahim"
                                            << "R";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("a leading blank is kept") << " rahim"
                                                 << " ";
        QTest::newRow("combining accent stays on") << QString::fromUtf8("e\u0301lan") << QString::fromUtf8("E\u0301");
        // The vowel sign is a code point of its own but belongs to the consonant; cutting after
        // one QChar would lose it. Bengali has no case, so upper-casing changes nothing.
        QTest::newRow("Bengali consonant with its vowel sign")
            << QString::fromUtf8("\u0995\u09BE \u09B2\u09BE\u09AE") << QString::fromUtf8("\u0995\u09BE");
        // Two regional indicators (four UTF-16 units) are one flag.
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1E7\U0001F1E9 shop") << QString::fromUtf8("\U0001F1E7\U0001F1E9");
    }

    void letters()
    {
        QFETCH(QString, text);
        QFETCH(QString, letter);
        QCOMPARE(upperFirstGrapheme(text), letter);
    }
};

QTEST_GUILESS_MAIN(TestFirstGrapheme)
#include "test_first_grapheme.moc"
