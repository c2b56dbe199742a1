/*
 * Checks how support tickets, messages, attachments and ticket details are read from JSON,
 * covering both accepted shapes and the exact text of each refusal. Two well-formed samples at the
 * top are the base, and rows change or drop a key so that one thing differs from a readable
 * record. Table-driven tests take their rows from the matching _data method, which QTest runs
 * first. Accepted input is compared field by field, while refused input goes through one shared
 * runner that picks the reader by record name and compares the failure message.
 */
#include "domain/support_ticket.h"

#include "record_testing.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The count is text and the unread flag is a number on purpose: ticketRowReads expects them as 3
// and true, so the sample also covers the lenient conversions.
const QByteArray kTicket = R"({"id":"t1","topicId":"printing","category":"HARDWARE","subject":"Printer is silent",
  "status":"IN_PROGRESS","storeName":"Main","lastMessageAt":"2024-03-02T08:00:00Z","createdAt":"2024-03-01T10:00:00Z",
  "messageCount":"3","hasUnreadReply":1})";

// The byte size is text, the width a number and the height null, so one attachment covers a
// converted, a plain and an absent measure.
const QByteArray kMessage = R"({"id":"m1","authorKind":"SUPPORT","body":"Please restart it.",
  "createdAt":"2024-03-01T11:00:00Z","attachments":[{"id":"a1","url":"files/a1.png","contentType":"image/png",
  "byteSize":"2048","width":640,"height":null}]})";

// Builds a ticket detail whose "messages" value is the given JSON text; empty text leaves the key
// out.
QJsonObject detailWith(const QByteArray &messages)
{
    QJsonObject json = jsonObject(R"({"id":"t1","topicId":"printing","category":"HARDWARE","subject":"Printer",
      "status":"RESOLVED","createdAt":"2024-03-01T10:00:00Z"})");
    // The text is wrapped in an array and taken out again because a bare value such as null or
    // "none" can't be relied on as a top-level document. For null, [null] is parsed and element 0
    // is the JSON null.
    if (!messages.isEmpty())
        json.insert(QStringLiteral("messages"), QJsonDocument::fromJson("[" + messages + "]").array().at(0));
    return json;
}

} // namespace

class TestSupportTicketRecords : public QObject {
    Q_OBJECT

private slots:
    void statusFromWire_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<TicketStatus::Value>("value");
        QTest::addColumn<QString>("labelKey");
        QTest::newRow("open") << "OPEN" << TicketStatus::Value::Open << "support.status.OPEN";
        QTest::newRow("in progress") << "IN_PROGRESS" << TicketStatus::Value::InProgress
                                     << "support.status.IN_PROGRESS";
        QTest::newRow("waiting") << "WAITING_ON_CUSTOMER" << TicketStatus::Value::WaitingOnCustomer
                                 << "support.status.WAITING_ON_CUSTOMER";
        QTest::newRow("resolved") << "RESOLVED" << TicketStatus::Value::Resolved << "support.status.RESOLVED";
        QTest::newRow("closed") << "CLOSED" << TicketStatus::Value::Closed << "support.status.CLOSED";
        // Matching is case-sensitive, and a value that isn't recognised falls back to Open instead
        // of failing. The rows below expect the same for an unknown word and for empty text.
        QTest::newRow("lower case") << "in_progress" << TicketStatus::Value::Open << "support.status.OPEN";
        QTest::newRow("unknown") << "ESCALATED" << TicketStatus::Value::Open << "support.status.OPEN";
        QTest::newRow("empty") << "" << TicketStatus::Value::Open << "support.status.OPEN";
    }

    void statusFromWire()
    {
        QFETCH(QString, wire);
        const TicketStatus status = TicketStatus::fromWire(wire);
        QTEST(status.value(), "value");
        QTEST(status.labelKey(), "labelKey");
        // The label is built from the status's own wire text, not from the input: "ESCALATED"
        // becomes Open, so both sides read support.status.OPEN.
        QCOMPARE(status.labelKey(), QStringLiteral("support.status.") + status.wire());
        // Writing a status and reading it back must give an equal one, also for a status that came
        // from the fallback.
        QCOMPARE(TicketStatus::fromWire(status.wire()), status);
    }

    void ticketRowReads()
    {
        const SupportTicket t = SupportTicket::fromJson(jsonObject(kTicket));
        QCOMPARE(t.subject, QStringLiteral("Printer is silent"));
        QCOMPARE(t.status.value(), TicketStatus::Value::InProgress);
        QCOMPARE(t.messageCount, 3);
        QVERIFY(t.hasUnreadReply);
        // Null is accepted for these two keys and reads as 0 and false, unlike text that isn't a
        // number, which rejectsBadInput expects to fail.
        const SupportTicket quiet =
            SupportTicket::fromJson(patched(kTicket, R"({"messageCount":null,"hasUnreadReply":null})"));
        QCOMPARE(quiet.messageCount, 0);
        QVERIFY(!quiet.hasUnreadReply);
    }

    void messageAndAttachmentRead()
    {
        const SupportMessage m = SupportMessage::fromJson(jsonObject(kMessage));
        QVERIFY(m.isFromSupport());
        QCOMPARE(m.createdAt.toIsoString(), QStringLiteral("2024-03-01T11:00:00.000Z"));
        QCOMPARE(m.attachments.size(), 1);
        const SupportAttachment &a = m.attachments[0];
        QCOMPARE(a.byteSize, 2048);
        // Measures are optional: 640 is held as a value, while the null height stays unset instead
        // of becoming 0.
        QCOMPARE(a.width, std::optional<qint64>(640));
        QVERIFY(!a.height);
        QVERIFY(!a.bytes);
        // withBytes leaves the attachment it is called on as it was and returns another with the
        // bytes set and the other data, here the url, carried over.
        const SupportAttachment picked = a.withBytes("PNG...");
        QCOMPARE(picked.bytes, std::optional<QByteArray>("PNG..."));
        QCOMPARE(picked.url, a.url);

        // A date without a time is accepted as createdAt, and a missing "attachments" key gives an
        // empty list.
        const SupportMessage plain = SupportMessage::fromJson(
            jsonObject(R"({"id":"m2","authorKind":"USER","body":"ok","createdAt":"2024-03-01"})"));
        QVERIFY(!plain.isFromSupport());
        QVERIFY(plain.attachments.isEmpty());
    }

    void detailThread_data()
    {
        QTest::addColumn<QByteArray>("messages"); // JSON of "messages"; empty = key absent
        QTest::addColumn<int>("count");
        QTest::newRow("absent") << QByteArray() << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
        // A "messages" value that isn't an array counts as no messages. This differs from
        // "attachments", where an object is refused.
        QTest::newRow("object") << QByteArray("{}") << 0;
        QTest::newRow("text") << QByteArray(R"("none")") << 0;
        QTest::newRow("empty") << QByteArray("[]") << 0;
        // Of the five elements only the first is an object, so one message remains; the nested
        // empty array is skipped like the number, the null and the text.
        QTest::newRow("skips non-objects") << QByteArray("[" + kMessage + ",3,null,\"x\",[]]") << 1;
        // The same message twice gives two entries, so equal ids are not merged.
        QTest::newRow("in order") << QByteArray("[" + kMessage + "," + kMessage + "]") << 2;
    }

    void detailThread()
    {
        QFETCH(QByteArray, messages);
        const SupportTicketDetail d = SupportTicketDetail::fromJson(detailWith(messages));
        QTEST(int(d.messages.size()), "count");
        // The ticket's own fields must still read when the messages value is unusable.
        QCOMPARE(d.status.value(), TicketStatus::Value::Resolved);
        QCOMPARE(d.subject, QStringLiteral("Printer"));
    }

    void rejectsBadInput_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("message");
        // Removes one required key at a time from the good ticket, giving seven rows whose names
        // carry the key.
        for (const char *key : {"id", "topicId", "category", "subject", "status", "lastMessageAt", "createdAt"}) {
            QJsonObject json = jsonObject(kTicket);
            json.remove(QLatin1String(key));
            // Keys ending in "At" are timestamps and are reported as wanting ISO-8601: "createdAt"
            // does, "category" wants String.
            const QString wanted = QLatin1String(key).endsWith(QLatin1String("At")) ? "ISO-8601" : "String";
            QTest::addRow("ticket missing %s", key)
                << "ticket" << json << QStringLiteral("missing \"%1\" (want %2)").arg(key, wanted);
        }
        // The question mark in the wanted type marks a value that may be absent, while a number in
        // its place is still refused.
        QTest::newRow("ticket storeName number")
            << "ticket" << patched(kTicket, R"({"storeName":1})") << "\"storeName\" is int, want String?";
        QTest::newRow("ticket count text")
            << "ticket" << patched(kTicket, R"({"messageCount":"few"})") << "\"messageCount\" is String, want integer";
        QTest::newRow("ticket status number")
            << "ticket" << patched(kTicket, R"({"status":2})") << "\"status\" is int, want String";
        // lastMessageAt is missing here too, but the message names createdAt: a detail reads
        // without the former, as detailWith also relies on.
        QTest::newRow("detail missing createdAt") << "detail"
                                                  << patched("{}", R"({"id":"t","topicId":"x","category":"c",
            "subject":"s","status":"OPEN"})") << "missing \"createdAt\" (want ISO-8601)";
        // Non-objects in the list are skipped, but an object that lacks a required key fails the
        // whole detail.
        QTest::newRow("detail message without body")
            << "detail" << detailWith(R"([{"id":"m1","authorKind":"USER","createdAt":"2024-03-01"}])")
            << "missing \"body\" (want String)";
        // The failure comes from two levels down and arrives with the innermost key as its text,
        // without a path to it.
        QTest::newRow("detail bad attachment")
            << "detail"
            << detailWith(
                   R"([{"id":"m1","authorKind":"USER","body":"b","createdAt":"2024-03-01","attachments":[{"id":"a"}]}])")
            << "missing \"url\" (want String)";
        QTest::newRow("message attachments object") << "message" << patched(kMessage, R"({"attachments":{}})")
                                                    << "\"attachments\" is Map, want array of objects";
        QTest::newRow("message created odd") << "message" << patched(kMessage, R"({"createdAt":"just now"})")
                                             << "\"createdAt\" is String, want ISO-8601";
        QTest::newRow("attachment missing type")
            << "attachment" << jsonObject(R"({"id":"a","url":"u"})") << "missing \"contentType\" (want String)";
        QTest::newRow("attachment width text")
            << "attachment" << jsonObject(R"({"id":"a","url":"u","contentType":"image/png","width":"wide"})")
            << "\"width\" is String, want integer";
    }

    void rejectsBadInput()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, json);
        QFETCH(QString, message);
        // Only the failure text is kept; the records read are dropped. A record name other than
        // the first three is read as an attachment.
        const QString failure = failureOf([&] {
            if (record == QLatin1String("ticket"))
                SupportTicket::fromJson(json);
            else if (record == QLatin1String("detail"))
                SupportTicketDetail::fromJson(json);
            else if (record == QLatin1String("message"))
                SupportMessage::fromJson(json);
            else
                SupportAttachment::fromJson(json);
        });
        QCOMPARE(failure, message);
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestSupportTicketRecords)
#include "test_support_ticket_records.moc"
