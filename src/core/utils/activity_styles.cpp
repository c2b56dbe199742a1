/*
 * Supplies the texts, glyphs and colours for activity entries. Stock movement types are first
 * sorted into four groups by movementOf(), which both the icon and the colour lookup use, so the
 * two cannot disagree about a type. The colour matrix from saturationMatrix() is meant to be
 * passed to filteredColor().
 */
#include "activity_styles.h"

#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/theme/app_icons.h"
#include "core/utils/tenders.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

enum class Movement { in, out, back, other };

Movement movementOf(const QString &type)
{
    if (type == QLatin1String("MANUAL_ADD") || type == QLatin1String("PURCHASE"))
        return Movement::in;
    if (type == QLatin1String("MANUAL_REMOVE") || type == QLatin1String("DAMAGE"))
        return Movement::out;
    if (type == QLatin1String("RETURN"))
        return Movement::back;
    // Unknown types and other letter cases land here and get the amber tone with the two-way
    // arrow.
    return Movement::other;
}

} // namespace

QString activityText(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("tillora", utf8.constData());
}

QString paymentMethodLabel(const QString &method)
{
    return translationOf(paymentLabelKey(method)).value_or(method);
}

QList<double> saturationMatrix()
{
    constexpr double s = 0.2;
    constexpr double weights[3] = {0.2126, 0.7152, 0.0722};
    QList<double> matrix;
    matrix.reserve(20);
    for (int row = 0; row < 3; ++row) {
        // The red row becomes 0.2126 * 0.8 + 0.2 = 0.37008, then 0.57216 and 0.05776. Each row
        // sums to 1, so greys pass through unchanged.
        for (int column = 0; column < 3; ++column)
            matrix.append(weights[column] * (1 - s) + (row == column ? s : 0.0));
        matrix.append(0.0);
        matrix.append(0.0);
    }
    matrix.append({0.0, 0.0, 0.0, 1.0, 0.0});
    return matrix;
}

QColor filteredColor(const QColor &colour, const QList<double> &matrix)
{
    // The row * 5 + column lookups below need exactly 20 entries; with another size the colour
    // comes back unfiltered.
    if (matrix.size() != 20)
        return colour;
    const double in[4] = {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
    double out[4];
    for (int row = 0; row < 4; ++row) {
        double v = matrix.at(row * 5 + 4);
        for (int column = 0; column < 4; ++column)
            v += matrix.at(row * 5 + column) * in[column];
        out[row] = std::clamp(v, 0.0, 1.0);
    }
    return QColor::fromRgbF(float(out[0]), float(out[1]), float(out[2]), float(out[3]));
}

QString adjQuantityText(double quantity)
{
    const QString sign = quantity > 0 ? QStringLiteral("+") : QString();
    if (quantity == 0)
        return QStringLiteral("0"); // -0 too
    // 5.0 gives "+5", while 2.5 falls through to the shortest form. Negative numbers bring their
    // own minus, so only a plus is ever added.
    if (std::isfinite(quantity) && quantity == std::round(quantity))
        return sign + QString::number(quantity, 'f', 0);
    return sign + QString::number(quantity, 'f', QLocale::FloatingPointShortest);
}

char32_t adjTypeIcon(const QString &type)
{
    switch (movementOf(type)) {
    case Movement::in: return icons::kTrendingUp;
    case Movement::out: return icons::kTrendingDown;
    case Movement::back: return icons::kUndo;
    case Movement::other: break;
    }
    return icons::kArrowLeftRight;
}

TonePair adjTypeColors(const QString &type)
{
    switch (movementOf(type)) {
    case Movement::in: return {QColor(0x10B981), QColor(0x059669)};
    case Movement::out: return {QColor(0xF43F5E), QColor(0xE11D48)};
    case Movement::back: return {QColor(0x3B82F6), QColor(0x2563EB)};
    case Movement::other: break;
    }
    return {QColor(0xF59E0B), QColor(0xD97706)};
}

} // namespace tillora
