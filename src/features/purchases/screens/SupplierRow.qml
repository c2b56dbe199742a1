import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One supplier of the supplier book: its letter, name, phone and purchases, and what the shop
// owes it. The whole row opens the supplier; below 768 px a supplier with a phone has a call
// button of its own.
Item {
    id: row

    property string name
    property string initial: "?"
    property string phone
    property bool owed: false
    property string owedText
    property string meta
    property bool wide: true

    signal opened()
    signal called()

    implicitHeight: content.implicitHeight + (wide ? 40 : 28)

    MouseArea {
        id: hover
        objectName: "supplierRowTap"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.opened()
    }
    Rectangle {
        anchors.fill: parent
        color: "#F1F5F9"
        opacity: hover.containsMouse ? 0.6 : 0
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: row.wide ? 32 : 16
        anchors.rightMargin: row.wide ? 32 : 16
        anchors.topMargin: row.wide ? 20 : 14
        anchors.bottomMargin: row.wide ? 20 : 14
        spacing: row.wide ? 16 : 12

        SupplierInitial {
            objectName: "supplierRowInitial"
            Layout.alignment: Qt.AlignVCenter
            size: row.wide ? 56 : 44
            initial: row.initial
            owed: row.owed
        }

        // Texts start at the column's start edge, given explicitly: a Latin name or a number would
        // otherwise follow its own script and stand at the far end in right-to-left layouts
        // (explicit alignments are mirrored).
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 3
            Label {
                objectName: "supplierRowName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: row.wide ? 18 : 15
                font.weight: Font.Black
                color: "#0F172A"
            }
            RowLayout {
                visible: row.phone.length > 0
                Layout.fillWidth: true
                spacing: 6
                // The icon leads at the start edge; the number itself reads left to right in every language.
                AppIcon { codePoint: 0xE133; size: 12; color: "#94A3B8" } // phone
                Label {
                    objectName: "supplierRowPhone"
                    Layout.fillWidth: true
                    text: row.phone
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: row.wide ? 13 : 12
                    font.weight: Font.DemiBold
                    color: "#475569"
                }
            }
            Label {
                objectName: "supplierRowMeta"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: row.meta
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: row.wide ? 13 : 11
                font.weight: Font.DemiBold
                color: "#94A3B8"
            }
        }

        // What the shop owes, or settled.
        ColumnLayout {
            objectName: "supplierRowOwed"
            visible: row.owed
            Layout.alignment: Qt.AlignVCenter
            spacing: 0
            Label {
                Layout.alignment: Qt.AlignRight
                text: qsTr("suppliers.owed").toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.5
                color: "#94A3B8"
            }
            Label {
                objectName: "supplierRowOwedAmount"
                Layout.alignment: Qt.AlignRight
                text: row.owedText
                textFormat: Text.PlainText
                font.pixelSize: row.wide ? 17 : 14
                font.weight: Font.Black
                color: "#B45309"
            }
        }
        Rectangle {
            objectName: "supplierRowSettled"
            visible: !row.owed
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: settled.implicitWidth + 20
            implicitHeight: 26
            radius: 13
            color: "#ECFDF5"
            RowLayout {
                id: settled
                anchors.centerIn: parent
                spacing: 4
                AppIcon { codePoint: 0xE06C; size: 12; color: "#047857" } // check
                Label {
                    text: qsTr("suppliers.settled")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: "#047857"
                }
            }
        }

        RoundButton {
            id: callButton
            objectName: "supplierRowCall"
            visible: !row.wide && row.phone.length > 0
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 40
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: qsTr("suppliers.call")
            Accessible.name: qsTr("suppliers.call")
            onClicked: row.called()
            background: Rectangle { radius: 20; color: callButton.down ? "#CCFBF1" : "#F0FDFA" }
            contentItem: Item {
                AppIcon { anchors.centerIn: parent; codePoint: 0xE133; size: 16; color: "#0F766E" } // phone
            }
        }
        Rectangle {
            visible: row.wide
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: "#F8FAFC"
            AppIcon {
                anchors.centerIn: parent
                codePoint: Qt.application.layoutDirection === Qt.RightToLeft ? 0xE06E : 0xE06F // chevron to the reading end
                mirrorsInRtl: false // the glyph is already picked by direction
                size: 16
                color: "#94A3B8"
            }
        }
    }
}
