#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QGuiApplication;

namespace tillora {

// The one light theme: colours, type, shapes and the width thresholds every view reads.
// QML reaches it as the singleton "AppTheme"; C++ uses the constants.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor primary MEMBER m_primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER m_onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER m_secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER m_onSecondary CONSTANT)
    Q_PROPERTY(QColor error MEMBER m_error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER m_onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER m_surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER m_onSurface CONSTANT)
    Q_PROPERTY(QColor outline MEMBER m_outline CONSTANT)
    Q_PROPERTY(QColor background MEMBER m_background CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER m_cardShadow CONSTANT)
    Q_PROPERTY(QString bodyFont MEMBER m_bodyFont CONSTANT)
    Q_PROPERTY(QString displayFont MEMBER m_displayFont CONSTANT)
    Q_PROPERTY(QString iconFont MEMBER m_iconFont CONSTANT)
    Q_PROPERTY(int displayWeight MEMBER m_displayWeight CONSTANT)
    Q_PROPERTY(int appBarTitleSize MEMBER m_appBarTitleSize CONSTANT)
    Q_PROPERTY(int cardRadius MEMBER m_cardRadius CONSTANT)
    Q_PROPERTY(int buttonRadius MEMBER m_buttonRadius CONSTANT)
    Q_PROPERTY(int fieldPadding MEMBER m_fieldPadding CONSTANT)
    Q_PROPERTY(int themeChangeMs MEMBER m_themeChangeMs CONSTANT)
    Q_PROPERTY(int shellWideFrom MEMBER m_shellWideFrom CONSTANT)
    Q_PROPERTY(int shellNarrowBelow MEMBER m_shellNarrowBelow CONSTANT)
    Q_PROPERTY(int posDesktopFrom MEMBER m_posDesktopFrom CONSTANT)
    Q_PROPERTY(int sheetDialogFrom MEMBER m_sheetDialogFrom CONSTANT)

public:
    // nastaliqInkCentreShift() for the views: a label moved by it has its Urdu ink in the middle of its box.
    Q_INVOKABLE int inkCentreShift(const QString &text, const QFont &font) const;

    // Colour scheme.
    static constexpr QRgb kPrimary = 0x2563EB;
    static constexpr QRgb kOnPrimary = 0xFFFFFF;
    static constexpr QRgb kSecondary = 0xF1F5F9;
    static constexpr QRgb kOnSecondary = 0x0F172A;
    static constexpr QRgb kError = 0xEF4444;
    static constexpr QRgb kOnError = 0xFFFFFF;
    static constexpr QRgb kSurface = 0xFFFFFF;
    static constexpr QRgb kOnSurface = 0x0F172A;
    static constexpr QRgb kOutline = 0xE2E8F0;
    static constexpr QRgb kBackground = 0xF8FAFC;

    // Shapes and type.
    static constexpr int kCardRadius = 12;
    static constexpr int kButtonRadius = 8;
    static constexpr int kFieldPadding = 16;
    static constexpr int kDisplayWeight = 600;
    static constexpr int kAppBarTitleSize = 20;
    static constexpr int kThemeChangeMs = 200;
    // The family of the shipped icon font (assets/fonts/lucide); glyphs are in app_icons.h.
    static constexpr const char *kIconFontFamily = "lucide";

    // Width thresholds in logical pixels.
    static constexpr int kShellWideFrom = 1024;
    static constexpr int kShellNarrowBelow = 768;
    static constexpr int kPosDesktopFrom = 1024;
    static constexpr int kSheetDialogFrom = 640;

    explicit AppTheme(QObject *parent = nullptr);

    // Puts the theme's colours into the application palette, so Qt Quick Controls draw with them.
    static void applyTo(QGuiApplication &app);

private:
    QColor m_primary{kPrimary};
    QColor m_onPrimary{kOnPrimary};
    QColor m_secondary{kSecondary};
    QColor m_onSecondary{kOnSecondary};
    QColor m_error{kError};
    QColor m_onError{kOnError};
    QColor m_surface{kSurface};
    QColor m_onSurface{kOnSurface};
    QColor m_outline{kOutline};
    QColor m_background{kBackground};
    QColor m_cardShadow{QColor(0, 0, 0, 13)}; // black at 5 %
    QString m_bodyFont{QStringLiteral("Open Sans")};
    QString m_displayFont{QStringLiteral("Poppins")};
    QString m_iconFont{QString::fromLatin1(kIconFontFamily)};
    int m_displayWeight = kDisplayWeight;
    int m_appBarTitleSize = kAppBarTitleSize;
    int m_cardRadius = kCardRadius;
    int m_buttonRadius = kButtonRadius;
    int m_fieldPadding = kFieldPadding;
    int m_themeChangeMs = kThemeChangeMs;
    int m_shellWideFrom = kShellWideFrom;
    int m_shellNarrowBelow = kShellNarrowBelow;
    int m_posDesktopFrom = kPosDesktopFrom;
    int m_sheetDialogFrom = kSheetDialogFrom;
};

} // namespace tillora
