/*
 * Checks the bytes that OrderedJson writes and, where the exact form does not matter, what Qt's
 * own parser reads back from them. The cases cover key order, escaping, independent copies and
 * numbers JSON cannot express. OrderedJson keeps keys in insertion order, while QJsonObject sorts
 * them, so order can only be checked on the text.
 */
#include "domain/json_reader.h"
#include "domain/json_writer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tillora;

class TestJsonWriter : public QObject {
    Q_OBJECT

private slots:
    void keysKeepTheirOrder()
    {
        OrderedJson payload = OrderedJson::object({
            {QStringLiteral("storeId"), QStringLiteral("st-1")},
            {QStringLiteral("items"), OrderedJson::array({OrderedJson::object({{QStringLiteral("qty"), 1.5}})})},
            {QStringLiteral("total"), 420.0},
            {QStringLiteral("note"), std::optional<QString>()},
            {QStringLiteral("at"), *DateTime::parseIso(QStringLiteral("2024-03-01T10:00:00Z"))},
        });
        // A new key goes to the end.
        payload.insert(QStringLiteral("offlineSyncId"), QStringLiteral("u-1"));
        payload.insert(QStringLiteral("storeId"), QStringLiteral("st-2")); // replaced in place
        // Whole doubles keep their ".0", and an empty optional is written as null, not left out.
        QCOMPARE(payload.toJson(), QByteArray("{\"storeId\":\"st-2\",\"items\":[{\"qty\":1.5}],\"total\":420.0,"
                                              "\"note\":null,\"at\":\"2024-03-01T10:00:00.000Z\","
                                              "\"offlineSyncId\":\"u-1\"}"));
        // Qt reads the same values back.
        const QJsonObject back = QJsonDocument::fromJson(payload.toJson()).object();
        QCOMPARE(back.value(QStringLiteral("total")).toDouble(), 420.0);
        QVERIFY(back.value(QStringLiteral("note")).isNull());
    }

    void textsAreEscaped()
    {
        // Mixes a quote, a backslash, control characters, a non-Latin letter and a character that
        // takes two UTF-16 units.
        const QString tricky = QStringLiteral("a\"b\\c\nd\te\x01 \u09F3 ") + QString::fromUtf8("\xf0\x9f\x98\x80");
        const QByteArray text = OrderedJson::object({{QStringLiteral("k"), tricky}}).toJson();
        QCOMPARE(QJsonDocument::fromJson(text).object().value(QStringLiteral("k")).toString(), tricky);
    }

    // Inserting into the copy must leave the source with its single key.
    void copiesDoNotShareChanges()
    {
        OrderedJson a = OrderedJson::object({{QStringLiteral("x"), 1}});
        OrderedJson b = a;
        b.insert(QStringLiteral("y"), 2);
        QCOMPARE(a.keys(), QStringList{QStringLiteral("x")});
        QCOMPARE(b.keys(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    }

    // JSON has no way to write infinity.
    void nonFiniteNumbersBecomeNull() { QCOMPARE(OrderedJson(qInf()).toJson(), QByteArray("null")); }
};

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "test_json_writer.moc"
