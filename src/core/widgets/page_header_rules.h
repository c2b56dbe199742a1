#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// How a page's title bar adapts to the window: three width steps (S from 640, M from 768,
// L from 1024) decide the back button, the title size, the subtitle, the refresh button and
// whether everything fits on one row. QML reaches it as the singleton "PageHeaderRules".
class PageHeaderRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kSmallFrom = 640;
    static constexpr int kMediumFrom = 768;
    static constexpr int kLargeFrom = 1024;
    static constexpr int kRefreshSide = 40;
    static constexpr int kRefreshGap = 8;

    explicit PageHeaderRules(QObject *parent = nullptr);

    Q_INVOKABLE static bool isSmall(double w) { return w >= kSmallFrom; }
    Q_INVOKABLE static bool isMedium(double w) { return w >= kMediumFrom; }
    Q_INVOKABLE static bool isLarge(double w) { return w >= kLargeFrom; }

    Q_INVOKABLE static int backSize(double w) { return isSmall(w) ? 48 : 40; }
    Q_INVOKABLE static int backRadius(double w) { return isSmall(w) ? 16 : 12; }
    Q_INVOKABLE static int backGap(double w) { return isSmall(w) ? 16 : 12; }
    Q_INVOKABLE static int titleSize(double w) { return isMedium(w) ? 30 : isSmall(w) ? 24 : 20; }
    Q_INVOKABLE static int titlePadding(double w) { return isMedium(w) ? 8 : 4; }
    Q_INVOKABLE static bool showsSubtitle(double w, bool compact) { return isMedium(w) && !compact; }
    Q_INVOKABLE static bool showsRefresh(double w, bool hasRefresh) { return isLarge(w) && hasRefresh; }
    // Compact or S: title and actions on one row; else the actions go under the title.
    Q_INVOKABLE static bool oneRow(double w, bool compact) { return compact || isSmall(w); }

    // Refresh beside actions: the actions get at most the width left by the refresh square and
    // its gap; the square is as tall as the actions, within 40 and the height available.
    Q_INVOKABLE static double actionsMaxWidth(double available) { return available - 48 > 0 ? available - 48 : 0; }
    Q_INVOKABLE static double refreshSide(double actionsHeight, double maxHeight);
};

} // namespace tillora
