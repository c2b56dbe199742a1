// The receive-payment sheet in a window: a centred dialog when wide, a bottom sheet when narrow,
// the picker over the demo shop, and nothing closing it while a payment runs (Escape and a tap
// outside are held; the answer then closes it with true). With TILLORA_SHOTS set to a folder,
// pictures of both forms are saved there.
#include "api_fixture.h"
#include "await_task.h"
#include "customer_json.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "record_screen_rig.h"
#include "view_rig.h"

#include "core/keyboard/modal_tracker.h"
#include "core/network/http_client.h"
#include "core/services/translations.h"
#include "core/utils/app_audio.h"
#include "features/customers/widgets/receive_payment_state.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryFile>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestReceivePaymentSheet : public DemoShopScreenTest {
    Q_OBJECT

    QTemporaryFile m_page;
    RecordingAudioPlayer m_audio;

    QObject *sheet() const { return m_view->findChild<QObject *>(QStringLiteral("receivePaymentSheet")); }
    ReceivePaymentState *state() const
    {
        QObject *s = sheet();
        return s ? s->property("state").value<ReceivePaymentState *>() : nullptr;
    }
    QRectF sheetRect() const
    {
        QObject *s = sheet();
        return QRectF(s->property("x").toReal(), s->property("y").toReal(), s->property("width").toReal(),
                      s->property("height").toReal());
    }
    void showWindow(int width, int height) { QVERIFY(showAt(*m_view, QSize(width, height))); }

private slots:
    void initTestCase()
    {
        loadFontsAndEnglish();
        AppAudio::setPlayer(&m_audio);
        QVERIFY(m_page.open());
        m_page.write("import QtQuick\nRectangle { color: \"#F1F5F9\" }\n");
        m_page.close();
    }

    void cleanupTestCase() { AppAudio::setPlayer(nullptr); }

    void init()
    {
        // No demo shop here: each case sets the answers it reads.
        QVERIFY(serveDemoShop(false));
        ApiFixture::signInAs("OWNER");
        QStringList errors;
        m_view = openView(QUrl::fromLocalFile(m_page.fileName()), &errors);
        QVERIFY2(m_view, qPrintable(firstError(errors)));
        catchToasts();
        m_audio.played.clear();
    }

    void cleanup() { closeDemoShop(); }

    // Wide: a centred box at most 380 wide; the picker lists the largest dues first, and a
    // pick shows the payment step for that customer.
    void wideDialogWithThePicker()
    {
        seedDemoShop(backend());
        showWindow(1280, 800);
        QCoro::Task<std::optional<bool>> shown = showReceivePaymentSheet(m_view->rootObject(), std::nullopt);
        QTRY_VERIFY(state() && !state()->pickerLoading());
        QCOMPARE(ModalTracker::instance().openCount(), 1);
        QCOMPARE(state()->rows().value(0).name, QStringLiteral("Rahim Traders"));
        const QRectF box = sheetRect();
        QCOMPARE(box.width(), 380.0);
        QCOMPARE(box.center().x(), 640.0);
        QVERIFY(box.top() >= 16 && box.bottom() <= 800 - 16);
        shoot(QStringLiteral("receive-payment-wide-picker.png"));

        state()->selectRow(0);
        state()->fillFullDue();
        QVERIFY(state()->canConfirm());
        shoot(QStringLiteral("receive-payment-wide.png"));

        // Enter records the full due: a sound, a toast, the sheet answers true.
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QCOMPARE(awaitTask(std::move(shown)), std::optional<bool>(true));
        QCOMPARE(m_audio.played.size(), 1);
        QTRY_VERIFY(!sheet());
        QCOMPARE(ModalTracker::instance().openCount(), 0);
    }

    // Narrow: a bottom sheet across the window. While the payment runs, Escape and a tap
    // outside leave it open; the answer closes it with true.
    void narrowSheetHeldWhileBusy()
    {
        backend().on("POST", "/customers/c-1/payments", FakeResponse::json(201, QJsonObject{}).after(400));
        showWindow(400, 800);
        const Customer customer = Customer::fromJson(customerJson("c-1", "Rahim Traders", 1250));
        QCoro::Task<std::optional<bool>> shown = showReceivePaymentSheet(m_view->rootObject(), customer);
        QTRY_VERIFY(sheet() && sheet()->property("opened").toBool());
        const QRectF box = sheetRect();
        QCOMPARE(box.width(), 400.0);
        QCOMPARE(box.bottom(), 800.0);
        for (const char *key : {"5", "0", "0"})
            state()->handleNumpad(QString::fromLatin1(key));
        shoot(QStringLiteral("receive-payment-narrow.png"));

        state()->confirm();
        QVERIFY(state()->busy());
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
        QTest::qWait(100);
        QVERIFY(sheet() && sheet()->property("visible").toBool());
        QCOMPARE(awaitTask(std::move(shown)), std::optional<bool>(true));
        QCOMPARE(backend().count("POST", "/customers/c-1/payments"), 1);
    }

    // Closed without paying: no result.
    void closedWithoutPaying()
    {
        backend().on("GET", "/customers", FakeResponse::json(QJsonArray{customerJson("c-1", "Rahim", 10)}));
        showWindow(800, 600);
        QCoro::Task<std::optional<bool>> shown = showReceivePaymentSheet(m_view->rootObject(), std::nullopt);
        QTRY_VERIFY(state() && !state()->pickerLoading());
        // In the picker Escape goes on to the popup, which closes.
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QCOMPARE(awaitTask(std::move(shown)), std::optional<bool>());
    }
};

QTEST_MAIN(TestReceivePaymentSheet)
#include "test_receive_payment_sheet.moc"
