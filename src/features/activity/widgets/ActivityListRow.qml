import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One row of the activity lists, drawn from a face of ActivityFilters; `kind` says how its
// columns lie: "sale" (identity, amount, method, status, action), "detail" (identity, figure,
// badge with note, action) or "discount" (identity, amount, badge, by user, action). Wide from
// a window width of 768, stacked below. The whole row is one tap target.
AbstractButton {
    id: row
    objectName: "activityListRow"

    required property var face
    property string kind: "detail"
    property var tapAction: null
    property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: ActivityFilters.wideRows(windowWidth)
    readonly property real gap: 16
    readonly property var flexes: kind === "sale" ? [2, 1, 1, 1, 1] : kind === "discount" ? [2, 1, 1, 1, 1] : [2, 1, 2, 1]
    readonly property real innerWidth: width - (wide ? 64 : 40)

    function share(flex) {
        let total = 0
        for (const f of flexes)
            total += f
        return (innerWidth - gap * (flexes.length - 1)) * flex / total
    }

    implicitHeight: wide ? wideRow.implicitHeight + 32 : narrowColumn.implicitHeight + 40
    focusPolicy: Qt.NoFocus
    Accessible.name: face.title
    onClicked: if (typeof tapAction === "function") tapAction()

    background: Rectangle {
        color: row.down ? "#F8FAFC" : "#FFFFFF"
        border.width: 1
        border.color: "#EEF2F7"
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            color: row.face.tint
        }
    }

    // Texts are set from their column's start edge, given explicitly: left to right a receipt
    // number or an amount would otherwise follow its own script's direction and stand at the
    // wrong end of its column in right-to-left layouts (explicit alignments are mirrored).
    component Identity: RowLayout {
        spacing: 12
        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 12
            color: Qt.rgba(row.face.color.r, row.face.color.g, row.face.color.b, 0.12)
            AppIcon { anchors.centerIn: parent; codePoint: row.face.icon; size: 18; color: row.face.color }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "activityRowTitle"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: row.face.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: row.face.monoTitle ? "monospace" : font.family
                font.pixelSize: 14
                font.weight: Font.Bold
                color: row.face.titleColor
            }
            Text {
                objectName: "activityRowCaption"
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                text: row.face.caption
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: row.face.captionColor
            }
        }
    }

    component Figure: ColumnLayout {
        spacing: 0
        Text {
            objectName: "activityRowFigure"
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            text: row.face.figure
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: AppTheme.displayFont // its digits are all one width
            font.pixelSize: 15
            font.weight: Font.Black
            font.strikeout: row.face.struck
            color: row.face.figureColor
            opacity: row.face.figureOpacity
        }
        Text {
            objectName: "activityRowPercent"
            horizontalAlignment: Text.AlignLeft
            visible: row.face.subFigure !== ""
            text: row.face.subFigure
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: "#94A3B8"
        }
    }

    component Pill: Rectangle {
        property string label
        property color tone: "#64748B"
        property bool neutral: false
        implicitWidth: pillText.implicitWidth + 16
        implicitHeight: pillText.implicitHeight + 8
        radius: height / 2
        color: neutral ? "#F8FAFC" : Qt.rgba(tone.r, tone.g, tone.b, 0.10)
        border.width: 1
        border.color: neutral ? "#E2E8F0" : Qt.rgba(tone.r, tone.g, tone.b, 0.25)
        Text {
            id: pillText
            anchors.centerIn: parent
            text: parent.label.toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.Black
            font.letterSpacing: 0.4
            color: parent.neutral ? "#475569" : parent.tone
        }
    }

    component Badge: Pill {
        objectName: "activityRowBadge"
        label: row.face.badge
        tone: row.face.badgeColor
    }

    component Note: Text {
        objectName: "activityRowNote"
        horizontalAlignment: Text.AlignLeft
        visible: row.face.note !== ""
        text: row.face.note
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.italic: true
        font.pixelSize: 11
        color: "#64748B"
    }

    component ByUser: Text {
        objectName: "activityRowUser"
        horizontalAlignment: Text.AlignLeft
        text: row.face.byUser
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 12
        font.weight: Font.Bold
        color: "#475569"
    }

    // Forward points left in right-to-left languages.
    component Chevron: AppIcon {
        id: chevron
        objectName: "activityRowChevronIcon"
        readonly property bool mirrored: Qt.application.layoutDirection === Qt.RightToLeft || row.LayoutMirroring.enabled
        codePoint: 0xE06F // chevron-right
        transform: Scale {
            origin.x: width / 2
            xScale: chevron.mirrored ? -1 : 1
        }
    }

    component ActionText: Row {
        objectName: "activityRowAction"
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.face.action
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 0.4
            color: AppTheme.primary
        }
        Chevron { anchors.verticalCenter: parent.verticalCenter; size: 12; color: AppTheme.primary }
    }

    contentItem: Item {
        // ---- wide: one line of columns lined up with the header
        Row {
            id: wideRow
            objectName: "activityRowWide"
            visible: row.wide
            x: 32
            y: 16
            width: row.innerWidth
            spacing: row.gap
            Identity {
                width: row.share(2)
                anchors.verticalCenter: parent.verticalCenter
            }
            Figure {
                width: row.share(1)
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                // sale: the method chip; detail: badge with note; discount: the badge
                width: row.share(row.kind === "detail" ? 2 : 1)
                height: middle.implicitHeight
                anchors.verticalCenter: parent.verticalCenter
                ColumnLayout {
                    id: middle
                    width: parent.width
                    spacing: 4
                    Pill {
                        objectName: "activityRowChip"
                        visible: row.kind === "sale"
                        label: row.face.chip
                        neutral: true
                        Layout.maximumWidth: parent.width
                    }
                    Badge { visible: row.kind !== "sale"; Layout.maximumWidth: parent.width }
                    Note { visible: row.kind === "detail" && row.face.note !== ""; Layout.fillWidth: true }
                }
            }
            Item {
                // sale: the status badge; discount: the user
                visible: row.kind !== "detail"
                width: row.share(1)
                height: 28
                anchors.verticalCenter: parent.verticalCenter
                Badge { visible: row.kind === "sale"; anchors.verticalCenter: parent.verticalCenter }
                ByUser {
                    visible: row.kind === "discount"
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Item {
                width: row.share(1)
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    objectName: "activityRowChevron"
                    anchors.right: parent.right
                    width: 32
                    height: 32
                    radius: 16
                    color: "#F1F5F9"
                    Chevron { anchors.centerIn: parent; size: 14; color: "#64748B" }
                }
            }
        }

        // ---- narrow: stacked
        ColumnLayout {
            id: narrowColumn
            objectName: "activityRowNarrow"
            visible: !row.wide
            x: 20
            y: 20
            width: row.innerWidth
            spacing: 10
            Identity { Layout.fillWidth: true }
            Figure { Layout.fillWidth: true }
            RowLayout {
                visible: row.kind !== "detail"
                Layout.fillWidth: true
                spacing: 8
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Pill { visible: row.kind === "sale"; label: row.face.chip; neutral: true }
                    Badge {}
                    ByUser { visible: row.kind === "discount"; height: 22; verticalAlignment: Text.AlignVCenter }
                }
                ActionText { Layout.alignment: Qt.AlignRight | Qt.AlignVCenter }
            }
            ColumnLayout {
                visible: row.kind === "detail"
                Layout.fillWidth: true
                spacing: 6
                Badge {}
                Note { Layout.fillWidth: true }
                ActionText {}
            }
        }
    }
}
