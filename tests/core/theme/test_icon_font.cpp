// Icons are glyphs of the one shipped icon font: every code point the app draws must be in it, and start-up must
// register the font under the family the views ask for, or the icons silently fall back to boxes.
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/layout/nav_items.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>

using namespace tillora;

class TestIconFont : public QObject {
    Q_OBJECT

private slots:
    void everyUsedGlyphIsInTheShippedFont()
    {
        QFile file(QStringLiteral(":/assets/fonts/lucide/lucide.ttf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QRawFont font(file.readAll(), 16);
        QVERIFY(font.isValid());
        QCOMPARE(font.familyName(), QLatin1String(AppTheme::kIconFontFamily));
        QList<char32_t> used(std::begin(icons::kUsed), std::end(icons::kUsed));
        // The navigation tables carry their own glyphs.
        for (const QList<NavItem> *table : {&navItems(), &bottomBarItems(), &moreItems()}) {
            for (const NavItem &item : *table)
                used.append(char32_t(item.icon));
        }
        for (char32_t codePoint : used) {
            QVERIFY2(font.supportsCharacter(uint(codePoint)), qPrintable(QString::number(codePoint, 16)));
            // A glyph that exists but draws nothing would pass the look-up alone.
            const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
            QCOMPARE(glyphs.size(), 1);
            QVERIFY(!font.pathForGlyph(glyphs.first()).isEmpty());
        }
    }

    void theIconFontIsRegisteredAtStartWithItsLicence()
    {
        QVERIFY(loadShippedFonts().contains(QLatin1String(AppTheme::kIconFontFamily)));
        QVERIFY(QFontDatabase::families().contains(QLatin1String(AppTheme::kIconFontFamily)));
        QVERIFY(QFile::exists(QStringLiteral(":/assets/fonts/lucide/LICENSE")));
    }
};

QTEST_MAIN(TestIconFont)
#include "test_icon_font.moc"
