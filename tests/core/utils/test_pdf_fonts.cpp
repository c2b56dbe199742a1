// Fallback fonts of the app's PDFs: which scripts a document's texts use, the fonts loaded for them in fallback
// order, one load per font for the whole process (failures included), and the shipped files themselves.
#include "await_task.h"
#include "core/utils/pdf_fonts.h"

#include <QFile>
#include <QRawFont>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

using Scripts = std::set<PdfScript>;
// Lets a table column hold a whole set of scripts, which addColumn and QFETCH need a metatype for.
Q_DECLARE_METATYPE(Scripts)

class TestPdfFonts : public QObject {
    Q_OBJECT

private slots:
    void scripts_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("language");
        QTest::addColumn<Scripts>("scripts");
        // Accented Latin letters, long dashes, curly quotes and bullets ask for no fallback font.
        QTest::newRow("English") << QStringList{"Basmati rice 5kg", "Total: 120.00", "café — “quoted” • ok"} << "en"
                                 << Scripts{};
        QTest::newRow("a null text") << QStringList{QString(), "Tea"} << "en" << Scripts{};
        // The rupee sign adds no script of its own, although it is not ASCII; the Bengali comes
        // from the name and the digit.
        QTest::newRow("Bengali name and rupee sign")
            << QStringList{"চাল ৫ কেজি", "₹ 120"} << "bn" << Scripts{PdfScript::bengali};
        // The taka sign is U+09F3, inside the Bengali block, so an amount is enough to need the
        // Bengali font.
        QTest::newRow("taka sign") << QStringList{"৳120"} << "bn" << Scripts{PdfScript::bengali};
        // The scripts of all the texts are gathered into one set, and plain Latin text adds
        // nothing to it.
        QTest::newRow("Hindi and Arabic") << QStringList{"चावल", "أرز", "Rice"} << "en"
                                          << Scripts{PdfScript::devanagari, PdfScript::arabic};
        // These are ready-shaped letters from the presentation form blocks, which lie apart from
        // the basic Arabic block and have to be recognised too.
        QTest::newRow("Urdu presentation forms") << QStringList{QStringLiteral("\uFB56\uFEFB")} << "ar"
                                                 << Scripts{PdfScript::arabic};
        // Read in Nastaliq in an Urdu document, whatever the text's own language.
        QTest::newRow("Urdu document") << QStringList{"کریانہ اسٹور", "أرز", "Rs 120"} << "ur"
                                       << Scripts{PdfScript::urdu};
        // The language counts in any case and with a region after it. Arabic letters then ask for
        // the Urdu font instead of the Arabic one, while other scripts are still added as usual.
        QTest::newRow("Urdu document, region") << QStringList{"چاول", "चावल"} << "UR_pk"
                                               << Scripts{PdfScript::urdu, PdfScript::devanagari};
        // This character lies above U+FFFF, so a QString holds it as two surrogates, and neither
        // may be taken for a letter of some script.
        QTest::newRow("emoji outside every table") << QStringList{QStringLiteral("\U0001F600")} << "en" << Scripts{};
    }

    void scripts()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, language);
        QFETCH(Scripts, scripts);
        QVERIFY(pdfScriptsForText(texts, language).scripts == scripts);
    }

    // An Urdu sticker embeds the Nastaliq face, as the screens draw Urdu.
    void urduLoadsTheNastaliqFace()
    {
        PdfFontLoader loader;
        // Goes the way from text to fonts in one go: the scripts found for the text are handed
        // straight to the loader.
        QCoro::Task<PdfFallbackFonts> loading = loader.load(pdfScriptsForText({"کریانہ"}, "ur").scripts);
        const PdfFallbackFonts loaded = awaitTask(std::move(loading));
        QStringList order;
        for (const PdfFont &font : loaded.fonts)
            order.append(font.family + (font.bold ? QStringLiteral(" Bold") : QStringLiteral(" Regular")));
        QCOMPARE(order, (QStringList{"Noto Nastaliq Urdu Bold", "Noto Nastaliq Urdu Regular"}));
    }

    // Hindi and Arabic: the bold fonts in script order, then the regular ones, from the shipped files.
    void shippedFontsInFallbackOrder()
    {
        PdfFontLoader loader;
        // Arabic is named first, yet the Devanagari font, Poppins, has to come out first: the
        // order does not depend on how the caller lists the scripts.
        QCoro::Task<PdfFallbackFonts> loading = loader.load({PdfScript::arabic, PdfScript::devanagari});
        const PdfFallbackFonts loaded = awaitTask(std::move(loading));
        QStringList order;
        for (const PdfFont &font : loaded.fonts)
            order.append(font.family + (font.bold ? QStringLiteral(" Bold") : QStringLiteral(" Regular")));
        QCOMPARE(order, (QStringList{"Poppins Bold", "Noto Naskh Arabic Bold", "Poppins Regular",
                                     "Noto Naskh Arabic Regular"}));
        // A document without special scripts gets an empty list, not an error.
        QCoro::Task<PdfFallbackFonts> none = loader.load({});
        QVERIFY(awaitTask(std::move(none)).fonts.isEmpty());
    }

    // A script whose bold font is missing is dropped whole; every asset is read once, failures included, and
    // documents made at the same time share one read.
    void failedFontsDropTheirScriptAndStayFailed()
    {
        // Counts the reads of each asset. The reader below refers to it, so it is declared before
        // the loader and outlives it.
        QHash<QString, int> reads;
        // Stands in for reading the shipped files, so that two kinds of failure can be produced: a
        // file that is missing and one whose bytes are no font.
        PdfFontLoader loader([&](const QString &asset) -> std::optional<QByteArray> {
            ++reads[asset];
            if (asset == pdfFontAsset(PdfScript::bengali, true))
                return std::nullopt;
            // This read succeeds, and the failure shows only when the bytes are used as a font. It
            // must drop Arabic just as a missing file drops Bengali.
            if (asset == pdfFontAsset(PdfScript::arabic, false))
                return QByteArray("not a font");
            QFile file(asset);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return file.readAll();
        });
        const Scripts all{PdfScript::bengali, PdfScript::devanagari, PdfScript::arabic};
        QCoro::Task<PdfFallbackFonts> first = loader.load(all);
        // Started before the first load is awaited, so both want the same fonts at once and have
        // to share the reads.
        QCoro::Task<PdfFallbackFonts> second = loader.load(all);
        const PdfFallbackFonts a = awaitTask(std::move(first));
        const PdfFallbackFonts b = awaitTask(std::move(second));
        for (const PdfFallbackFonts &loaded : {a, b}) {
            // Of three scripts only Devanagari has both weights, so two fonts are left, the bold
            // one first. The regular Bengali font could be read but must not appear without its
            // bold.
            QCOMPARE(loaded.fonts.size(), 2);
            QCOMPARE(loaded.fonts.at(0).asset, pdfFontAsset(PdfScript::devanagari, true));
            QCOMPARE(loaded.fonts.at(1).asset, pdfFontAsset(PdfScript::devanagari, false));
        }
        // A third load after the others are done. The counts are checked only after it, so they
        // would show a failed asset being read again.
        QCoro::Task<PdfFallbackFonts> later = loader.load(all);
        awaitTask(std::move(later));
        QCOMPARE(reads.value(pdfFontAsset(PdfScript::bengali, false)), 1);
        QCOMPARE(reads.value(pdfFontAsset(PdfScript::bengali, true)), 1);
        QCOMPARE(reads.value(pdfFontAsset(PdfScript::arabic, false)), 1);
        QCOMPARE(reads.value(pdfFontAsset(PdfScript::arabic, true)), 0); // its regular failed first
        QCOMPARE(reads.value(pdfFontAsset(PdfScript::devanagari, true)), 1);
    }

    // Each shipped file is one whole family and weight: Poppins carries Latin and Devanagari in each weight, and
    // every script font covers its script.
    void shippedFilesCoverTheirScripts_data()
    {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("letters");
        const QString poppins = QStringLiteral("Aa\u0915\u093E"); // A, a, क, ा
        for (const char *weight : {"Regular", "SemiBold", "Bold"})
            QTest::newRow(weight) << QStringLiteral(":/assets/fonts/poppins/Poppins-%1.ttf").arg(QLatin1String(weight))
                                  << poppins;
        // A consonant, a vowel sign and the taka sign, so amounts in Bengali documents are covered
        // along with the words.
        QTest::newRow("Hind Siliguri regular") << pdfFontAsset(PdfScript::bengali, false) << "\u0995\u09BE\u09F3";
        QTest::newRow("Hind Siliguri bold") << pdfFontAsset(PdfScript::bengali, true) << "\u0995\u09BE\u09F3";
        QTest::newRow("Naskh regular") << pdfFontAsset(PdfScript::arabic, false) << "\u0628\u0633\u0645";
        QTest::newRow("Naskh bold") << pdfFontAsset(PdfScript::arabic, true) << "\u0628\u0633\u0645";
        // Letters that Urdu uses but standard Arabic does not, so a font made only for Arabic
        // would not be enough here.
        QTest::newRow("Nastaliq regular") << pdfFontAsset(PdfScript::urdu, false) << "\u06A9\u06D2\u06BA\u0679";
        QTest::newRow("Nastaliq bold") << pdfFontAsset(PdfScript::urdu, true) << "\u06A9\u06D2\u06BA\u0679";
    }

    void shippedFilesCoverTheirScripts()
    {
        QFETCH(QString, asset);
        QFETCH(QString, letters);
        QFile file(asset);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(asset));
        // Built straight from the bytes of the file, so no installed font can step in for a
        // missing letter.
        const QRawFont font(file.readAll(), 16);
        QVERIFY(font.isValid());
        // Going through single QChars works because the letters listed all lie below U+10000; one
        // above that would be split into two halves.
        for (const QChar c : letters)
            QVERIFY2(font.supportsCharacter(c), qPrintable(asset + QStringLiteral(" U+") + QString::number(c.unicode(), 16)));
    }

    void rightToLeftLanguages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("ar") << "ar" << true;
        QTest::newRow("AR") << "AR" << true;
        // Only the part before the underscore or hyphen decides, and its case does not matter.
        QTest::newRow("ur_PK") << "ur_PK" << true;
        QTest::newRow("ar-EG") << "ar-EG" << true;
        QTest::newRow("en") << "en" << false;
        QTest::newRow("bn") << "bn" << false;
        // The language part must match as a whole: "urd" begins with "ur" but is not taken for it.
        QTest::newRow("urd") << "urd" << false;
    }

    void rightToLeftLanguages()
    {
        QFETCH(QString, code);
        QTEST(isRtlLanguage(code), "rtl");
    }
};

// The variant with a GUI application, which QRawFont needs in order to load fonts.
QTEST_MAIN(TestPdfFonts)
#include "test_pdf_fonts.moc"
