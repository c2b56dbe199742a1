/*
 * Drives JsonReader, DateTime and Paginated through tables of small JSON fixtures and compares
 * what they return with plain text. In the main table each row names a read, the JSON of one
 * value, an optional fallback and the expected text. withValue() wraps that value in an object
 * under the key "k", and run() picks the read by name and turns its result or its exception into a
 * string. Successes and failures can therefore share one table and one comparison. The later slots
 * check number and value formatting, microsecond times and whole pages directly.
 */
#include "domain/json_reader.h"
#include "domain/paginated.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tillora;

namespace {

// The object {"k": <value>}, or {} when value is empty.
QJsonObject withValue(const QByteArray &value)
{
    // An empty value cannot be spliced into the text, since {"k":} is not JSON, so it is used to
    // mean that the key is absent.
    if (value.isEmpty())
        return {};
    // A value that does not parse yields a null document, whose object() is empty. It would then
    // look like a missing key, which is why reads() checks for "k" before it compares.
    return QJsonDocument::fromJson("{\"k\":" + value + "}").object();
}

// The quotes keep a present but empty text, shown as '', apart from an absent one, shown as none.
QString show(const std::optional<QString> &v) { return v ? QStringLiteral("'") + *v + QLatin1Char('\'') : QStringLiteral("none"); }

// Runs one read by name and shows its result (or the exception's message) as text.
QString run(const QString &op, const JsonReader &r, const QVariant &fallback)
{
    const QString k = QStringLiteral("k");
    try {
        // An invalid fallback selects the overload without a default, so one row format covers
        // both the required and the defaulted form of a read.
        if (op == QLatin1String("integer"))
            return QString::number(fallback.isValid() ? r.integer(k, fallback.toLongLong()) : r.integer(k));
        // Seventeen significant digits are enough to tell any two doubles apart, and the 'g'
        // format drops trailing zeros, so 19.50 shows as 19.5.
        if (op == QLatin1String("dbl"))
            return QString::number(fallback.isValid() ? r.dbl(k, fallback.toDouble()) : r.dbl(k), 'g', 17);
        if (op == QLatin1String("str"))
            return QLatin1Char('\'') + (fallback.isValid() ? r.str(k, fallback.toString()) : r.str(k)) + QLatin1Char('\'');
        // text() is called without a fallback here, so a value in that column would have no effect
        // on a "text" row.
        if (op == QLatin1String("text"))
            return QLatin1Char('\'') + r.text(k) + QLatin1Char('\'');
        if (op == QLatin1String("flag"))
            return (fallback.isValid() ? r.flag(k, fallback.toBool()) : r.flag(k)) ? QStringLiteral("true")
                                                                                    : QStringLiteral("false");
        if (op == QLatin1String("date"))
            return r.date(k).toIsoString();
        if (op == QLatin1String("strOrNull"))
            return show(r.strOrNull(k));
        if (op == QLatin1String("textOrNull"))
            return show(r.textOrNull(k));
        if (op == QLatin1String("dblOrNull")) {
            const auto v = r.dblOrNull(k);
            return v ? QString::number(*v) : QStringLiteral("none");
        }
        // Only presence is reported; the contents of the object are not compared.
        if (op == QLatin1String("objOrNull"))
            return r.objOrNull(k) ? QStringLiteral("object") : QStringLiteral("none");
        if (op == QLatin1String("objects"))
            return QStringLiteral("%1 objects").arg(r.objects(k).size());
        if (op == QLatin1String("stringsOrNull")) {
            const auto v = r.stringsOrNull(k);
            return v ? v->join(QLatin1Char(',')) : QStringLiteral("none");
        }
    } catch (const MalformedResponseException &e) {
        // The prefix keeps a failure from being mistaken for a text result. Exceptions of other
        // types are not caught here and reach the test framework.
        return QStringLiteral("throws ") + e.message();
    }
    // A misspelt op in a row ends here, and the row fails because no row expects this text.
    return QStringLiteral("unknown op");
}

} // namespace

class TestJsonReader : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before reads() and then runs reads() once for each row. The values of a
    // row must follow the column order and types: a bare literal is stored as QString, so the JSON
    // column needs an explicit QByteArray.
    void reads_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QByteArray>("value"); // JSON text; empty = key absent
        QTest::addColumn<QVariant>("fallback");
        QTest::addColumn<QString>("expected");
        // A default-built QVariant is invalid, which run() takes as "no fallback given".
        const QVariant none;

        QTest::newRow("integer int") << "integer" << QByteArray("7") << none << "7";
        QTest::newRow("integer double") << "integer" << QByteArray("7.9") << none << "7";
        // The fraction is cut towards zero: -3.5 gives -3, where rounding down would give -4.
        QTest::newRow("integer negative") << "integer" << QByteArray("-3.5") << none << "-3";
        QTest::newRow("integer text fraction") << "integer" << QByteArray("\"12.7\"") << none << "12";
        QTest::newRow("integer text blanks") << "integer" << QByteArray("\" 12 \"") << none << "12";
        QTest::newRow("integer text exponent") << "integer" << QByteArray("\"1e3\"") << none << "1000";
        // Text is read as a double first. 9007199254740993 is 2^53 + 1, which a double cannot
        // hold, so the result is the neighbour 9007199254740992.
        QTest::newRow("integer text beyond double") << "integer" << QByteArray("\"9007199254740993\"") << none
                                                    << "9007199254740992";
        QTest::newRow("integer text word") << "integer" << QByteArray("\"abc\"") << none
                                           << "throws \"k\" is String, want integer";
        // 1e400 is past the largest double, so the text is refused as if it were not a number.
        QTest::newRow("integer text overflow") << "integer" << QByteArray("\"1e400\"") << none
                                               << "throws \"k\" is String, want integer";
        // 1e300 is a valid double but does not fit a 64-bit integer, so it has to be refused
        // before the conversion.
        QTest::newRow("integer beyond 64 bits") << "integer" << QByteArray("1e300") << none
                                                << "throws \"k\" is double, want integer";
        // A fallback replaces a missing or null value only. A value of the wrong type throws even
        // when a fallback is given.
        QTest::newRow("integer bool with fallback") << "integer" << QByteArray("true") << QVariant(0)
                                                    << "throws \"k\" is bool, want integer";
        QTest::newRow("integer missing fallback") << "integer" << QByteArray() << QVariant(0) << "0";
        // An explicit null counts as missing, so the fallback 4 is used.
        QTest::newRow("integer null fallback") << "integer" << QByteArray("null") << QVariant(4) << "4";
        QTest::newRow("integer missing") << "integer" << QByteArray() << none << "throws missing \"k\" (want integer)";

        QTest::newRow("dbl text") << "dbl" << QByteArray("\"19.50\"") << none << "19.5";
        QTest::newRow("dbl int") << "dbl" << QByteArray("3") << none << "3";
        // Empty text is not read as zero.
        QTest::newRow("dbl empty text") << "dbl" << QByteArray("\"\"") << none << "throws \"k\" is String, want number";
        QTest::newRow("dbl array") << "dbl" << QByteArray("[1]") << none << "throws \"k\" is List, want number";
        QTest::newRow("dbl missing") << "dbl" << QByteArray() << none << "throws missing \"k\" (want number)";

        // A QVariant holding a null QString is still valid, so this row does pass a fallback, and
        // the result is the empty text.
        QTest::newRow("str null fallback") << "str" << QByteArray("null") << QVariant(QString()) << "''";
        QTest::newRow("str number with fallback") << "str" << QByteArray("123") << QVariant(QString())
                                                  << "throws \"k\" is int, want String";
        QTest::newRow("str missing") << "str" << QByteArray() << none << "throws missing \"k\" (want String)";

        QTest::newRow("text int") << "text" << QByteArray("123") << none << "'123'";
        QTest::newRow("text double") << "text" << QByteArray("1.5") << none << "'1.5'";
        // A missing key gives the text 0 here, while str() throws and textOrNull() gives none for
        // the same input.
        QTest::newRow("text missing") << "text" << QByteArray() << none << "'0'";
        QTest::newRow("text object") << "text" << QByteArray("{}") << none
                                     << "throws \"k\" is Map, want String or number";
        // 9876543210 does not fit 32 bits, and its digits must come out whole, with no exponent or
        // decimal part.
        QTest::newRow("textOrNull big int") << "textOrNull" << QByteArray("9876543210") << none << "'9876543210'";
        QTest::newRow("textOrNull array") << "textOrNull" << QByteArray("[]") << none
                                          << "throws \"k\" is List, want String or number";
        QTest::newRow("textOrNull missing") << "textOrNull" << QByteArray() << none << "none";

        QTest::newRow("flag 1") << "flag" << QByteArray("1") << none << "true";
        // The number is a plain 1.5 once parsed. Messages call it double because of its fraction,
        // while 2 is called int.
        QTest::newRow("flag 1.5") << "flag" << QByteArray("1.5e0") << none << "throws \"k\" is double, want bool";
        QTest::newRow("flag 0") << "flag" << QByteArray("0") << none << "false";
        QTest::newRow("flag text true") << "flag" << QByteArray("\"true\"") << none << "true";
        // The match is case-sensitive, so only the lower-case spelling passes.
        QTest::newRow("flag text TRUE") << "flag" << QByteArray("\"TRUE\"") << none << "throws \"k\" is String, want bool";
        // The number 1 is a valid flag but the text "1" is not.
        QTest::newRow("flag text 1") << "flag" << QByteArray("\"1\"") << none << "throws \"k\" is String, want bool";
        QTest::newRow("flag 2") << "flag" << QByteArray("2") << none << "throws \"k\" is int, want bool";
        QTest::newRow("flag missing fallback") << "flag" << QByteArray() << QVariant(true) << "true";

        // A day without a time means midnight UTC, not midnight in the local zone of the machine.
        QTest::newRow("date day") << "date" << QByteArray("\"2024-03-01\"") << none << "2024-03-01T00:00:00.000Z";
        // Offsets are converted to UTC: 10:00 at +06:00 is 04:00.
        QTest::newRow("date offset") << "date" << QByteArray("\"2024-03-01T10:00:00+06:00\"") << none
                                     << "2024-03-01T04:00:00.000Z";
        // A time without a zone is taken as UTC, and a blank may stand in place of the T.
        QTest::newRow("date blank no zone") << "date" << QByteArray("\"2024-03-01 10:00:00\"") << none
                                            << "2024-03-01T10:00:00.000Z";
        // The form without separators is accepted too. A negative offset is added on the way to
        // UTC: 10:00 plus 1:30 is 11:30.
        QTest::newRow("date basic form") << "date" << QByteArray("\"20240301T1000-0130\"") << none
                                         << "2024-03-01T11:30:00.000Z";
        // Digits past the sixth are cut, not rounded: .1234567 becomes .123456, where rounding
        // would give .123457.
        QTest::newRow("date comma fraction, blank z") << "date" << QByteArray("\"2024-03-01T10:00:00,1234567 z\"")
                                                      << none << "2024-03-01T10:00:00.123456Z";
        QTest::newRow("date six-digit year") << "date" << QByteArray("\"+002024-03-01T10:00Z\"") << none
                                             << "2024-03-01T10:00:00.000Z";
        // Half past midnight at +01 is 23:30 UTC on the day before, and 2024 is a leap year, so
        // that day is 29 February.
        QTest::newRow("date hours offset") << "date" << QByteArray("\"2024-03-01T00:30+01\"") << none
                                           << "2024-02-29T23:30:00.000Z";
        QTest::newRow("date word") << "date" << QByteArray("\"yesterday\"") << none
                                   << "throws \"k\" is String, want ISO-8601";
        // Out-of-range parts are refused and not carried over into the next year or day.
        QTest::newRow("date month 13") << "date" << QByteArray("\"2024-13-01\"") << none
                                       << "throws \"k\" is String, want ISO-8601";
        QTest::newRow("date hour 25") << "date" << QByteArray("\"2024-03-01T25:00\"") << none
                                      << "throws \"k\" is String, want ISO-8601";
        // A bare number is not taken as seconds since the epoch.
        QTest::newRow("date number") << "date" << QByteArray("1709287200") << none
                                     << "throws \"k\" is int, want ISO-8601";

        // The question mark in the wanted type marks a read that allows null; a value of another
        // type still throws.
        QTest::newRow("strOrNull number") << "strOrNull" << QByteArray("5") << none << "throws \"k\" is int, want String?";
        QTest::newRow("dblOrNull null") << "dblOrNull" << QByteArray("null") << none << "none";
        QTest::newRow("objOrNull array") << "objOrNull" << QByteArray("[]") << none << "throws \"k\" is List, want object";
        // A missing list and an empty list give the same result here, unlike with the OrNull
        // reads.
        QTest::newRow("objects missing") << "objects" << QByteArray() << none << "0 objects";
        QTest::newRow("objects empty") << "objects" << QByteArray("[]") << none << "0 objects";
        // One wrong element rejects the whole array. The message names the key and the type List,
        // not the element at fault.
        QTest::newRow("objects mixed") << "objects" << QByteArray("[{},5]") << none
                                       << "throws \"k\" is List, want array of objects";
        QTest::newRow("strings mixed") << "stringsOrNull" << QByteArray("[\"OWNER\",1]") << none
                                       << "throws \"k\" is List, want array of strings";
        QTest::newRow("strings") << "stringsOrNull" << QByteArray("[\"OWNER\",\"ADMIN\"]") << none << "OWNER,ADMIN";
    }

    void reads()
    {
        QFETCH(QString, op);
        QFETCH(QByteArray, value);
        QFETCH(QVariant, fallback);
        QFETCH(QString, expected);
        const QJsonObject object = withValue(value);
        // Stops a typing error in a fixture from passing as a missing key.
        QVERIFY2(value.isEmpty() || object.contains(QStringLiteral("k")), "bad fixture JSON");
        QCOMPARE(run(op, JsonReader(object), fallback), expected);
    }

    // what() puts the exception's type name before the text, while message(), used by run(),
    // leaves it out.
    void theExceptionNamesItself()
    {
        try {
            JsonReader(QJsonObject()).str(QStringLiteral("id"));
            QFAIL("no exception");
        } catch (const std::exception &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("MalformedResponseException: missing \"id\" (want String)"));
        }
    }

    // Expected forms are the shortest digits that read back as the same double, with ".0" added to
    // whole numbers that are written without an exponent.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fraction") << 1.5 << "1.5";
        QTest::newRow("whole") << 123.0 << "123.0";
        // The exponent form starts at 1e21; the next row shows 1e20 still written out in full.
        QTest::newRow("large") << 1e21 << "1e+21";
        QTest::newRow("below exponent") << 1e20 << "100000000000000000000.0";
        QTest::newRow("small") << 0.000001 << "0.000001";
        // On the small side 0.000001 stays plain, and the exponent form is used for this smaller
        // value.
        QTest::newRow("tiny") << 1.5e-7 << "1.5e-7";
        // The sum is not exactly the double nearest to 0.3, so all seventeen digits are needed.
        QTest::newRow("noise") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("negative") << -42.25 << "-42.25";
        QTest::newRow("zero") << 0.0 << "0.0";
    }

    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(JsonReader::numberText(value), expected);
    }

    // Texts come out bare, without quotes or escapes, while arrays and objects come out as compact
    // JSON.
    void valueText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray("\"Acme \\\"Ltd\\\"\"") << "Acme \"Ltd\"";
        QTest::newRow("integer") << QByteArray("42") << "42";
        QTest::newRow("fraction") << QByteArray("1.5") << "1.5";
        QTest::newRow("true") << QByteArray("true") << "true";
        QTest::newRow("false") << QByteArray("false") << "false";
        QTest::newRow("null") << QByteArray("null") << "null";
        // QJsonObject::value() gives Undefined for an absent key, and that has to read the same as
        // null.
        QTest::newRow("missing") << QByteArray() << "null";
        QTest::newRow("array") << QByteArray("[1, \"a\"]") << "[1,\"a\"]";
        QTest::newRow("object") << QByteArray("{\"a\": 2}") << "{\"a\":2}";
    }

    void valueText()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QCOMPARE(JsonReader::valueText(withValue(value).value(QStringLiteral("k"))), expected);
    }

    void timesKeepMicrosecondsThroughARoundTrip()
    {
        const auto t = DateTime::parseIso(QStringLiteral("2024-03-01T10:00:00.123456Z"));
        // parseIso() returns an optional, so it has to be checked before the dereferences below.
        QVERIFY(t);
        QCOMPARE(t->toIsoString(), QStringLiteral("2024-03-01T10:00:00.123456Z"));
        QCOMPARE(DateTime::parseIso(t->toIsoString()), t);
        // The two times differ by one microsecond, so a comparison that stopped at milliseconds
        // would find them equal.
        QVERIFY(*DateTime::parseIso(QStringLiteral("2024-03-01T10:00:00.123457Z")) > *t);
        // A fallback is returned as given.
        const DateTime fallback = DateTime::fromMSecsSinceEpoch(1234, 5);
        QCOMPARE(JsonReader(QJsonObject()).date(QStringLiteral("k"), fallback), fallback);
    }

    void pages()
    {
        // The total arrives as text and is still read as 3. The keys totalPages and meta are
        // absent, which gives 0 and none.
        const QJsonObject json = QJsonDocument::fromJson("{\"data\":[],\"total\":\"3\"}").object();
        // The callback turns one element of "data" into the item type; with an empty list there is
        // nothing for it to convert.
        const auto page = Paginated<QString>::fromJson(json, [](const QJsonObject &o) {
            return JsonReader(o).str(QStringLiteral("id"));
        });
        QVERIFY(page.data.isEmpty());
        QCOMPARE(page.total, 3);
        QCOMPARE(page.totalPages, 0);
        QVERIFY(!page.meta);

        // Both rows are well formed here, while "page" holds text that is not a number.
        const QJsonObject rows = QJsonDocument::fromJson(
            "{\"data\":[{\"id\":\"a\"},{\"id\":\"b\"}],\"page\":\"x\"}").object();
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, Paginated<QString>::fromJson(rows, [](const QJsonObject &o) {
            return JsonReader(o).str(QStringLiteral("id"));
        }));
        // The second id is a number, so str() throws inside the callback. The exception must reach
        // the caller, and the row must not be skipped.
        const QJsonObject badRow = QJsonDocument::fromJson("{\"data\":[{\"id\":\"a\"},{\"id\":1}]}").object();
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, Paginated<QString>::fromJson(badRow, [](const QJsonObject &o) {
            return JsonReader(o).str(QStringLiteral("id"));
        }));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestJsonReader)
#include "test_json_reader.moc"
