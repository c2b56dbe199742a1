// The support pages as a person uses them, offscreen over the demo desk: the list at the widths
// where its header changes, the composer from the empty state with photos picked and uploaded,
// and a ticket's thread with its day separators, grouped replies, a reply sent with
// Control+Enter and closing.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "demo_support.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "list_screen_rig.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/app_snack_bar.h"
#include "features/support/data/support_api_service.h"
#include "features/support/providers/support_provider.h"
#include "features/support/screens/support_screen_state.h"
#include "features/support/screens/support_ticket_screen_state.h"
#include "platform/file_dialog_image_picker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <ctime>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

class FilePicker final : public ImagePicker {
public:
    QCoro::Task<std::optional<QList<QUrl>>> pickImages(int, int, int) override
    {
        std::optional<QList<QUrl>> answer = files;
        co_return answer;
    }
    QList<QUrl> files;
};

} // namespace

class TestSupportViews : public ScreenTest {
    Q_OBJECT

    ApiFixture m_server;
    FakeBackend *m_backend = nullptr;
    std::shared_ptr<FilePicker> m_picker = std::make_shared<FilePicker>();
    QTemporaryDir m_dir;

    // A picture asked for and not saved fails the test.
    void shoot(const QString &name) { QVERIFY(saveShot(*m_view, name)); }
    QUrl photoFile(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 90));
        const QString path = m_dir.filePath(name);
        image.save(path, "JPEG");
        return QUrl::fromLocalFile(path);
    }

private slots:
    void initTestCase()
    {
        // A till's clock runs in its shop's zone, and the thread's day labels read the device's
        // day: the demo shop is in Dhaka, so the test's device is too (on a UTC machine the labels
        // were a day off for the six hours after the shop's midnight).
        qputenv("TZ", "Asia/Dhaka");
        tzset();
        loadFontsAndEnglish();
        setImagePickerFactory([this](QObject *) -> std::shared_ptr<ImagePicker> { return m_picker; });
    }

    void cleanupTestCase() { setImagePickerFactory(nullptr); }

    void init()
    {
        QVERIFY(m_server.start());
        seedDemoSupport(m_server.backend());
        m_backend = &m_server.backend();
        // The pages use the shared client.
        ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
        ApiClient::initialize([] {});
        ApiClient::setSessionToken(DemoShop::token());
        resetSupportAttachmentsEnabledForTests();
        AppSnackBar::instance().dismiss();
    }

    void cleanup()
    {
        m_view.reset();
        QTest::qWait(50);
        m_server.stop();
    }

    void theListAtItsWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<bool>("described");
        QTest::newRow("639") << 639 << false << false;
        QTest::newRow("640") << 640 << true << false;
        QTest::newRow("767") << 767 << true << false;
        QTest::newRow("768") << 768 << true << true;
    }
    void theListAtItsWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, labelled);
        QFETCH(bool, described);
        QVERIFY(openPage("features/support/screens/SupportScreen.qml", width));
        QTRY_VERIFY(shown("supportTicket_tk-2"));
        QCOMPARE(shown("supportNewTicket"), labelled);
        QCOMPARE(shown("supportNewTicketIcon"), !labelled);
        QCOMPARE(shown("supportDesc"), described);
        QVERIFY(shown("supportUnread_tk-2"));
        QVERIFY(!shown("supportUnread_tk-1"));
        QCOMPARE(item("supportCount_tk-2")->property("text").toString(),
                 text("support.messageCount").replace("{{count}}", "3"));
        shoot(QStringLiteral("support-list-%1.png").arg(width));
    }

    // From the empty list: Bug, a topic (its template enables Send), a pick of two photos and a
    // text file, then Send creates the ticket with both photos.
    void composeFromTheEmptyState()
    {
        m_backend->on("GET", "/support", FakeResponse::json(QJsonArray()));
        QVERIFY(openPage("features/support/screens/SupportScreen.qml", 1280));
        QTRY_VERIFY(shown("supportEmpty"));
        shoot("support-empty-1280.png");
        click("supportEmptyNewTicket");
        QTRY_VERIFY(shown("newTicketCategory_BUG"));
        QTest::qWait(400); // the sheet's entrance
        shoot("support-sheet-step1.png");
        click("newTicketCategory_BUG");
        QTRY_VERIFY(shown("newTicketTopic_bug.printer"));
        QTest::qWait(100);
        click("newTicketTopic_bug.printer");
        QTRY_VERIFY(shown("newTicketSend"));
        QVERIFY(item("newTicketSend")->isEnabled());
        QCOMPARE(item("newTicketMessage")->property("text").toString(), text("support.template.bugPrinter"));
        QTRY_VERIFY(shown("supportAddPhoto"));
        QVERIFY(shown("supportPhotoHint"));
        QFile notes(m_dir.filePath("notes.jpg"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        m_picker->files = {photoFile("a.jpg", 640, 480), QUrl::fromLocalFile(notes.fileName()),
                           photoFile("b.jpg", 480, 640)};
        QTest::qWait(300); // the picker's row is laid out on the next frame
        shoot("support-sheet-template.png");
        click("supportAddPhoto");
        QTRY_COMPARE(AppSnackBar::instance().text(), text("support.photoUnsupported"));
        QTRY_VERIFY(shown("supportThumbnail_1"));
        QVERIFY(shown("supportAddPhoto"));
        shoot("support-sheet-message.png");
        click("supportRemovePhoto_1");
        QTRY_VERIFY(!shown("supportThumbnail_1"));
        QTest::qWait(300);
        click("newTicketSend");
        QTRY_COMPARE(m_backend->count("POST", "/support"), 1);
        const QJsonObject body = m_backend->requestsTo("POST", "/support").first().json().toObject();
        QCOMPARE(body.value("topicId").toString(), QStringLiteral("bug.printer"));
        QCOMPARE(body.value("attachmentIds").toArray().size(), 1);
        QCOMPARE(body.value("context").toObject().value("route").toString(), QStringLiteral("/support"));
        QTRY_COMPARE(AppSnackBar::instance().text(), text("support.sent"));
        // The list is read again after the creation (this one stays empty: its answer is scripted).
        QTRY_COMPARE(m_backend->count("GET", "/support"), 2);
    }

    // Yesterday's question and today's two grouped replies (one avatar, one label); a reply
    // typed and sent with Control+Enter shows pending, then in the thread; closing asks first.
    void aTicketsThread()
    {
        QVERIFY(openPage("features/support/screens/SupportTicketScreen.qml", 1280, {{"ticketId", "tk-2"}}));
        QTRY_VERIFY(shown("supportReplyBar"));
        auto *state = pageState<SupportTicketScreenState>();
        QVERIFY(state);
        QTRY_VERIFY(state->pickerShown());
        // Newest first: 0 is today's second reply, 1 the first, 2 yesterday's question.
        QTRY_VERIFY(shown("supportDay_2"));
        QVERIFY(shown("supportDay_1"));
        QVERIFY(!shown("supportDay_0"));
        QVERIFY(shown("supportAvatar_1"));
        QVERIFY(!shown("supportAvatar_0"));
        QVERIFY(!shown("supportAuthor_0"));
        QCOMPARE(state->entries().at(2).toMap().value("dayLabel").toString(), text("support.yesterday"));
        QCOMPARE(state->entries().at(1).toMap().value("dayLabel").toString(), text("support.today"));
        QTRY_VERIFY(shown("attachmentTile_0"));
        shoot("support-thread-1280.png");

        // The bar settles once the photo picker has its place: tap the field where it stays.
        qreal lastY = -1;
        QTRY_VERIFY([&] {
            const qreal y = item("supportReplyField")->mapToScene(QPointF(0, 0)).y();
            const bool settled = qFuzzyCompare(y + 1, lastY + 1);
            lastY = y;
            return settled;
        }());
        click("supportReplyField");
        type(QStringLiteral("It works now"));
        QCOMPARE(state->replyText(), QStringLiteral("It works now"));
        QTest::keyClick(m_view.get(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(m_backend->count("POST", "/support/:id/messages"), 1);
        QTRY_COMPARE(AppSnackBar::instance().text(), text("support.replySent"));
        QCOMPARE(item("supportReplyField")->property("text").toString(), QString());
        QTRY_COMPARE(state->entries().first().toMap().value("body").toString(), QStringLiteral("It works now"));

        state->setConfirm([](QObject *, ConfirmationDialogState::Options) -> QCoro::Task<bool> { co_return true; });
        click("supportTicketClose");
        QTRY_VERIFY(shown("supportClosedNotice"));
        QVERIFY(!shown("supportReplyBar"));
        QVERIFY(!shown("supportTicketClose"));
        shoot("support-thread-closed.png");
    }

    // A picked photo is taller than the send button: the reply bar grows to hold it (it used to
    // keep its one-line height, the thumbnail hanging out below the window's edge).
    void aPickedPhotoStaysInsideTheReplyBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 400;
    }

    void aPickedPhotoStaysInsideTheReplyBar()
    {
        QFETCH(int, width);
        QVERIFY(openPage("features/support/screens/SupportTicketScreen.qml", width, {{"ticketId", "tk-2"}}));
        QTRY_VERIFY(shown("supportReplyBar"));
        auto *state = pageState<SupportTicketScreenState>();
        QVERIFY(state);
        QTRY_VERIFY(state->pickerShown());
        const qreal barHeightBefore = item("supportReplyBar")->height();
        state->attachments()->set({SupportAttachment::fromJson(QJsonObject{
            {"id", "p1"}, {"url", photoFile("p1.jpg", 64, 64).toString()}, {"contentType", "image/jpeg"}, {"byteSize", 5}})});
        QTRY_VERIFY(shown("supportThumbnail_0"));
        const auto bottomOf = [](QQuickItem *i) { return i->mapToScene(QPointF(0, i->height())).y(); };
        QTRY_VERIFY2(bottomOf(item("supportThumbnail_0")) <= bottomOf(item("supportReplyBar")) - 10,
                     qPrintable(QStringLiteral("thumbnail ends at %1, the bar at %2")
                                    .arg(bottomOf(item("supportThumbnail_0")))
                                    .arg(bottomOf(item("supportReplyBar")))));
        QVERIFY(item("supportReplyBar")->height() > barHeightBefore);
        QVERIFY(bottomOf(item("supportReplyBar")) <= m_view->height() + 0.5);
        shoot(QStringLiteral("support-reply-photo-%1.png").arg(width));
    }

    void thePhotoViewer()
    {
        QVERIFY(openPage("features/support/screens/SupportTicketScreen.qml", 400, {{"ticketId", "tk-2"}}));
        QTRY_VERIFY(shown("attachmentTile_0"));
        shoot("support-thread-400.png");
        click("attachmentTile_0");
        QTRY_VERIFY(shown("supportViewerImage"));
        QTRY_COMPARE(item("supportViewerImage")->property("failed").toBool(), false);
        shoot("support-viewer-400.png");
        click("supportViewerClose");
        QTRY_VERIFY(!shown("supportViewerImage"));
    }
};

QTEST_MAIN(TestSupportViews)
#include "test_support_views.moc"
