// Currency signs newer than the usual font families still need a glyph the app ships.
#include "core/theme/app_fonts.h"
#include "core/utils/markets.h"

#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QTest>

using namespace tillora;

class TestCurrencyGlyphs : public QObject {
    Q_OBJECT

    QList<QRawFont> m_fonts;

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
        }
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

    void theShippedFontsAreRegisteredAtStart()
    {
        const QStringList families = loadShippedFonts();
        for (const char *family : {"Open Sans", "Noto Sans Bengali", "Noto Sans Devanagari"})
            QVERIFY2(families.contains(QLatin1String(family)), family);
        QVERIFY(families.size() >= 4);
    }
};

QTEST_MAIN(TestCurrencyGlyphs)
#include "test_currency_glyphs.moc"
