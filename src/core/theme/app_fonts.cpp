#include "core/theme/app_fonts.h"

#include "platform/error_reporter.h"

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QResource>
#include <QTextLayout>

#include <cmath>

namespace tillora {

namespace {

const QString kBody = QStringLiteral("Open Sans");
const QString kNaskh = QStringLiteral("Noto Naskh Arabic");
const QString kNastaliq = QStringLiteral("Noto Nastaliq Urdu");
const QString kBengali = QStringLiteral("Noto Sans Bengali");
const QString kDevanagari = QStringLiteral("Noto Sans Devanagari");
const QString kRiyal = QStringLiteral("saudi_riyal");

// The families the theme and the views ask for by name; "monospace" is the alias some views use.
const QStringList kViewFamilies = {kBody, QStringLiteral("Poppins"), QStringLiteral("DejaVu Sans Mono"),
                                   QStringLiteral("monospace")};

// Shipped for the documents only (the PDF stickers embed it as it is). Drawn by the screens' shaper its strokes
// land apart from their letters and reach past the line's box: an Urdu title or a bold chip was cut off and its
// words overlapped. Without it a bold Urdu text is the regular Nastaliq made heavier, which the shaper draws right.
const QStringList kDocumentOnlyFonts = {QStringLiteral(":/assets/fonts/noto_nastaliq_urdu/NotoNastaliqUrdu-Bold.ttf")};

// A tiny shipped font: registering it again and removing it makes the toolkit forget its cached engines.
const QString kCacheFlushFont = QStringLiteral(":/assets/fonts/saudi_riyal/SaudiRiyal-Regular.ttf");

// The font files lie uncompressed in the library's resources. Handed over where they lie, they cost no copy: read
// from their paths, each file was copied at start and copied again for every face drawn from it, several
// megabytes held for the whole run.
QByteArray shippedFontBytes(const QString &file)
{
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
    QFile compressed(file);
    return compressed.open(QIODevice::ReadOnly) ? compressed.readAll() : QByteArray();
}

} // namespace

QStringList loadShippedFonts()
{
    QStringList families;
    QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                    QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files.append(it.next());
    files.sort(); // a fixed order, so the same family wins a fallback on every start
    for (const QString &file : files) {
        if (kDocumentOnlyFonts.contains(file))
            continue;
        const int id = QFontDatabase::addApplicationFontFromData(shippedFontBytes(file));
        if (id < 0) {
            ErrorReporter::report(QStringLiteral("Font file could not be loaded: %1").arg(file),
                                  QStringLiteral("fonts"));
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    return families;
}

QString ownScriptFamily(const QString &language)
{
    const QString base = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (base == QLatin1String("ur"))
        return kNastaliq;
    if (base == QLatin1String("ar"))
        return kNaskh;
    if (base == QLatin1String("bn"))
        return kBengali;
    if (base == QLatin1String("hi") || base == QLatin1String("ne"))
        return kDevanagari;
    return {};
}

QStringList scriptFallbackFamilies(const QString &language)
{
    QStringList families{kNaskh, kBengali, kDevanagari, kNastaliq, kRiyal};
    const QString own = ownScriptFamily(language);
    if (!own.isEmpty())
        families.move(families.indexOf(own), 0);
    // The body face right after the first: a run of a script the asked-for face lacks is drawn from this list
    // alone, so without it a "·" between Hindi words would come from whichever script face happens to have one.
    families.insert(1, kBody);
    return families;
}

int nastaliqInkCentreShift(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    bool nastaliq = false;
    QRectF ink;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        nastaliq = nastaliq || run.rawFont().familyName() == kNastaliq;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            ink |= run.rawFont().pathForGlyph(glyphs.at(i)).boundingRect().translated(at.at(i));
    }
    if (!nastaliq || ink.isEmpty())
        return 0;
    return int(std::lround(line.y() + line.height() / 2 - ink.center().y()));
}

void useScriptFontsFor(const QString &language)
{
    const QStringList fallbacks = scriptFallbackFamilies(language);
    for (const QString &family : kViewFamilies) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, fallbacks);
    }
    // An engine keeps the fallbacks it was made with and is cached per font request, so after a switch a heading
    // would go on drawing Urdu in Naskh; any change to the registered fonts empties that cache.
    const int id = QFontDatabase::addApplicationFont(kCacheFlushFont);
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}

} // namespace tillora
