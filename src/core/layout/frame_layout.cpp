/*
 * Works out which navigation parts the app frame shows for a given window size and layout setting.
 * ShellLayout is the entry for views: it turns their loose values into specs, passes them to
 * shellFrameFor or navDrawerLookFor, and returns the result as a map. Those two functions keep no
 * state, so a view has to call again when the size or setting changes.
 */
#include "frame_layout.h"

#include "core/theme/app_theme.h"
#include "core/utils/pos_layout.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace tillora {

namespace {

// Window heights up to this leave the navigation too little room for its section titles.
constexpr int kNavCompactMaxHeight = 860;

} // namespace

// The keys are plain strings that the compiler cannot check against their readers, so renaming one
// means updating the views as well.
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
    // A NaN or infinite width is neither wide nor narrow. The frame then has no sidebar and uses
    // the bottom bar.
    const bool known = std::isfinite(width);
    f.wide = known && width >= AppTheme::kShellWideFrom;
    f.narrow = known && width < AppTheme::kShellNarrowBelow;
    f.navStyle = navStyle;
    const bool sideNav = navStyle == QLatin1String("sidebar") || navStyle == QLatin1String("rail");
    // On narrow windows the mobile spec decides alone. In between, even the "sidebar" style gets
    // the bottom bar, because the sidebar needs a wide window.
    f.bottomBar = f.narrow ? mobile.bottomBar : (navStyle == QLatin1String("bottom") || !f.wide);
    f.drawer = (navStyle == QLatin1String("slim") && f.wide) || (f.narrow && mobile.drawer);
    f.drawerMobile = f.drawer && f.narrow && mobile.drawer;
    f.sidebar = f.wide && sideNav;
    // Depends on the style only, so it can be true while no sidebar is shown.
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

QVariantMap NavDrawerLook::toVariant() const
{
    return {{QStringLiteral("compact"), compact}, {QStringLiteral("tileHeight"), tileHeight}};
}

NavDrawerLook navDrawerLookFor(double windowWidth, double windowHeight)
{
    NavDrawerLook look;
    const bool wide = std::isfinite(windowWidth) && windowWidth >= AppTheme::kShellWideFrom;
    // The limit is inclusive: a wide window 860 high is compact, one 861 high is not. Windows that
    // are not wide are never compact.
    look.compact = wide && std::isfinite(windowHeight) && windowHeight <= kNavCompactMaxHeight;
    look.tileHeight = wide ? 36 : 44;
    return look;
}

QString accountInitial(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    // Cutting at a grapheme boundary keeps a letter together with its combining accent, or a
    // surrogate pair whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

QVariantMap ShellLayout::drawerLook(double windowWidth, double windowHeight) const
{
    return navDrawerLookFor(windowWidth, windowHeight).toVariant();
}

QVariantMap ShellLayout::frame(double width, const QVariant &posLayout, const QVariant &mobileLayout) const
{
    return shellFrameFor(width, posLayoutSpec(posLayout).nav, mobileLayoutSpec(mobileLayout)).toVariant();
}

} // namespace tillora
