/*
 * Exercises the reader and writer of stored JSON text, using Qt's own parser as a second opinion
 * in places. Well-formed compact text must survive parsing and writing byte for byte, including
 * key order and the spelling of numbers. Malformed text must be refused by the full parse and by
 * the array splitter alike, so that neither path lets through what the other rejects. The splitter
 * is then followed on to the array builder: elements are cut out as exact text with their ids, and
 * joined again into an equivalent array.
 */
#include "core/db/stored_json.h"

#include <QJsonDocument>
#include <QTest>

using namespace tillora;

class TestStoredJson : public QObject {
    Q_OBJECT

private slots:
    void valuesComeBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The keys are deliberately unsorted: a reader that went through QJsonObject would return
        // them as a, m, z.
        QTest::newRow("keys in written order")
            << QByteArray("{\"z\":1,\"a\":[true,false,null],\"m\":{\"y\":\"\",\"b\":2}}");
        // 3.0 and 1e+21 must keep their spelling, and 9007199254740993 is 2^53 + 1, which a double
        // would turn into 9007199254740992.
        QTest::newRow("numbers") << QByteArray("[0,-7,12.5,3.0,1e+21,-0.25,9007199254740993]");
        QTest::newRow("escapes") << QByteArray("[\"a\\\"b\\\\c\\nd\\te\\u0001\"]");
        QTest::newRow("non-ASCII") << QByteArray("[\"\xe0\xa7\xb3 \xc3\xa9\"]");
        QTest::newRow("beyond the BMP") << QByteArray("[\"\xf0\x9f\x98\x80\"]");
        QTest::newRow("empty containers") << QByteArray("[{},[]]");
    }

    // The comparison is of bytes, so the rows must be written without blanks between tokens, as
    // toJson() emits none.
    void valuesComeBackAsWritten()
    {
        QFETCH(QByteArray, text);
        const std::optional<OrderedJson> value = StoredJson::parse(text);
        QVERIFY(value);
        QCOMPARE(value->toJson(), text);
    }

    void readsWhatOthersWrite()
    {
        // Blanks, escaped slashes and \u escapes (a surrogate pair too) as other writers use them.
        const std::optional<OrderedJson> value =
            StoredJson::parse(" { \"k\" : [ 1 , \"\\/\\u00e9\\ud83d\\ude00\" ] , \"k\" : 2 } ");
        QVERIFY(value);
        QCOMPARE(value->toJson(), QByteArray("{\"k\":2}")); // a repeated key: first place, last value
        // The repeated key above discards the array, so its string is parsed again by itself to
        // check the decoding. The pair d83d de00 joins into U+1F600, the bytes f0 9f 98 80.
        const std::optional<OrderedJson> text = StoredJson::parse("\"\\/\\u00e9\\ud83d\\ude00\"");
        QCOMPARE(text->toJsonValue().toString(), QString::fromUtf8("/\xc3\xa9\xf0\x9f\x98\x80"));
    }

    void invalidTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("truncated") << QByteArray("[{\"id\":\"p1\"");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("garbage after") << QByteArray("[1] x");
        QTest::newRow("single quotes") << QByteArray("['a']");
        QTest::newRow("bare word") << QByteArray("[nul]");
        QTest::newRow("leading zero") << QByteArray("[01]");
        QTest::newRow("lone point") << QByteArray("[1.]");
        QTest::newRow("bare minus") << QByteArray("[-]");
        QTest::newRow("point first") << QByteArray("[.5]");
        QTest::newRow("exponent without digits") << QByteArray("[1e+]");
        QTest::newRow("control character") << QByteArray("[\"a\x01\"]");
        QTest::newRow("bad escape") << QByteArray("[\"\\x\"]");
        QTest::newRow("short unicode escape") << QByteArray("[\"\\u12\"]");
        QTest::newRow("key not a text") << QByteArray("{1:2}");
        // The brackets balance, so the depth of 300 is the sole reason to refuse this text.
        QTest::newRow("too deep") << QByteArray(300, '[') + QByteArray(300, ']');
    }

    // Apart from the empty text and {1:2}, the rows open with a bracket, so splitArray cannot
    // refuse them merely for not being arrays; it has to check the elements as well.
    void invalidTextIsRefused()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!StoredJson::parse(text));
        QVERIFY(!StoredJson::splitArray(text));
    }

    // The bytes sit inside a string value and inside a key, in the element a catalogue row
    // holds; the verdict must be Qt's own.
    void utf8IsCheckedAsQtChecksIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("two bytes") << QByteArray("\xc3\xa9") << true;
        QTest::newRow("three bytes") << QByteArray("\xe0\xa4\x95") << true;
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << true;
        QTest::newRow("last code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
        QTest::newRow("noncharacter U+FFFF") << QByteArray("\xef\xbf\xbf") << true;
        QTest::newRow("stray continuation") << QByteArray("a\x80z") << false;
        // An overlong form spends more bytes than the character needs: c0 af would decode to 2f, a
        // plain slash.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong C1") << QByteArray("\xc1\xbf") << false;
        QTest::newRow("overlong three") << QByteArray("\xe0\x80\xaf") << false;
        QTest::newRow("overlong four") << QByteArray("\xf0\x8f\xbf\xbf") << false;
        QTest::newRow("surrogate high") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("surrogate low") << QByteArray("\xed\xbf\xbf") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("lead F5") << QByteArray("\xf5\x80\x80\x80") << false;
        QTest::newRow("lead FF") << QByteArray("\xff") << false;
        // The sequence lacks its last byte. A decoder that trusted the length given by the lead
        // byte would swallow the following quote and run past the end of the string.
        QTest::newRow("cut before the quote") << QByteArray("\xe2\x82") << false;
        QTest::newRow("four cut to three") << QByteArray("\xf0\x9f\x98") << false;
        // The literal is split because a is a hex digit and would otherwise be read as part of the
        // \x escape.
        QTest::newRow("lead then ascii") << QByteArray("\xc3" "a") << false;
    }
    void utf8IsCheckedAsQtChecksIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const QList<QByteArray> texts = {"[{\"id\":\"p1\",\"name\":\"x" + bytes + "y\"}]",
                                         "[{\"id\":\"p1\",\"k" + bytes + "\":1}]", "\"" + bytes + "\""};
        for (const QByteArray &text : texts) {
            // The lone string is left to parse() alone, since splitArray accepts only arrays and a
            // QJsonDocument holds an array or an object.
            if (text.startsWith('[')) {
                QJsonParseError error{};
                QJsonDocument::fromJson(text, &error);
                // Qt's verdict is compared with the table first, so a wrong expectation in a row
                // shows up before the reader is judged.
                QCOMPARE(error.error == QJsonParseError::NoError, valid);
                QCOMPARE(bool(StoredJson::splitArray(text)), valid);
            }
            QCOMPARE(bool(StoredJson::parse(text)), valid);
        }
        if (valid) {
            const auto parsed = StoredJson::parse("\"" + bytes + "\"");
            QCOMPARE(parsed->toJsonValue().toString(), QString::fromUtf8(bytes));
        }
    }

    void arraysSplitIntoExactElements()
    {
        const QByteArray text = "[ {\"name\":\"a\",\"id\":\"p1\"} ,7,{\"id\":5},{\"\\u0069d\":\"p2\"},"
                                "{\"id\":\"p3\",\"id\":null},{\"nested\":{\"id\":\"no\"}},\"x\"]";
        const auto elements = StoredJson::splitArray(text);
        QVERIFY(elements);
        QCOMPARE(elements->size(), 7);
        QCOMPARE((*elements)[0].text, QByteArrayView("{\"name\":\"a\",\"id\":\"p1\"}"));
        QCOMPARE((*elements)[0].id, std::optional(QStringLiteral("p1")));
        QCOMPARE((*elements)[1].text, QByteArrayView("7"));
        QVERIFY(!(*elements)[1].isObject);
        // An element whose id is not a string is still kept as an object, only without an id.
        QVERIFY((*elements)[2].isObject && !(*elements)[2].id);           // a number id
        QCOMPARE((*elements)[3].id, std::optional(QStringLiteral("p2"))); // an escaped key
        QCOMPARE((*elements)[4].id, std::nullopt);                        // the last "id" counts
        QCOMPARE((*elements)[5].id, std::nullopt);                        // only top-level keys
        QVERIFY(!StoredJson::splitArray("{\"id\":\"p1\"}"));              // not an array
        // An empty array gives an engaged but empty list, distinct from the nullopt of refused
        // text.
        QCOMPARE(StoredJson::splitArray(" [ ] ")->size(), 0);

        StoredJson::ArrayBuilder builder;
        for (const StoredJson::Element &e : *elements)
            builder.add(e.text);
        const QByteArray rebuilt = builder.finish();
        QVERIFY(QJsonDocument::fromJson(rebuilt).isArray());
        // Only the blanks between elements disappear. Each element is copied as it stands, so the
        // escaped key and the repeated "id" survive.
        QCOMPARE(rebuilt, QByteArray(text).replace("[ ", "[").replace(" ,", ","));
    }
};

QTEST_GUILESS_MAIN(TestStoredJson)
#include "test_stored_json.moc"
