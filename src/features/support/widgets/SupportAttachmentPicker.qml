import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The photo row under a support message: a thumbnail per attached photo, a spinner tile per
// upload, the add tile while fewer than three are there. The host owns `list`; every rule is in
// SupportAttachmentPickerState.
Column {
    id: picker
    objectName: "supportAttachmentPicker"

    required property SupportAttachmentList list
    property bool disabled: false
    property bool compact: false
    readonly property alias pickerState: pickerState
    readonly property real tileSize: compact ? SupportViewRules.compactThumbnailSize : SupportViewRules.thumbnailSize

    spacing: 6

    SupportAttachmentPickerState {
        id: pickerState
        list: picker.list
        disabled: picker.disabled
        compact: picker.compact
        view: picker
    }
    Component.onDestruction: pickerState.viewGone()

    Flow {
        id: row
        width: picker.width
        spacing: picker.compact ? 6 : 10

        Repeater {
            model: picker.list ? picker.list.items : []
            delegate: Rectangle {
                id: thumb
                required property var modelData
                required property int index
                objectName: "supportThumbnail_" + index
                width: picker.tileSize
                height: picker.tileSize
                radius: picker.compact ? 10 : 14
                color: "#F1F5F9"
                clip: true
                SupportAttachmentImage {
                    anchors.fill: parent
                    attachment: thumb.modelData
                    fallbackSize: 18
                }
                AbstractButton {
                    objectName: "supportRemovePhoto_" + thumb.index
                    visible: pickerState.removable
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 4
                    width: 22
                    height: 22
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("support.removePhoto")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("support.removePhoto")
                    ToolTip.delay: 500
                    onClicked: pickerState.remove(thumb.modelData.id)
                    background: Rectangle { radius: 11; color: "#CC0F172A" }
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 12; color: "white" }
                }
            }
        }
        Repeater {
            model: pickerState.uploadsInFlight
            delegate: Rectangle {
                required property int index
                objectName: "supportPendingTile_" + index
                width: picker.tileSize
                height: picker.tileSize
                radius: picker.compact ? 10 : 14
                color: "#F8FAFC"
                border.width: 1
                border.color: "#E2E8F0"
                AppSpinner {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                }
            }
        }
        // The add tile: a round icon button when compact, a labelled tile otherwise.
        AbstractButton {
            id: addTile
            objectName: "supportAddPhoto"
            visible: pickerState.showAddTile
            enabled: pickerState.addEnabled
            width: picker.compact ? 40 : picker.tileSize
            height: picker.compact ? 40 : picker.tileSize
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("support.addPhoto")
            ToolTip.visible: picker.compact && hovered
            ToolTip.text: qsTr("support.addPhoto")
            ToolTip.delay: 500
            onClicked: pickerState.add()
            background: Rectangle {
                radius: picker.compact ? 20 : 14
                color: picker.compact ? (addTile.down ? "#E2E8F0" : "transparent") : (addTile.down ? "#E2E8F0" : "#F8FAFC")
                border.width: picker.compact ? 0 : 1
                border.color: "#CBD5E1"
            }
            contentItem: Item {
                ColumnLayout {
                    anchors.centerIn: parent
                    width: parent.width - 8
                    spacing: 4
                    AppIcon {
                        Layout.alignment: Qt.AlignHCenter
                        codePoint: SupportViewRules.icons_imagePlus
                        size: picker.compact ? 20 : 22
                        color: "#475569"
                        opacity: addTile.enabled ? 1 : 0.5
                    }
                    Text {
                        visible: !picker.compact
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("support.addPhoto")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: "#475569"
                    }
                }
            }
        }
    }
    Text {
        objectName: "supportPhotoHint"
        visible: pickerState.showHint
        width: picker.width
        text: qsTr("support.photoHint")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: "#64748B"
    }
}
