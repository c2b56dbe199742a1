import QtQuick
import Tillora

// A tender's mark for payment-method tiles: its logo when it has one and the picture loads, else the icon of its
// kind in the tender's accent (or in `iconColor` when given).
Item {
    id: mark
    objectName: "tenderLogo"

    property string code
    property real size: 28
    property color iconColor: visual.accent !== undefined ? visual.accent : AppTheme.onSurface

    readonly property var visual: TenderUi.visual(code)
    readonly property bool showsLogo: logo.status === Image.Ready

    implicitWidth: size
    implicitHeight: size

    Image {
        id: logo
        anchors.fill: parent
        visible: mark.showsLogo
        source: mark.visual.logo || ""
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        smooth: true
        sourceSize.width: Math.round(mark.size * 2)
        sourceSize.height: Math.round(mark.size * 2)
    }
    AppIcon {
        objectName: "tenderIcon"
        anchors.centerIn: parent
        visible: !mark.showsLogo
        codePoint: mark.visual.icon || 0
        size: mark.size * 0.8
        color: mark.iconColor
    }
}
