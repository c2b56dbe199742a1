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

// The navigation drawer's sizes for the window it slides over: compact (no section titles, the
// small tiles) on a wide window at most 860 high; desktop tiles from 1024 wide, phone tiles below.
struct NavDrawerLook {
    bool compact = false;
    int tileHeight = 44;
    QVariantMap toVariant() const;
};
NavDrawerLook navDrawerLookFor(double windowWidth, double windowHeight);

// The account row's avatar letter: the trimmed name's first user-perceived character (one
// grapheme cluster, so "e" with a combining accent, or a Bengali consonant with its vowel sign,
// stays whole) in upper case; "?" for an empty name.
QString accountInitial(const QString &name);

class ShellLayout final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ShellLayout(QObject *parent = nullptr) : QObject(parent) {}
    // The frame for a width and the stored layout ids (unknown ids read as "grid" and "bar").
    Q_INVOKABLE QVariantMap frame(double width, const QVariant &posLayout, const QVariant &mobileLayout) const;
    // navDrawerLookFor as { compact, tileHeight }.
    Q_INVOKABLE QVariantMap drawerLook(double windowWidth, double windowHeight) const;
    Q_INVOKABLE QString accountInitial(const QString &name) const { return tillora::accountInitial(name); }
};

} // namespace tillora
