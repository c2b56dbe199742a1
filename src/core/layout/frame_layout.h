#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tillora {

struct MobileLayoutSpec;

// Which navigation surrounds a signed-in page, from the frame's width and the two layout
// preferences.
struct ShellFrame {
    bool wide = false;   // width >= 1024
    bool narrow = false; // width < 768
    QString navStyle;    // "sidebar", "rail", "bottom" or "slim"
    bool sidebar = false;
    bool sidebarStartsCollapsed = false;
    bool bottomBar = false;
    bool drawer = false;
    bool drawerMobile = false; // the drawer carries the store switcher
    QString topbarVariant;     // "full", "slim" or "compact"
    bool mobileDrawerFlag = false;
    bool showSupportLabel = true;
    QVariantMap toVariant() const;
};

// A width that is not a number is neither wide nor narrow.
ShellFrame shellFrameFor(double width, const QString &navStyle, const MobileLayoutSpec &mobile);

class ShellLayout final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ShellLayout(QObject *parent = nullptr) : QObject(parent) {}
    // The frame for a width and the stored layout ids (unknown ids read as "grid" and "bar").
    Q_INVOKABLE QVariantMap frame(double width, const QVariant &posLayout, const QVariant &mobileLayout) const;
};

} // namespace tillora
