#include "core/utils/purchase_undo.h"
#include "core/utils/shop_time.h"

#include "fixtures.h"

#include <QTest>
#include <QTimeZone>

using namespace tillora;

class TestPurchaseUndo : public QObject {
    Q_OBJECT

private slots:
    void undoWindow_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("undoable");
        // The shop's now is 2025-03-07 14:00 on its own clock.
        QTest::newRow("recorded today at 10:00") << "2025-03-07T10:00:00.000Z" << true;
        QTest::newRow("recorded today, zone-less") << "2025-03-07T10:00:00" << true;
        QTest::newRow("first moment of today") << "2025-03-07T00:00:00.000Z" << true;
        QTest::newRow("last moment of yesterday") << "2025-03-06T23:59:59.999Z" << false;
        QTest::newRow("yesterday") << "2025-03-06T10:00:00.000Z" << false;
        // An explicit offset is an instant, read on the shop's clock (Asia/Dhaka, UTC+6): 20:00 UTC
        // on the 6th is 02:00 on the 7th there, the same shop day.
        QTest::newRow("offset: 02:00 shop time") << "2025-03-07T02:00:00+06:00" << true;
        QTest::newRow("offset: shop midnight, UTC day before") << "2025-03-06T18:00:00+00:00" << true;
        QTest::newRow("offset: 23:59 the shop's day before") << "2025-03-06T17:59:59+00:00" << false;
        QTest::newRow("offset west of UTC") << "2025-03-06T23:00:00-01:00" << true;
        QTest::newRow("offset east of the shop") << "2025-03-07T00:30:00+08:00" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unparsable") << "today" << false;
    }

    void undoWindow()
    {
        QFETCH(QString, createdAt);
        QFETCH(bool, undoable);
        const DateTime shopNow = *DateTime::fromUtcFields(2025, 3, 7, 14, 0);
        QCOMPARE(canUndoPayment(createdAt, shopNow, QStringLiteral("Asia/Dhaka")), undoable);
    }

    void judgedAgainstTheShopsNow()
    {
        // 20:30 UTC on the 6th is already the 7th in Dhaka.
        testing::ManualClock clock(QDateTime(QDate(2025, 3, 6), QTime(20, 30), QTimeZone::utc()));
        const DateTime shopNow = localNow(QStringLiteral("Asia/Dhaka"));
        const QString zone = QStringLiteral("Asia/Dhaka");
        QVERIFY(canUndoPayment(QStringLiteral("2025-03-07T01:00:00.000Z"), shopNow, zone));
        QVERIFY(!canUndoPayment(QStringLiteral("2025-03-06T20:00:00.000Z"), shopNow, zone));
        // A payment made at 00:30 shop time, sent as an instant, is undoable all that shop day.
        QVERIFY(canUndoPayment(QStringLiteral("2025-03-06T18:30:00.000+00:00"), shopNow, zone));
    }
};

QTEST_GUILESS_MAIN(TestPurchaseUndo)
#include "test_purchase_undo.moc"
