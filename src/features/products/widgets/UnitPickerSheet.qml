import QtQuick
import QtQuick.Controls
import Tillora

// Every unit, grouped by family, with a search. A tap on a tile closes the sheet and reports
// the tile's code (also the selected one's); a sheet dismissed by a drag, a tap outside or
// Escape reports nothing.
AppPopup {
    id: sheet
    objectName: "unitPickerSheet"

    property string currentUnit
    readonly property real windowHeight: parent ? parent.height : 800
    // Lifted above the on-screen keyboard while it shows; a desktop window has no bottom
    // safe-area inset to keep free otherwise.
    readonly property real bottomLift: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    readonly property var families: UnitPickerRules.families(search.text)

    signal picked(string code)

    function pick(code) {
        close()
        picked(code)
    }

    parent: Overlay.overlay
    x: 0
    width: parent ? parent.width : 0
    height: Math.min(frame.implicitHeight, windowHeight * 0.78)
    y: (parent ? parent.height : 0) - height + dragOffset
    padding: 0
    background: null
    property real dragOffset: 0

    Overlay.modal: Rectangle { color: "#660F172A" }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    onAboutToShow: {
        search.text = ""
        dragOffset = 0
    }

    contentItem: Rectangle {
        id: frame
        color: "#FFFFFF"
        radius: 28
        implicitHeight: top.height + 1 + content.contentHeight + sheet.bottomLift

        // Only the top corners are round.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }

        Column {
            id: top
            width: parent.width
            topPadding: 12
            bottomPadding: 12
            spacing: 14

            Item {
                width: parent.width
                height: 5
                Rectangle {
                    objectName: "unitSheetHandle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 5
                    radius: 2.5
                    color: "#CBD5E1"
                }
            }
            Row {
                x: 20
                spacing: 12
                Rectangle {
                    width: 36
                    height: 36
                    radius: 10
                    color: "#EDE9FE"
                    AppIcon {
                        anchors.centerIn: parent
                        codePoint: UnitPickerRules.moreUnitsIcon
                        size: 18
                        color: "#7C3AED"
                    }
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("product.unitPickerTitle")
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.weight: Font.ExtraBold
                    color: "#0F172A"
                }
            }
            TextField {
                id: search
                objectName: "unitSearch"
                x: 20
                width: parent.width - 40
                height: 44
                leftPadding: LayoutMirroring.enabled ? 10 : 40
                rightPadding: LayoutMirroring.enabled ? 40 : 10
                placeholderText: qsTr("product.unitSearch")
                placeholderTextColor: "#94A3B8"
                font.pixelSize: 15
                background: Rectangle {
                    radius: 12
                    color: "#F1F5F9"
                    border.width: search.activeFocus ? 1 : 0
                    border.color: "#0F172A"
                }
                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE151 // search
                    size: 18
                    color: "#94A3B8"
                }
            }
        }
        // A downward drag on the sheet's head dismisses it.
        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
            onActiveChanged: {
                if (active)
                    return
                if (sheet.dragOffset > 80)
                    sheet.close()
                else
                    sheet.dragOffset = 0
            }
        }

        Rectangle {
            id: divider
            anchors.top: top.bottom
            width: parent.width
            height: 1
            color: "#E2E8F0"
        }

        Flickable {
            id: content
            objectName: "unitSheetContent"
            anchors.top: divider.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: sheet.bottomLift
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                x: 20
                width: content.width - 40
                topPadding: 16
                bottomPadding: 20

                Repeater {
                    model: sheet.families
                    delegate: Column {
                        id: familyBlock
                        required property var modelData
                        required property int index
                        width: body.width
                        topPadding: index === 0 ? 0 : 16
                        spacing: 8

                        Row {
                            objectName: "unitFamily_" + familyBlock.modelData.family
                            width: parent.width
                            spacing: 8
                            Rectangle {
                                id: familyIcon
                                width: 24
                                height: 24
                                radius: 7
                                color: familyBlock.modelData.tint
                                AppIcon {
                                    anchors.centerIn: parent
                                    codePoint: familyBlock.modelData.icon
                                    size: 14
                                    color: familyBlock.modelData.accent
                                }
                            }
                            Label {
                                id: familyTitle
                                anchors.verticalCenter: parent.verticalCenter
                                text: familyBlock.modelData.title
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                font.letterSpacing: 1.2
                                color: "#64748B"
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(0, parent.width - familyIcon.width - familyTitle.implicitWidth - 16)
                                height: 1
                                color: "#E2E8F0"
                            }
                        }

                        Flow {
                            id: grid
                            // As many tiles per line as fit at most 96 wide, 6 apart.
                            readonly property int perLine: Math.max(1, Math.ceil((width + 6) / (96 + 6)))
                            readonly property real tileWidth: (width - 6 * (perLine - 1)) / perLine
                            width: parent.width
                            spacing: 6
                            Repeater {
                                model: familyBlock.modelData.units
                                delegate: UnitTile {
                                    required property var modelData
                                    width: grid.tileWidth
                                    code: modelData.code
                                    name: modelData.name
                                    showCode: modelData.showCode
                                    selected: modelData.code === sheet.currentUnit
                                    accent: familyBlock.modelData.accent
                                    onTapped: sheet.pick(modelData.code)
                                }
                            }
                        }
                    }
                }

                Column {
                    objectName: "unitNoMatch"
                    visible: sheet.families.length === 0
                    width: body.width
                    topPadding: 56
                    bottomPadding: 56
                    spacing: 12
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 56
                        height: 56
                        radius: 28
                        color: "#F1F5F9"
                        AppIcon {
                            anchors.centerIn: parent
                            codePoint: 0xE151 // search
                            size: 24
                            color: "#94A3B8"
                        }
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("product.unitNoMatch")
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: "#64748B"
                    }
                }
            }
        }
    }
}
