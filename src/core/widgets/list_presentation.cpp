/*
 * Holds the arithmetic behind the list views: sharing out column widths, centring a row, vetting
 * picture addresses and dimming colours. The functions keep no state; the variants for views
 * convert their arguments and hand over to the plain ones.
 */
#include "list_presentation.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tillora {

ListPresentation::ListPresentation(QObject *parent)
    : QObject(parent)
{
}

QList<double> ListPresentation::columnWidths(const QList<int> &flexes, double width)
{
    double total = 0;
    for (int flex : flexes)
        total += std::max(1, flex);
    QList<double> out;
    // Shares 2, 0 and 1 count as 2, 1 and 1, so a width of 400 gives 200, 100 and 100. A negative
    // width gives zeros.
    for (int flex : flexes)
        out.append(total > 0 ? std::max(0.0, width) * std::max(1, flex) / total : 0);
    return out;
}

QVariantList ListPresentation::columnWidthsOf(const QVariantList &flexes, double width)
{
    QList<int> shares;
    for (const QVariant &flex : flexes)
        shares.append(flex.toInt());
    QVariantList out;
    for (double w : columnWidths(shares, width))
        out.append(w);
    return out;
}

double ListPresentation::centredContentY(double itemTop, double itemHeight, double viewHeight,
                                         double contentHeight, double originY)
{
    const double wanted = itemTop - (viewHeight - itemHeight) / 2;
    // Content shorter than the view makes this equal to originY, never less, as clamp needs its
    // bounds in order.
    const double last = originY + std::max(0.0, contentHeight - viewHeight);
    return std::clamp(wanted, originY, last);
}

bool ListPresentation::isPictureAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

unsigned ListPresentation::saturate(unsigned argb, double saturation)
{
    const double r = (argb >> 16) & 0xFF;
    const double g = (argb >> 8) & 0xFF;
    const double b = argb & 0xFF;
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    auto channel = [&](double c) {
        // Each channel moves towards the luma: pure red at 0.3 has luma 54.2 and becomes 114, 38,
        // 38. A saturation above 1 can leave the byte range, hence the clamp.
        return unsigned(std::clamp(std::lround(luma + (c - luma) * saturation), 0L, 255L));
    };
    return (argb & 0xFF000000u) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

QColor ListPresentation::saturatedColor(const QColor &color, double saturation)
{
    return QColor::fromRgba(saturate(color.rgba(), saturation));
}

} // namespace tillora
