/*
 * Writes the theme's constants into the application-wide palette and default font, and passes the
 * label shift for views on to nastaliqInkCentreShift().
 */
#include "app_theme.h"

#include "core/theme/app_fonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace tillora {

AppTheme::AppTheme(QObject *parent) : QObject(parent) {}

void AppTheme::applyTo(QGuiApplication &app)
{
    // Starting from the current palette keeps the roles not set here. setColor() without a colour
    // group covers active, inactive and disabled alike, so disabled text gets the same colour.
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, QColor(kBackground));
    palette.setColor(QPalette::WindowText, QColor(kOnSurface));
    palette.setColor(QPalette::Base, QColor(kSurface));
    palette.setColor(QPalette::AlternateBase, QColor(kSecondary));
    palette.setColor(QPalette::Text, QColor(kOnSurface));
    palette.setColor(QPalette::Button, QColor(kSurface));
    palette.setColor(QPalette::ButtonText, QColor(kOnSurface));
    palette.setColor(QPalette::Highlight, QColor(kPrimary));
    palette.setColor(QPalette::HighlightedText, QColor(kOnPrimary));
    palette.setColor(QPalette::Mid, QColor(kOutline));
    palette.setColor(QPalette::PlaceholderText, QColor(0x64748B));
    app.setPalette(palette);

    QFont font(QStringLiteral("Open Sans"));
    // Steers Qt to a sans-serif substitute when the family is not available.
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
}

int AppTheme::inkCentreShift(const QString &text, const QFont &font) const
{
    return nastaliqInkCentreShift(text, font);
}

} // namespace tillora
