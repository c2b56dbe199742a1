#pragma once

#include "core/utils/rtl_language.h"
#include "platform/completer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <set>

namespace tillora {

// PDFs (stickers, receipts) lay text out with a writer whose own fonts cover Latin only; texts in Bengali,
// Devanagari or Arabic script need the shipped fonts of that script as fallbacks. Arabic script in an Urdu
// document is its own entry: Urdu readers read it in Nastaliq, as the screens draw it.
enum class PdfScript { bengali, devanagari, arabic, urdu };

struct PdfTextScripts {
    std::set<PdfScript> scripts;
};

// One loaded TrueType font: its asset, the family it registers as, its weight and its bytes (for a writer that
// embeds from data).
struct PdfFont {
    QString asset;
    QString family;
    bool bold = false;
    QByteArray data;
};

struct PdfFallbackFonts {
    // Bold fonts of the loaded scripts in script order, then their regular fonts in script order.
    QList<PdfFont> fonts;
};

// The scripts the texts use beyond Latin-1 (null texts are skipped). Currency signs count as Bengali: the Bengali
// font carries them. Arabic script counts as urdu when the document's language is "ur".
PdfTextScripts pdfScriptsForText(const QStringList &texts, const QString &language = {});

// The shipped regular and bold font of a script, under ":/assets/fonts/".
QString pdfFontAsset(PdfScript script, bool bold);

// Loads fonts once per process: a load in progress is shared, and a failed load stays failed.
class PdfFontLoader {
public:
    // Reads an asset's bytes; none when it is missing or unreadable.
    using Reader = std::function<std::optional<QByteArray>(const QString &asset)>;

    PdfFontLoader();
    explicit PdfFontLoader(Reader reader);

    // The process's loader, reading the shipped assets.
    static PdfFontLoader &shared();

    // Scripts in the order bengali, devanagari, arabic; a script whose regular or bold font fails is left out.
    QCoro::Task<PdfFallbackFonts> load(std::set<PdfScript> scripts);
    // One font through the cache; none when it cannot be read or is no font.
    QCoro::Task<std::optional<PdfFont>> loadFont(QString asset, bool bold);

private:
    Reader m_reader;
    QHash<QString, Completer<std::optional<PdfFont>>> m_cache;
};

// PdfFontLoader::shared().load(scripts).
QCoro::Task<PdfFallbackFonts> loadPdfFonts(std::set<PdfScript> scripts);

} // namespace tillora
