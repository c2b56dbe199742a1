// Currency signs newer than the usual font families still need a glyph the app ships.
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

    void theRiyalSignHasAShippedGlyph()
    {
        const QString sign = marketFor(QStringLiteral("SA")).symbol;
        QCOMPARE(sign, QString(QChar(0x20C1)));
        const bool covered = std::any_of(m_fonts.cbegin(), m_fonts.cend(),
                                         [&](const QRawFont &font) { return font.supportsCharacter(sign[0]); });
        QVERIFY(covered);
    }
};

QTEST_MAIN(TestCurrencyGlyphs)
#include "test_currency_glyphs.moc"
