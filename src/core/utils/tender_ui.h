#pragma once

#include "core/utils/tenders.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// How every payment-method grid draws a tender: its logo or the icon of its kind, its name, its accent colours.
struct TenderColors {
    QColor accent; // icon, border and text of a chosen tile
    QColor light;  // its background
};

struct TenderVisual {
    QString code;
    QString labelKey;
    std::optional<QString> asset; // "assets/images/" + the logo's file name; none without a shipped logo
    char32_t icon;                // glyph of the tender's tone in the icon font
    TenderColors colors;
};

TenderColors tenderColors(TenderAccent accent);
char32_t tenderIcon(TenderTone tone);

// The tender's description; an unknown code throws what `tender` throws. Screens show the logo when there is an
// asset and it loads, the icon otherwise.
TenderVisual tenderVisual(const QString &code);

// The same for the views: { code, labelKey, logo ("qrc:/assets/images/…" or ""), icon, accent, light }; an
// unknown code gives an empty map (a view must not throw) and is reported.
class TenderUi : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TenderUi(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static QVariantMap visual(const QString &code);
};

} // namespace tillora
