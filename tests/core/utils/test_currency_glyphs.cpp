// Signs and scripts the usual font families lack still need a glyph the app ships: the currency signs of the
// markets, and the text of every interface language, drawn from the shipped fonts alone.
#include "core/layout/language_picker_state.h"
#include "core/theme/app_fonts.h"
#include "core/utils/markets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QScopeGuard>
#include <QTest>
#include <QTextLayout>

#include <limits>

using namespace tillora;

class TestCurrencyGlyphs : public QObject {
    Q_OBJECT

    QList<QRawFont> m_fonts;
    QHash<QString, QRawFont> m_regular; // the regular face of each shipped family
    QStringList m_registered;           // what start-up registered, once, as the app does

private slots:
    void initTestCase()
    {
        QDirIterator it(QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QRawFont font(file.readAll(), 16);
            QVERIFY2(font.isValid(), qPrintable(file.fileName()));
            m_fonts.append(font);
            if (file.fileName().contains(QLatin1String("Regular")) || !m_regular.contains(font.familyName()))
                m_regular.insert(font.familyName(), font);
        }
        m_registered = loadShippedFonts();
    }

    // Signs that common system fonts lack must be drawable from the shipped fonts alone: all of a sign's characters
    // in one shipped font, so a sign made of several letters (the Nepalese rupee) is shaped as one word.
    void everyMarketSignHasAShippedGlyph_data()
    {
        QTest::addColumn<QString>("country");
        for (const char *country : {"BD", "IN", "NP", "SA"})
            QTest::newRow(country) << QString::fromLatin1(country);
    }

    void everyMarketSignHasAShippedGlyph()
    {
        QFETCH(QString, country);
        const QString sign = marketFor(country).symbol;
        QVERIFY(!sign.isEmpty());
        const bool covered = std::any_of(m_fonts.cbegin(), m_fonts.cend(), [&](const QRawFont &font) {
            return std::all_of(sign.cbegin(), sign.cend(), [&](QChar c) { return font.supportsCharacter(c); });
        });
        QVERIFY2(covered, qPrintable(country + QStringLiteral(" ") + sign));
    }

    // A short text of each interface language, tried against the shipped fonts in the order the app tries them for
    // that language (the body face, then its script fallbacks): every character is drawn by one of them, and the
    // letters of the language's own script by the face its readers expect.
    void everyLanguageDrawsFromShippedFonts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scriptFamily"); // draws the letters the body face lacks; empty: it lacks none

        QTest::newRow("bn") << "bn" << QStringLiteral("নতুন বিক্রি · বাকি আদায়") << "Noto Sans Bengali";
        QTest::newRow("hi") << "hi" << QStringLiteral("नई बिक्री · ग्राहक का बकाया") << "Noto Sans Devanagari";
        QTest::newRow("ne") << "ne" << QStringLiteral("नयाँ बिक्री · ग्राहकको बाँकी") << "Noto Sans Devanagari";
        QTest::newRow("ar") << "ar" << QStringLiteral("بيع جديد · الباقي، شكرًا!") << "Noto Naskh Arabic";
        QTest::newRow("ur") << "ur" << QStringLiteral("نئی سیل · گاہکوں کا ادھار، شکریہ۔") << "Noto Nastaliq Urdu";
        QTest::newRow("es") << "es" << QStringLiteral("¿Cobrar en efectivo? Añadir señal · Pequeño") << "";
        QTest::newRow("it") << "it" << QStringLiteral("Più venduti · Quantità è già qui") << "";
        QTest::newRow("pt") << "pt" << QStringLiteral("Ação rápida · Preço à vista, não") << "";
    }

    void everyLanguageDrawsFromShippedFonts()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, scriptFamily);
        const QString body = QStringLiteral("Open Sans");
        const QStringList order = QStringList{body} + scriptFallbackFamilies(language);
        if (!scriptFamily.isEmpty())
            QVERIFY2(order.indexOf(scriptFamily) == 1, qPrintable(order.join(QStringLiteral(", "))));

        // From the font files alone: no character is left to a system font.
        for (const char32_t c : text.toUcs4()) {
            const auto draws = std::find_if(order.cbegin(), order.cend(), [&](const QString &family) {
                return m_regular.contains(family) && m_regular.value(family).supportsCharacter(uint(c));
            });
            const QString where = QStringLiteral("U+%1 of %2").arg(uint(c), 4, 16, QLatin1Char('0')).arg(language);
            QVERIFY2(draws != order.cend(), qPrintable(QStringLiteral("no shipped font draws ") + where));
            if (*draws != body)
                QVERIFY2(*draws == scriptFamily, qPrintable(where + QStringLiteral(" falls to ") + *draws));
        }

        // Laid out as the views lay it out, after start-up's choice for the language (the rows switch from one
        // language to the next as the settings do): every run comes from the body face or the language's face,
        // with no missing-glyph box among them.
        useScriptFontsFor(language);
        QTextLayout layout(text, QFont(body));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun &run : runs) {
            const QString family = run.rawFont().familyName();
            const bool expected = !family.compare(body, Qt::CaseInsensitive) ||
                                  (!scriptFamily.isEmpty() && !family.compare(scriptFamily, Qt::CaseInsensitive));
            QVERIFY2(expected, qPrintable(language + QStringLiteral(": ") + family));
            QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(language + QStringLiteral(": a box in ") + family));
        }
    }

    // Urdu as the views ask for it (the body or display face, any weight) is drawn in Nastaliq whose strokes stay
    // inside the line's box: boxes are sized from that box, so a stroke above or below it is cut off, and bold
    // letters set apart from their word overlap the next one.
    void urduStrokesStayInsideTheirLine_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("text");
        QTest::newRow("page title") << "Poppins" << int(QFont::Black) << 30 << QStringLiteral("گاہک");
        QTest::newRow("chip") << "Open Sans" << int(QFont::Bold) << 12 << QStringLiteral("سب");
        QTest::newRow("cart total") << "Open Sans" << int(QFont::DemiBold) << 16 << QStringLiteral("کل");
        QTest::newRow("bold link") << "Open Sans" << int(QFont::Bold) << 14 << QStringLiteral("پاس ورڈ بھول گئے؟");
        QTest::newRow("regular") << "Open Sans" << int(QFont::Normal) << 14 << QStringLiteral("نیا گاہک شامل کریں");
    }

    void urduStrokesStayInsideTheirLine()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(int, pixelSize);
        QFETCH(QString, text);
        useScriptFontsFor(QStringLiteral("ur"));
        const auto english = qScopeGuard([] { useScriptFontsFor(QStringLiteral("en")); });
        QFont font(family);
        font.setPixelSize(pixelSize);
        font.setWeight(QFont::Weight(weight));
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        QRectF ink;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.rawFont().familyName() != QLatin1String("Noto Nastaliq Urdu"))
                continue; // a space or a question mark of the body face
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (int i = 0; i < glyphs.size(); ++i)
                ink |= run.rawFont().pathForGlyph(glyphs.at(i)).boundingRect().translated(at.at(i));
        }
        QVERIFY(!ink.isEmpty());
        const QString where = QStringLiteral("ink %1..%2 in a line of %3")
                                  .arg(ink.top()).arg(ink.bottom()).arg(line.height());
        // Half a pixel either way is the edge of an antialiased stroke.
        QVERIFY2(ink.top() >= line.y() - 0.5 && ink.bottom() <= line.y() + line.height() + 0.5, qPrintable(where));
    }

    // The words of an Urdu label stand apart, each in its own place, the first on the right: the face's joins
    // are placed from their anchors' coordinates ("ذیلی کل" was drawn over itself when the toolkit placed them
    // on outline points that did not match).
    void urduWordsDoNotOverlap_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("text");
        QTest::newRow("subtotal") << int(QFont::DemiBold) << 13 << QStringLiteral("ذیلی کل");
        QTest::newRow("subtotal large") << int(QFont::Normal) << 40 << QStringLiteral("ذیلی کل");
        QTest::newRow("subtotal bold") << int(QFont::Bold) << 16 << QStringLiteral("ذیلی کل");
        QTest::newRow("loose goods") << int(QFont::Normal) << 14 << QStringLiteral("کھلا مال");
        QTest::newRow("three words") << int(QFont::DemiBold) << 20 << QStringLiteral("کل رقم ادا کریں");
    }

    void urduWordsDoNotOverlap()
    {
        QFETCH(int, weight);
        QFETCH(int, pixelSize);
        QFETCH(QString, text);
        useScriptFontsFor(QStringLiteral("ur"));
        const auto english = qScopeGuard([] { useScriptFontsFor(QStringLiteral("en")); });
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(pixelSize);
        font.setWeight(QFont::Weight(weight));
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        qreal previousLeft = std::numeric_limits<qreal>::max();
        qsizetype start = 0;
        for (const QString &word : text.split(QLatin1Char(' '))) {
            QRectF ink;
            for (const QGlyphRun &run : layout.glyphRuns(int(start), int(word.size()))) {
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> at = run.positions();
                for (int i = 0; i < glyphs.size(); ++i)
                    ink |= run.rawFont().pathForGlyph(glyphs.at(i)).boundingRect().translated(at.at(i));
            }
            QVERIFY2(!ink.isEmpty(), qPrintable(word));
            // Half a pixel is the edge of an antialiased stroke.
            QVERIFY2(ink.right() <= previousLeft + 0.5,
                     qPrintable(QStringLiteral("%1 ends at %2, the word before starts at %3")
                                    .arg(word).arg(ink.right()).arg(previousLeft)));
            previousLeft = ink.left();
            start += word.size() + 1;
        }
    }

    // The language menu names each language in its own words and its own script's face, whatever the interface
    // language: under Urdu the fallbacks put Nastaliq first, and "العربية" came out in it.
    void languageNamesDrawInTheirOwnFace_data()
    {
        QTest::addColumn<QString>("interface");
        for (const char *language : {"en", "ar", "ur", "bn"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void languageNamesDrawInTheirOwnFace()
    {
        QFETCH(QString, interface);
        useScriptFontsFor(interface);
        const auto english = qScopeGuard([] { useScriptFontsFor(QStringLiteral("en")); });
        LanguagePickerState state;
        state.setLocaleAccess([interface] { return interface; }, [](const QString &) {});
        const QHash<QString, QString> expected{{"en", "Open Sans"},           {"bn", "Noto Sans Bengali"},
                                               {"hi", "Noto Sans Devanagari"}, {"ne", "Noto Sans Devanagari"},
                                               {"ar", "Noto Naskh Arabic"},    {"ur", "Noto Nastaliq Urdu"},
                                               {"es", "Open Sans"},           {"it", "Open Sans"},
                                               {"pt", "Open Sans"}};
        for (const QVariant &entry : state.options()) {
            const QVariantMap option = entry.toMap();
            const QString code = option.value("code").toString();
            // As the menu asks for it: the option's face, else the body face.
            QFont font(option.value("nameFamily").toString().isEmpty() ? QStringLiteral("Open Sans")
                                                                       : option.value("nameFamily").toString());
            font.setPixelSize(13);
            font.setWeight(QFont::DemiBold);
            for (const QString &key : {QStringLiteral("nativeName"), QStringLiteral("shortLabel")}) {
                QTextLayout layout(option.value(key).toString(), font);
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                for (const QGlyphRun &run : layout.glyphRuns())
                    QVERIFY2(run.rawFont().familyName() == expected.value(code),
                             qPrintable(code + QStringLiteral(" ") + key + QStringLiteral(": ") +
                                        run.rawFont().familyName()));
            }
        }
    }

    // A chip centres its label by the label's box; an Urdu line's box is as tall as Nastaliq's highest strokes, so
    // a short word sat low in it. The shift puts the ink in the middle; text of every other script keeps its place.
    void urduInkCentresInItsLine_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<qreal>("offUnmoved"); // at least this far off the middle without the shift
        QTest::newRow("ur all") << "ur" << QStringLiteral("سب") << true << 3.0;
        QTest::newRow("ur loose, tall strokes") << "ur" << QStringLiteral("کھلا مال") << true << 0.0;
        QTest::newRow("ur latin") << "ur" << QStringLiteral("BKASH") << false << 0.0;
        QTest::newRow("ar all") << "ar" << QStringLiteral("الكل") << false << 0.0;
        QTest::newRow("en all") << "en" << QStringLiteral("All") << false << 0.0;
        QTest::newRow("bn all") << "bn" << QStringLiteral("সব") << false << 0.0;
        QTest::newRow("hi all") << "hi" << QStringLiteral("सभी") << false << 0.0;
        QTest::newRow("empty") << "ur" << QString() << false << 0.0;
    }

    void urduInkCentresInItsLine()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(bool, moves);
        QFETCH(qreal, offUnmoved);
        useScriptFontsFor(language);
        const auto english = qScopeGuard([] { useScriptFontsFor(QStringLiteral("en")); });
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        const int shift = nastaliqInkCentreShift(text, font);
        if (!moves) {
            QCOMPARE(shift, 0);
            return;
        }
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QRectF ink;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            for (int i = 0; i < glyphs.size(); ++i)
                ink |= run.rawFont().pathForGlyph(glyphs.at(i)).boundingRect().translated(run.positions().at(i));
        }
        const qreal off = line.y() + line.height() / 2 - ink.center().y();
        QVERIFY2(std::abs(off) >= offUnmoved, qPrintable(QString::number(off)));
        QVERIFY2(std::abs(off - shift) <= 0.5, qPrintable(QStringLiteral("%1 by %2").arg(off).arg(shift)));
    }

    void theShippedFontsAreRegisteredAtStartWithTheirLicences()
    {
        const QStringList &families = m_registered;
        for (const char *family :
             {"Open Sans", "Noto Sans Bengali", "Noto Sans Devanagari", "Noto Naskh Arabic", "Noto Nastaliq Urdu"})
            QVERIFY2(families.contains(QLatin1String(family)), family);
        QVERIFY(families.size() >= 4);
        for (const QString &family : scriptFallbackFamilies(QStringLiteral("en")))
            QVERIFY2(families.contains(family), qPrintable(family));
        // Each font folder carries the licence its files are shipped under.
        const QDir fonts(QStringLiteral(":/assets/fonts"));
        for (const QString &folder : fonts.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QStringList licences =
                QDir(fonts.filePath(folder))
                    .entryList({QStringLiteral("OFL*"), QStringLiteral("LICENSE*")}, QDir::Files);
            QVERIFY2(!licences.isEmpty(), qPrintable(folder));
        }
    }
};

QTEST_MAIN(TestCurrencyGlyphs)
#include "test_currency_glyphs.moc"
