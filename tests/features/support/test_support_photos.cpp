// Preparing support photos: the header readers, the keep-or-re-encode rule at its limits, the
// upright turn of a tagged photo, the reduced decode of a huge JPEG, the cubic resampler, and
// a pick with unusable, surplus and unreadable files.
#include "await_task.h"

#include "features/support/data/support_image_picker.h"
#include "platform/image_picker.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;
using support_image::jpegSize;

namespace {

// Encodes through Qt's own writer. A failure ends the program with qFatal because QVERIFY contains
// a bare return and cannot be used in a function that returns a value.
QByteArray encoded(const QImage &image, const char *format, int quality = 90)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        qFatal("fixture not written: %s", qPrintable(writer.errorString()));
    return buffer.data();
}

// One even colour compresses very well, so even large pictures give small files that paddedTo can
// then bring to a chosen size.
QByteArray jpeg(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(QColor(40, 120, 200));
    return encoded(image, "jpeg");
}

// Inserts segments right after the start-of-image marker.
QByteArray withSegments(const QByteArray &file, const QByteArray &segments)
{
    return file.left(2) + segments + file.mid(2);
}

// Comment segments that bring the file to exactly `total` bytes.
QByteArray paddedTo(const QByteArray &file, qsizetype total)
{
    // The gap must be zero or at least 4 bytes, since no segment is shorter than that. A file
    // already at or above the total comes back unchanged.
    qsizetype missing = total - file.size();
    QByteArray segments;
    while (missing > 0) {
        // A segment is 4 bytes of marker and length plus up to 65533 of comment.
        qsizetype body = std::min<qsizetype>(missing - 4, 65533);
        // A rest of 1 to 4 bytes is avoided by shortening this segment. With 65539 missing, a full
        // segment of 65537 would leave 2; taking 5 off the comment leaves 7, which the next round
        // fills with 3 bytes of comment.
        if (missing - (body + 4) > 0 && missing - (body + 4) < 5)
            body -= 5; // leave room for one more whole segment
        body = std::max<qsizetype>(body, 0);
        // The length field counts its own two bytes but not the marker. The largest comment,
        // 65533, gives 65535, the most that 16 bits can hold; the high byte is written first.
        const int length = int(body + 2);
        segments += QByteArray("\xFF\xFE") + char(length >> 8) + char(length & 0xFF) + QByteArray(body, 'x');
        missing -= body + 4;
    }
    return withSegments(file, segments);
}

// An EXIF block whose only entry is the orientation tag.
QByteArray exifOrientation(int orientation)
{
    // The explicit length is needed because the literal contains zero bytes, and the constructor
    // would otherwise stop at the first. The same holds for the other literals with a length.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                           // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // orientation, SHORT, count 1
    // A SHORT sits at the front of its four-byte value field, so orientation 6 is written as 00 06
    // 00 00.
    tiff += char(0) + QByteArray(1, char(orientation)) + QByteArray(2, 0);
    tiff += QByteArray(4, 0); // no next directory
    const QByteArray body = QByteArray("Exif\x00\x00", 6) + tiff;
    // The block is 6 bytes of "Exif" prefix and 26 of directory data, so the length is 32 + 2 =
    // 34.
    const int length = int(body.size() + 2);
    return QByteArray("\xFF\xE1") + char(length >> 8) + char(length & 0xFF) + body;
}

// The first 30 bytes of a lossy WebP with the given key-frame size.
QByteArray lossyWebpHeader(int width, int height)
{
    // The two sizes agree with the 30 bytes built here: 22 is the file without its first 8 bytes,
    // and 10 is the chunk's content, 6 bytes of frame start and 4 of dimensions.
    QByteArray bytes("RIFF\x16\x00\x00\x00WEBPVP8 \x0A\x00\x00\x00", 20);
    bytes += QByteArray("\x30\x01\x00\x9D\x01\x2A", 6);
    // Low byte first: 1200 is written as B0 04 and 900 as 84 03. The one-byte arrays make + join
    // bytes; two plain chars would be added as numbers. Dimensions must stay below 16384, as the
    // top two bits hold a scale.
    bytes += char(width & 0xFF) + QByteArray(1, char(width >> 8)) + char(height & 0xFF) + QByteArray(1, char(height >> 8));
    return bytes;
}

// Gives the size as a viewer would see it. The picture is really decoded because reader.size()
// ignores the orientation tag; unreadable bytes give 0 × 0.
QSize sizeOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read().size();
}

class ListedPicker final : public ImagePicker {
public:
    QCoro::Task<std::optional<QList<QUrl>>> pickImages(int maxCount, int maxWidth, int maxHeight) override
    {
        // Noted before the possible failure, so the limits that were passed can be checked either
        // way.
        asked = {maxCount, maxWidth, maxHeight};
        if (fail)
            throw std::runtime_error("no picker here");
        std::optional<QList<QUrl>> answer = files;
        co_return answer;
    }
    // Left empty it means the user cancelled, which differs from an empty list.
    std::optional<QList<QUrl>> files;
    bool fail = false;
    QList<int> asked;
};

} // namespace

class TestSupportPhotos : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QUrl file(const QString &name, const QByteArray &bytes)
    {
        // The file is closed, and its bytes written out, when this object is destroyed on return,
        // so callers can read it at once.
        QFile out(m_dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return QUrl::fromLocalFile(out.fileName());
    }

    static std::optional<PickedImage> prepared(const QByteArray &bytes)
    {
        // Needed only to construct the picker: prepare() works from the bytes and never asks for
        // files.
        ListedPicker none;
        SupportImagePicker picker(none);
        // Re-encoding a large photo is CPU work on a worker: on a loaded machine it takes seconds.
        return awaitTask(picker.prepare(bytes), 60000);
    }

private slots:
    // Declared first and therefore run first, so a missing plugin is named before the photo tests
    // fail because of it.
    void theCodecsAreThere()
    {
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        QVERIFY(formats.contains("jpeg"));
        QVERIFY2(formats.contains("webp"), "the image formats plugins are missing");
    }

    void headersAreReadWithoutDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSize>("size"); // invalid: none
        const QByteArray photo = jpeg(640, 480);
        QTest::newRow("jpeg") << photo << "image/jpeg" << QSize(640, 480);
        QTest::newRow("jpeg too short for a type") << QByteArray("\xFF\xD8", 2) << "" << QSize();
        // A segment length includes its own two bytes, so 1 is impossible. The reader must give up
        // on the size instead of stepping to a wrong place; the type is still known from the first
        // bytes.
        QTest::newRow("jpeg with a segment of length 1")
            << withSegments(photo, QByteArray("\xFF\xE0\x00\x01", 4)) << "image/jpeg" << QSize();
        QTest::newRow("jpeg cut before its frame") << photo.left(22) << "image/jpeg" << QSize();
        QTest::newRow("lossy webp") << lossyWebpHeader(1200, 900) << "image/webp" << QSize(1200, 900);
        // A lossless chunk stores its size differently and none is read from it: the type is
        // known, the size is not.
        QTest::newRow("webp without a lossy frame")
            << QByteArray("RIFF\x16\x00\x00\x00WEBPVP8L\x0A\x00\x00\x00", 20) + QByteArray(10, 0) << "image/webp"
            << QSize();
        QTest::newRow("png") << encoded(QImage(8, 8, QImage::Format_RGB32), "png") << "image/png" << QSize();
        QTest::newRow("text") << QByteArray("just some words, not a picture") << "" << QSize();
    }

    void headersAreReadWithoutDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        QFETCH(QSize, size);
        QCOMPARE(sniffImageMime(bytes).value_or(QString()), type);
        // No size becomes an invalid QSize, which lets one comparison serve the rows with and
        // without dimensions.
        const std::optional<ImageSize> read = readImageSize(bytes, type);
        QCOMPARE(read ? QSize(read->width, read->height) : QSize(), size);
        // Only three bytes remain from this offset, and ascii must answer an empty string instead
        // of reading on. For the two-byte row the offset is -1, which must end the same way.
        QCOMPARE(support_image::ascii(bytes, int(bytes.size()) - 3), QString());
    }

    void photosThatFitGoByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QSize>("size");
        const QByteArray big = jpeg(1600, 1200);
        QTest::newRow("1.5 MB jpeg") << paddedTo(big, 1'500'000) << true << "image/jpeg" << QSize(1600, 1200);
        // The byte limit is inclusive. The next row has one byte more and is re-encoded, though
        // its dimensions stay as they were.
        QTest::newRow("exactly 2,000,000 bytes") << paddedTo(big, 2'000'000) << true << "image/jpeg" << QSize(1600, 1200);
        QTest::newRow("one byte more") << paddedTo(big, 2'000'001) << false << "image/jpeg" << QSize(1600, 1200);
        // One pixel too wide is enough. The height follows the same scale: 900 × 1600 / 1601 =
        // 899.4, which becomes 899.
        QTest::newRow("landscape over 1600") << jpeg(1601, 900) << false << "image/jpeg" << QSize(1600, 899);
        QTest::newRow("portrait over 1600") << jpeg(900, 1601) << false << "image/jpeg" << QSize(899, 1600);
        QImage shot(800, 600, QImage::Format_ARGB32);
        shot.fill(Qt::white);
        QTest::newRow("png screenshot") << encoded(shot, "png") << false << "image/jpeg" << QSize(800, 600);
        // Quality 100 makes Qt write lossless WebP. No size can be read from that header, so the
        // picture is re-encoded although it is small.
        QTest::newRow("lossless webp") << encoded(shot, "webp", 100) << false << "image/jpeg" << QSize(800, 600);
        // There is no picture behind this header, so coming back unchanged shows that the decision
        // rests on the header alone. The invalid size skips the decoding check below.
        QTest::newRow("lossy webp header within limits") << lossyWebpHeader(1200, 900) << true << "image/webp"
                                                         << QSize();
        QTest::newRow("sideways and small: tag kept") << withSegments(jpeg(400, 300), exifOrientation(6)) << true
                                                      << "image/jpeg" << QSize(300, 400);
        // Upright the photo is 3000 × 4000, and the factor 1600 / 4000 = 0.4 makes it 1200 × 1600.
        // The small tagged photo above keeps its bytes and leaves the turning to the viewer.
        QTest::newRow("sideways and large: turned upright")
            << withSegments(jpeg(4000, 3000), exifOrientation(6)) << false << "image/jpeg" << QSize(1200, 1600);
    }

    void photosThatFitGoByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unchanged);
        QFETCH(QString, type);
        QFETCH(QSize, size);
        const std::optional<PickedImage> image = prepared(bytes);
        QVERIFY(image.has_value());
        QCOMPARE(image->mimeType, type);
        // Compares the equality itself with the expectation, so a row that should be re-encoded
        // fails if its bytes come back untouched.
        QCOMPARE(image->bytes == bytes, unchanged);
        if (size.isValid())
            QCOMPARE(sizeOf(image->bytes), size);
        if (!unchanged) {
            QVERIFY(image->bytes.size() <= SupportImagePicker::kMaxBytes);
            QVERIFY(jpegSize(image->bytes).has_value()); // a plain baseline frame
        }
    }

    // Greyscale takes one byte a pixel, so the source picture needs 48 MB instead of the 192 MB of
    // a 32-bit format.
    void aHugePhotoIsDecodedReduced()
    {
        // 8000 × 6000: decoded at a quarter (2000 × 1500), then cubic to 1600 × 1200.
        const QByteArray huge = jpeg(8000, 6000, QImage::Format_Grayscale8);
        const std::optional<PickedImage> flat = prepared(huge);
        QVERIFY(flat.has_value());
        QCOMPARE(sizeOf(flat->bytes), QSize(1600, 1200));
        // The same file with a tag: the reduced decode must not lose the turn, so the sides change
        // places.
        const std::optional<PickedImage> turned = prepared(withSegments(huge, exifOrientation(6)));
        QVERIFY(turned.has_value());
        QCOMPARE(sizeOf(turned->bytes), QSize(1200, 1600));
    }

    void bytesNoDecoderReadsAreRejected()
    {
        // Unusable content gives an empty result and no exception, which lets pick() count it as
        // rejected. These bytes match no known type; the next ones pass that test and fail in the
        // decoder.
        QVERIFY(!prepared(QByteArray("not a picture at all")).has_value());
        // The right first bytes, then garbage.
        QVERIFY(!prepared(QByteArray("\xFF\xD8\xFF\xE0garbage garbage garbage", 26)).has_value());
    }

    void theResamplerIsCubic()
    {
        // An even colour stays even.
        QImage flat(90, 60, QImage::Format_RGB32);
        flat.fill(QColor(10, 200, 90));
        const QImage evenOut = support_image::resizeCubic(flat, QSize(60, 40));
        QCOMPARE(evenOut.size(), QSize(60, 40));
        // At the corners the kernel reaches beyond the picture. The colour stays exact only if the
        // weights used there still add up to one.
        QCOMPARE(evenOut.pixelColor(0, 0), QColor(10, 200, 90));
        QCOMPARE(evenOut.pixelColor(59, 39), QColor(10, 200, 90));
        // A sharp edge rings on both sides: the cubic kernel's negative lobes, which neither a
        // box nor a linear filter has.
        QImage edge(90, 4, QImage::Format_RGB32);
        // Grey 60 on the left and 180 from column 45 on. The height does not change, so only the
        // horizontal pass can alter values.
        edge.fill(QColor(60, 60, 60));
        for (int y = 0; y < 4; ++y)
            for (int x = 45; x < 90; ++x)
                edge.setPixelColor(x, y, QColor(180, 180, 180));
        const QImage rung = support_image::resizeCubic(edge, QSize(60, 4));
        int low = 255, high = 0;
        for (int x = 0; x < 60; ++x) {
            low = std::min(low, rung.pixelColor(x, 1).red());
            high = std::max(high, rung.pixelColor(x, 1).red());
        }
        // A filter without negative weights only averages and stays within 60 to 180, so values
        // beyond both ends are required.
        QVERIFY2(low < 60 && high > 180, qPrintable(QString("range %1..%2").arg(low).arg(high)));
    }

    void aPickTakesWhatFitsTheRoom()
    {
        QVERIFY(m_dir.isValid());
        ListedPicker platform;
        SupportImagePicker picker(platform);
        // Five files for three places: a.jpg, notes.jpg and b.jpg are taken, and the last two are
        // neither prepared nor counted as rejected. The text file has a picture's name, so content
        // decides.
        platform.files = QList<QUrl>{file("a.jpg", jpeg(200, 100)), file("notes.jpg", "shopping list"),
                                     file("b.jpg", jpeg(100, 200)), file("c.jpg", jpeg(50, 50)),
                                     file("d.jpg", jpeg(50, 50))};
        const PickedImages picked = awaitTask(picker.pick(3));
        QCOMPARE(platform.asked, (QList<int>{3, 1600, 1600}));
        QCOMPARE(picked.images.size(), 2); // the text file is the third of the three taken
        QCOMPARE(picked.rejected, 1);
        // The second image is b.jpg, which shows that the order of the pick survives the rejected
        // file between them.
        QCOMPARE(sizeOf(picked.images.at(1).bytes), QSize(100, 200));

        platform.files = std::nullopt; // cancelled
        const PickedImages none = awaitTask(picker.pick(3));
        QVERIFY(none.images.isEmpty());
        QCOMPARE(none.rejected, 0);

        // This file was never written. One that cannot be read is an error for the caller, unlike
        // one that is read but holds no picture.
        platform.files = QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath("gone.jpg"))};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(picker.pick(1)));
        // A failure of the platform's picker also reaches the caller as an exception and is not
        // taken for a cancelled pick.
        platform.fail = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(picker.pick(1)));
    }
};

QTEST_MAIN(TestSupportPhotos)
#include "test_support_photos.moc"
