/*
 * Finds which scripts a document's texts need beyond the PDF writer's own fonts, and loads a
 * regular and a bold font for each. pdfScriptsForText yields the set of scripts, load walks that
 * set, pdfFontAsset names the files, and loadFont reads each file on a worker thread. The loader
 * caches results by asset path, and loadPdfFonts uses one shared loader, so later documents reuse
 * fonts already read.
 */
#include "pdf_fonts.h"

#include "platform/worker_thread.h"

#include <QFile>
#include <QRawFont>

namespace tillora {

namespace {

std::optional<PdfScript> scriptOf(char32_t c)
{
    if (c <= 0xFF || (c >= 0x200B && c <= 0x2027))
        return std::nullopt; // Latin-1, zero-width marks, dashes, quotes, bullets: the writer's own fonts
    // Currency signs go to the Bengali font too, so a text whose only such character is U+20B9
    // still asks for it.
    if ((c >= 0x20A0 && c <= 0x20BF) || (c >= 0x0980 && c <= 0x09FF))
        return PdfScript::bengali;
    if (c >= 0x0900 && c <= 0x097F)
        return PdfScript::devanagari;
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF)
        || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return PdfScript::arabic;
    return std::nullopt;
}

std::optional<QByteArray> readAsset(const QString &asset)
{
    QFile file(asset);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

PdfTextScripts pdfScriptsForText(const QStringList &texts, const QString &language)
{
    // Cuts the tag at the first "-" or "_", so "ur", "ur-PK" and "UR_pk" all count as Urdu.
    const bool urdu = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).compare(
                          QLatin1String("ur"), Qt::CaseInsensitive) == 0;
    PdfTextScripts found;
    for (const QString &text : texts) {
        if (text.isNull())
            continue;
        for (const char32_t c : text.toUcs4()) // a surrogate pair is one code point
            if (const std::optional<PdfScript> script = scriptOf(c))
                found.scripts.insert(urdu && *script == PdfScript::arabic ? PdfScript::urdu : *script);
    }
    return found;
}

QString pdfFontAsset(PdfScript script, bool bold)
{
    const QString weight = bold ? QStringLiteral("Bold") : QStringLiteral("Regular");
    switch (script) {
    case PdfScript::bengali:
        return QStringLiteral(":/assets/fonts/hind_siliguri/HindSiliguri-%1.ttf").arg(weight);
    case PdfScript::devanagari:
        return QStringLiteral(":/assets/fonts/poppins/Poppins-%1.ttf").arg(weight);
    case PdfScript::arabic:
        return QStringLiteral(":/assets/fonts/noto_naskh_arabic/NotoNaskhArabic-%1.ttf").arg(weight);
    case PdfScript::urdu:
        return QStringLiteral(":/assets/fonts/noto_nastaliq_urdu/NotoNastaliqUrdu-%1.ttf").arg(weight);
    }
    return {};
}

PdfFontLoader::PdfFontLoader() : PdfFontLoader(readAsset) {}

PdfFontLoader::PdfFontLoader(Reader reader) : m_reader(std::move(reader)) {}

PdfFontLoader &PdfFontLoader::shared()
{
    static PdfFontLoader loader;
    return loader;
}

// Gives no value when the file can't be read, is empty or isn't a usable font. That outcome is
// cached like a success, so the asset isn't read again by this loader.
QCoro::Task<std::optional<PdfFont>> PdfFontLoader::loadFont(QString asset, bool bold)
{
    if (const auto cached = m_cache.constFind(asset); cached != m_cache.constEnd()) {
        // Copied out of the map before waiting, because another load may insert into the cache
        // meanwhile and invalidate the iterator.
        const Completer<std::optional<PdfFont>> pending = *cached;
        co_return co_await pending;
    }
    // In the cache before it completes, so documents made meanwhile share this load.
    Completer<std::optional<PdfFont>> done;
    m_cache.insert(asset, done);

    std::optional<PdfFont> font;
    try {
        // The worker's function owns copies of the reader and the path, so it touches no member of
        // the loader from the other thread.
        Reader reader = m_reader;
        std::function<std::optional<QByteArray>()> read = [reader, asset] { return reader(asset); };
        QCoro::Task<std::optional<QByteArray>> reading = onWorkerThread(std::move(read));
        const std::optional<QByteArray> bytes = co_await reading;
        if (bytes && !bytes->isEmpty()) {
            // Built only to check the bytes and learn the family name; the size of 12 isn't passed
            // on.
            const QRawFont raw(*bytes, 12);
            if (raw.isValid())
                font = PdfFont{asset, raw.familyName(), bold, *bytes};
        }
    } catch (...) {
        font.reset(); // an unreadable font only drops its script
    }
    // Reached after a failure as well, otherwise callers waiting on the cached entry would never
    // resume.
    done.complete(font);
    co_return font;
}

QCoro::Task<PdfFallbackFonts> PdfFontLoader::load(std::set<PdfScript> scripts)
{
    QList<PdfFont> bold;
    QList<PdfFont> regular;
    // A fixed order, whatever order the texts used the scripts in.
    for (const PdfScript script : {PdfScript::bengali, PdfScript::devanagari, PdfScript::arabic, PdfScript::urdu}) {
        if (!scripts.count(script))
            continue;
        QCoro::Task<std::optional<PdfFont>> loadingRegular = loadFont(pdfFontAsset(script, false), false);
        const std::optional<PdfFont> plain = co_await loadingRegular;
        // A script counts only with both weights; if either is missing, neither is added, so the
        // two lists stay paired.
        if (!plain)
            continue;
        QCoro::Task<std::optional<PdfFont>> loadingBold = loadFont(pdfFontAsset(script, true), true);
        const std::optional<PdfFont> heavy = co_await loadingBold;
        if (!heavy)
            continue;
        regular.append(*plain);
        bold.append(*heavy);
    }
    // Bold fonts come first: Bengali and Arabic give Bengali bold, Arabic bold, Bengali regular,
    // Arabic regular.
    co_return PdfFallbackFonts{bold + regular};
}

QCoro::Task<PdfFallbackFonts> loadPdfFonts(std::set<PdfScript> scripts)
{
    QCoro::Task<PdfFallbackFonts> loading = PdfFontLoader::shared().load(std::move(scripts));
    co_return co_await loading;
}

} // namespace tillora
