// The photo row of a support message against the fake back-end: a pick with an unusable file,
// the limit of three, removal during an upload, leaving the screen during an upload, upload
// failures; the gallery tile's box; the message fields' cap; and the support picture's
// refusal of addresses that are not http(s), its fetch without the session's headers and its
// fallback for a broken picture.
#include "api_fixture.h"
#include "await_task.h"
#include "fake_backend.h"
#include "view_rig.h"

#include "core/network/http_client.h"
#include "core/services/translations.h"
#include "core/widgets/app_snack_bar.h"
#include "features/support/widgets/support_attachment_picker.h"
#include "features/support/widgets/support_picture.h"
#include "features/support/widgets/support_view_rules.h"
#include "platform/image_picker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Encodes a single-colour picture in memory, so the tests work with real image bytes of a known
// size. Callers rely on the size: 64 by 48 is later compared with what SupportPicture decoded.
QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so without the fill the encoded bytes
    // could differ from run to run.
    image.fill(QColor(200, 80, 40));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a QBuffer has no file suffix from which the writer could derive
    // it.
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return buffer.data();
}

// Answers a pick from `files` without opening a dialog. Nothing in the coroutine suspends, so the
// pick is over as soon as it is called and only the uploads take time. Tests share it with the
// picker state through a shared_ptr, so they can change the answer between two picks and read
// `asked` afterwards.
class FakePicker final : public ImagePicker {
public:
    QCoro::Task<std::optional<QList<QUrl>>> pickImages(int maxCount, int maxWidth, int maxHeight) override
    {
        // Noted before the failure branch, so a pick that throws is counted as well.
        asked.append(maxCount);
        Q_UNUSED(maxWidth)
        Q_UNUSED(maxHeight)
        if (fail)
            throw std::runtime_error("the picker broke");
        // A copy is returned, so `files` keeps its value and answers the next pick too until a
        // test changes it.
        std::optional<QList<QUrl>> answer = files;
        co_return answer;
    }
    // std::nullopt, the initial value, plays a cancelled pick; a list is a finished one.
    std::optional<QList<QUrl>> files;
    // The throw happens inside a coroutine, so it does not leave the call itself: the task keeps
    // the exception and rethrows it where it is awaited.
    bool fail = false;
    // One entry per pick with the number of photos asked for: {3, 1} means two picks, an empty
    // list means the picker was not opened at all.
    QList<int> asked;
};

// Stands for a photo that is already uploaded, so a list can be filled without running an upload.
// Only the id varies, and the checks on the list and on discards compare ids.
SupportAttachment attachment(const QString &id)
{
    return SupportAttachment::fromJson(
        QJsonObject{{"id", id}, {"url", "http://127.0.0.1/x"}, {"contentType", "image/jpeg"}, {"byteSize", 10}});
}

// Looks a key up the way the expected messages are worded, so a changed translation does not break
// the tests. Qt returns the key itself when no translator knows it, hence installEnglish() has to
// run first.
QString text(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

} // namespace

// Each test builds its own fake picker, list, view and picker state around a server that init()
// starts anew. The list and the view are declared before the state that gets pointers to them, so
// they are destroyed after it; keep that order in new tests.
class TestSupportPicker : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // Lives as long as the test object, so the picked files stay readable while uploads run, and
    // removes them at the end.
    QTemporaryDir m_dir;
    std::unique_ptr<JsonTranslator> m_translator;
    // Numbers the uploads served by serveUploads(); init() sets it back, so the first one of each
    // test is "up-1".
    int m_uploads = 0;

    FakeBackend &backend() { return m_server.backend(); }
    // Writes a file for the fake picker to hand over. The QFile closes when the function returns,
    // which flushes the bytes before anyone reads the url. A name used by an earlier test is
    // overwritten, as WriteOnly truncates.
    QUrl file(const QString &name, const QByteArray &bytes)
    {
        QFile out(m_dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return QUrl::fromLocalFile(out.fileName());
    }
    // Uploads answer "up-1", "up-2", … after delayMs.
    void serveUploads(int delayMs)
    {
        // The id is given when the request is handled, before the delay, so the numbers follow the
        // order in which photos were sent. Type and size are echoed from the request, so the
        // stored photo describes what was really posted.
        backend().on("POST", "/support/attachments", [this, delayMs](const RecordedRequest &request) {
            const QString id = QStringLiteral("up-%1").arg(++m_uploads);
            FakeResponse response = FakeResponse::json(
                201, QJsonObject{{"id", id}, {"url", backend().baseUrl() + "/f/" + id},
                                 {"contentType", QString::fromLatin1(request.header("content-type"))},
                                 {"byteSize", request.body.size()}});
            // The delay keeps an upload in flight long enough for a test to remove a photo or
            // destroy the picker meanwhile.
            response.delayMs = delayMs;
            return response;
        });
    }
    // Joins the ids of all discard requests in order of arrival. It cannot tell one request with
    // two ids from two requests with one each; the back-end's count() is needed for that.
    QStringList discarded() const
    {
        QStringList ids;
        for (const RecordedRequest &r : m_server.backend().requestsTo("POST", "/support/attachments/discard"))
            for (const QJsonValue &id : r.json().toObject().value("ids").toArray())
                ids.append(id.toString());
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
    }

    // Runs before each test. If the server does not start, QVERIFY leaves init() and Qt Test skips
    // the test function.
    void init()
    {
        QVERIFY(m_server.start());
        ApiFixture::signInAs("OWNER");
        backend().on("POST", "/support/attachments/discard", FakeResponse::json(QJsonObject()));
        m_uploads = 0;
        // The snack bar is one instance for the whole process, so a message left by an earlier
        // test would otherwise meet the next test's checks.
        AppSnackBar::instance().dismiss();
    }

    // Qt Test calls this after a failed test too, so the next init() can start the server again.
    void cleanup() { m_server.stop(); }

    // Three files of which one is text: "unsupported" is said, two spinner tiles show while the
    // two photos upload one after another, then two thumbnails carrying their picked bytes.
    void aPickWithAnUnusableFileUploadsTheUsableOnes()
    {
        serveUploads(150);
        auto platform = std::make_shared<FakePicker>();
        const QByteArray first = jpeg(400, 300);
        // The text file is named .jpg on purpose of the check: its refusal has to come from the
        // content, not from the suffix.
        platform->files = QList<QUrl>{file("a.jpg", first), file("notes.jpg", "just some text"),
                                      file("b.jpg", jpeg(300, 400))};
        SupportAttachmentList list;
        QObject view;
        SupportAttachmentPickerState picker(m_server.client(), platform);
        picker.setList(&list);
        picker.setView(&view);
        QVERIFY(picker.showHint());
        // The task is started but not awaited yet. It runs up to its first real wait and then goes
        // on whenever a QTRY macro turns the event loop, so the states in between can be observed.
        QCoro::Task<void> adding = picker.runAdd();
        // Three files less the refused one gives 2. The photo still waiting for its turn is
        // counted too, so the number goes 2, 1, 0 while the list grows 0, 1, 2.
        QTRY_COMPARE(picker.uploadsInFlight(), 2);
        QCOMPARE(AppSnackBar::instance().text(), text("support.photoUnsupported"));
        QVERIFY(!picker.addEnabled());
        QVERIFY(!picker.showHint());
        QTRY_COMPARE(list.count(), 1);
        // Compared without polling: once the first photo is in the list, the counter must already
        // have gone down.
        QCOMPARE(picker.uploadsInFlight(), 1);
        QTRY_COMPARE(list.count(), 2);
        QTRY_COMPARE(picker.uploadsInFlight(), 0);
        awaitTask(std::move(adding));
        QCOMPARE(platform->asked, QList<int>{3});
        QCOMPARE(list.ids(), (QStringList{"up-1", "up-2"}));
        // The picked file's own bytes stay with the uploaded photo, so its thumbnail can be drawn
        // without a download.
        QCOMPARE(list.items().first().bytes, std::optional<QByteArray>(first));
        QCOMPARE(backend().requestsTo("POST", "/support/attachments").first().header("content-type"),
                 QByteArray("image/jpeg"));
        // One room left: the add tile stays and asks for one photo.
        QVERIFY(picker.showAddTile());
        QVERIFY(picker.addEnabled());
        platform->files = std::nullopt; // cancelled: nothing said
        // The "unsupported" message of the first pick may still be showing and would make the
        // isShown() check below fail.
        AppSnackBar::instance().dismiss();
        awaitTask(picker.runAdd());
        QCOMPARE(platform->asked, (QList<int>{3, 1}));
        QVERIFY(!AppSnackBar::instance().isShown());
        // Two uploaded photos and this one make three, the limit, so the add tile goes.
        list.set(list.items() + QList<SupportAttachment>{attachment("x")});
        QVERIFY(!picker.showAddTile());
    }

    // The full list says so with the limit as plain digits.
    void aFullListSaysItsLimit()
    {
        auto platform = std::make_shared<FakePicker>();
        SupportAttachmentList list;
        list.set({attachment("a"), attachment("b"), attachment("c")});
        QObject view;
        SupportAttachmentPickerState picker(m_server.client(), platform);
        picker.setList(&list);
        picker.setView(&view);
        awaitTask(picker.runAdd());
        // The limit is checked before the platform picker is opened, so nobody chooses photos that
        // could not be added.
        QVERIFY(platform->asked.isEmpty());
        QVERIFY(AppSnackBar::instance().text().contains(QLatin1String("3")));
        // text() returns the entry with its {{count}} placeholder, so the test fills it in itself
        // before comparing.
        QCOMPARE(AppSnackBar::instance().text(), text("support.photoMax").replace("{{count}}", "3"));
    }

    // Removing a thumbnail while another upload runs keeps the new upload when it arrives, and
    // the removed photo is discarded on the server. A disabled picker offers no removal.
    void removalDuringAnUploadKeepsTheNewPhoto()
    {
        serveUploads(300);
        auto platform = std::make_shared<FakePicker>();
        platform->files = QList<QUrl>{file("a.jpg", jpeg(200, 200))};
        SupportAttachmentList list;
        list.set({attachment("old")});
        QObject view;
        SupportAttachmentPickerState picker(m_server.client(), platform);
        picker.setList(&list);
        picker.setView(&view);
        QCoro::Task<void> adding = picker.runAdd();
        QTRY_COMPARE(picker.uploadsInFlight(), 1);
        // The list goes from one photo to none while the upload runs. The finished upload has to
        // be added to the list as it is then; writing back a copy taken at the start would bring
        // "old" back.
        picker.remove("old");
        QCOMPARE(list.count(), 0);
        awaitTask(std::move(adding));
        QCOMPARE(list.ids(), QStringList{"up-1"});
        // Polled, because remove() returns without waiting for the discard request.
        QTRY_COMPARE(discarded(), QStringList{"old"});
        // One photo is held and nothing is uploading, so there is room for more: only the
        // disabling can explain the two refusals.
        picker.setDisabled(true);
        QVERIFY(!picker.removable());
        QVERIFY(!picker.addEnabled());
    }

    // The picker leaves the screen during the first upload: that photo is discarded once it is
    // stored, and the second photo of the pick is never sent.
    void leavingDuringAnUploadDiscardsItAndStops()
    {
        serveUploads(300);
        auto platform = std::make_shared<FakePicker>();
        platform->files = QList<QUrl>{file("a.jpg", jpeg(200, 200)), file("b.jpg", jpeg(220, 200))};
        SupportAttachmentList list;
        // View and state are held by pointers so that the test can destroy them while the upload
        // is still running.
        auto view = std::make_unique<QObject>();
        auto picker = std::make_unique<SupportAttachmentPickerState>(m_server.client(), platform);
        picker->setList(&list);
        picker->setView(view.get());
        QCoro::Task<void> adding = picker->runAdd();
        // Waits until the first photo has reached the server. Leaving earlier could mean that
        // nothing was sent and there is nothing to discard.
        QTRY_COMPARE(backend().count("POST", "/support/attachments"), 1);
        picker->viewGone();
        // The task outlives the state here, so what runAdd() does after the upload's answer must
        // not depend on the state object still existing.
        picker.reset();
        view.reset();
        awaitTask(std::move(adding));
        // Compared without polling: the discard has to reach the server before the task ends,
        // since no object is left to send it later.
        QCOMPARE(discarded(), QStringList{"up-1"});
        QCOMPARE(backend().count("POST", "/support/attachments"), 1);
        QCOMPARE(list.count(), 0);
    }

    // A failed upload says the server's message (else the fallback) and the next photo is still
    // tried; a broken picker fails the whole pick.
    void failuresAreSaidAndTheRestGoesOn()
    {
        // The handler refers to this local, so no upload may arrive after the test returns. Both
        // uploads end within the first runAdd(), and the second pick throws before it has any
        // file.
        int calls = 0;
        backend().on("POST", "/support/attachments", [&calls](const RecordedRequest &) {
            if (++calls == 1)
                return FakeResponse::error(413, "TOO_LARGE", "That photo is too large");
            return FakeResponse::json(201, QJsonObject{{"id", "up-2"}, {"url", "http://127.0.0.1/f"},
                                                       {"contentType", "image/jpeg"}, {"byteSize", 3}});
        });
        auto platform = std::make_shared<FakePicker>();
        platform->files = QList<QUrl>{file("a.jpg", jpeg(200, 200)), file("b.jpg", jpeg(210, 200))};
        SupportAttachmentList list;
        QObject view;
        SupportAttachmentPickerState picker(m_server.client(), platform);
        picker.setList(&list);
        picker.setView(&view);
        awaitTask(picker.runAdd());
        QCOMPARE(list.ids(), QStringList{"up-2"});
        QCOMPARE(picker.uploadsInFlight(), 0);
        // The second photo's success says nothing, so the message about the first one is still
        // there.
        QCOMPARE(AppSnackBar::instance().text(), QStringLiteral("That photo is too large"));

        // Now the pick itself throws and there is no server message to show, hence the fallback
        // text. The photo from the earlier pick stays.
        platform->fail = true;
        awaitTask(picker.runAdd());
        QCOMPARE(AppSnackBar::instance().text(), text("support.photoFailed"));
        QCOMPARE(list.count(), 1);
    }

    // The longer side gets 120 and the other follows the ratio, but not below 60: 1500 by 1000
    // gives 120 * 1000 / 1500 = 80, while 4000 by 1000 would give 30 and is held at 60.
    void tileBoxFollowsTheAspectRatio_data()
    {
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("height");
        QTest::addColumn<QSizeF>("box");
        QTest::newRow("wide") << QVariant(4000) << QVariant(1000) << QSizeF(120, 60);
        QTest::newRow("tall") << QVariant(1000) << QVariant(4000) << QSizeF(60, 120);
        QTest::newRow("3:2") << QVariant(1500) << QVariant(1000) << QSizeF(120, 80);
        QTest::newRow("2:3") << QVariant(1000) << QVariant(1500) << QSizeF(80, 120);
        QTest::newRow("square") << QVariant(500) << QVariant(500) << QSizeF(120, 120);
        // Without both sides, or with a zero that allows no ratio, the tile falls back to the
        // square.
        QTest::newRow("unknown") << QVariant() << QVariant() << QSizeF(120, 120);
        QTest::newRow("zero height") << QVariant(800) << QVariant(0) << QSizeF(120, 120);
    }
    void tileBoxFollowsTheAspectRatio()
    {
        QFETCH(QVariant, width);
        QFETCH(QVariant, height);
        QFETCH(QSizeF, box);
        // An invalid QVariant becomes a missing side, but 0 is passed on as 0, so the zero row
        // tests the rule itself.
        const auto side = [](const QVariant &v) { return v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt; };
        QCOMPARE(attachmentTileSize(side(width), side(height)), box);
    }

    // Text over the cap is cut from the end of what was just inserted, and the text behind the
    // cursor is kept. The paste makes 8 + 4 = 12 characters against a cap of 10, so "34" goes and
    // the cursor moves from 8 to 6.
    void fieldsStopAtTheCap_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("keptCursor");
        QTest::newRow("under the cap") << "abc" << "abXc" << 3 << "abXc" << 3;
        QTest::newRow("typing at the cap") << "abcdefghij" << "abcdeZfghij" << 6 << "abcdefghij" << 5;
        QTest::newRow("a paste cut to fit") << "abcdefgh" << "abcd1234efgh" << 8 << "abcd12efgh" << 6;
        // Seven selected characters are replaced by nine, which makes 12. "ab" and "j" stay, so
        // seven of the nine fit and the cursor moves from 11 to 9.
        QTest::newRow("a paste over a selection") << "abcdefghij" << "ab123456789j" << 11 << "ab1234567j" << 9;
    }
    void fieldsStopAtTheCap()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, keptCursor);
        const CappedText capped = capEditedText(before, after, cursor, 10);
        QCOMPARE(capped.text, kept);
        QCOMPARE(capped.cursor, keptCursor);
    }

    // The decision is made from the url alone and no request is sent, so the addresses need not
    // exist. Qt's network access manager opens file, qrc and data urls too, so a url being valid
    // is not enough.
    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("https") << "https://cdn.example/p.jpg" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/p.jpg" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/qt/qml/Tillora/app/TilloraApp.qml" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        // The scheme is allowed here, but the host is empty, so both parts have to be checked.
        QTest::newRow("no host") << "https:///p.jpg" << false;
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, url);
        QFETCH(bool, fetched);
        QCOMPARE(SupportPicture::isFetchable(QUrl(url)), fetched);
    }

    // A picture from its url comes without the session's headers; one from local bytes needs no
    // request; a broken one and a refused address end in Error (the fallback icon).
    void picturesLoadFromBytesOrTheirUrl()
    {
        const QByteArray bytes = jpeg(64, 48);
        backend().on("GET", "/f/ok", [bytes](const RecordedRequest &) {
            FakeResponse response;
            response.body = bytes;
            response.withHeader("Content-Type", "image/jpeg");
            return response;
        });
        // The answer claims to be a JPEG, so the error can only come from decoding the body.
        backend().on("GET", "/f/broken", [](const RecordedRequest &) {
            FakeResponse response;
            response.body = "not a picture";
            response.withHeader("Content-Type", "image/jpeg");
            return response;
        });
        // Builds a picture item from a url and optional local bytes. Setting the attachment starts
        // the loading, and the caller keeps the item alive while it polls the status.
        const auto picture = [this](const QString &url, std::optional<QByteArray> local) {
            SupportAttachment a = attachment("p");
            a.url = url;
            a.bytes = local;
            auto item = std::make_unique<SupportPicture>();
            item->setAttachment(QVariant::fromValue(a));
            return item;
        };
        auto fromUrl = picture(backend().baseUrl() + "/f/ok", std::nullopt);
        QTRY_COMPARE(fromUrl->status(), SupportPicture::Status::Ready);
        QCOMPARE(fromUrl->pictureSize(), QSize(64, 48));
        const RecordedRequest fetch = backend().requestsTo("GET", "/f/ok").first();
        // init() signed a user in, so there are session headers that could have been sent; their
        // absence shows that this fetch leaves them out.
        QVERIFY(fetch.header("authorization").isEmpty());
        QVERIFY(fetch.header("x-store-id").isEmpty());

        // This address would be refused, so Ready proves that the bytes are used in preference to
        // the url.
        auto local = picture("file:///nowhere", bytes);
        QTRY_COMPARE(local->status(), SupportPicture::Status::Ready);

        auto broken = picture(backend().baseUrl() + "/f/broken", std::nullopt);
        QTRY_COMPARE(broken->status(), SupportPicture::Status::Error);
        auto refused = picture("file:///etc/hosts", std::nullopt);
        // Compared without polling, because the refusal is settled within setAttachment() and
        // needs no request.
        QCOMPARE(refused->status(), SupportPicture::Status::Error);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class has no meta-object code to link.
QTEST_MAIN(TestSupportPicker)
#include "test_support_picker.moc"
