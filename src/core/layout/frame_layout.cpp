#include "frame_layout.h"

#include "core/theme/app_theme.h"
#include "core/utils/pos_layout.h"

#include <cmath>

namespace tillora {

QVariantMap ShellFrame::toVariant() const
{
    return {{QStringLiteral("wide"), wide},
            {QStringLiteral("narrow"), narrow},
            {QStringLiteral("navStyle"), navStyle},
            {QStringLiteral("sidebar"), sidebar},
            {QStringLiteral("sidebarStartsCollapsed"), sidebarStartsCollapsed},
            {QStringLiteral("bottomBar"), bottomBar},
            {QStringLiteral("drawer"), drawer},
            {QStringLiteral("drawerMobile"), drawerMobile},
            {QStringLiteral("topbarVariant"), topbarVariant},
            {QStringLiteral("mobileDrawerFlag"), mobileDrawerFlag},
            {QStringLiteral("showSupportLabel"), showSupportLabel}};
}

ShellFrame shellFrameFor(double width, const QString &navStyle, const MobileLayoutSpec &mobile)
{
    ShellFrame f;
    const bool known = std::isfinite(width);
    f.wide = known && width >= AppTheme::kShellWideFrom;
    f.narrow = known && width < AppTheme::kShellNarrowBelow;
    f.navStyle = navStyle;
    const bool sideNav = navStyle == QLatin1String("sidebar") || navStyle == QLatin1String("rail");
    f.bottomBar = f.narrow ? mobile.bottomBar : (navStyle == QLatin1String("bottom") || !f.wide);
    f.drawer = (navStyle == QLatin1String("slim") && f.wide) || (f.narrow && mobile.drawer);
    f.drawerMobile = f.drawer && f.narrow && mobile.drawer;
    f.sidebar = f.wide && sideNav;
    f.sidebarStartsCollapsed = navStyle == QLatin1String("rail");
    if (navStyle == QLatin1String("slim"))
        f.topbarVariant = QStringLiteral("slim");
    else if (navStyle == QLatin1String("bottom"))
        f.topbarVariant = QStringLiteral("compact");
    else
        f.topbarVariant = QStringLiteral("full");
    f.mobileDrawerFlag = mobile.drawer;
    f.showSupportLabel = f.narrow ? mobile.showSupportLabel : true;
    return f;
}

QVariantMap ShellLayout::frame(double width, const QVariant &posLayout, const QVariant &mobileLayout) const
{
    return shellFrameFor(width, posLayoutSpec(posLayout).nav, mobileLayoutSpec(mobileLayout)).toVariant();
}

} // namespace tillora
