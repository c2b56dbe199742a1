import QtQuick
import Tillora

// The standard settings card: a header (icon box, title and description, optional trailing view), an optional body
// and an optional footnote in small secondary type, on a surface without inner spacing. Header, body and footnote
// share the card's side insets; the card is as tall as its content.
//   SettingsCard { wide: true; icon: 0xE1AB; title: qsTr("settings.soundPref"); body: SettingsSegmented { ... } }
SettingsSurface {
    id: card
    objectName: "settingsCard"

    property int icon: 0
    property color accent: AppTheme.primary
    property string title
    property string description
    property Item trailing: null
    property Item body: null
    property string footnote

    readonly property real contentInset: SettingsKit.contentInset(wide)
    insets: 0
    onBodyChanged: fitBody()

    function fitBody() {
        if (body)
            body.width = bodyHolder.width
    }

    Column {
        id: column
        x: card.contentInset
        width: Math.max(0, card.width - 2 * card.contentInset)
        topPadding: card.contentInset
        bottomPadding: card.contentInset
        spacing: 0

        SettingsCardHeader {
            width: column.width
            wide: card.wide
            icon: card.icon
            accent: card.accent
            title: card.title
            description: card.description
            trailing: card.trailing
        }
        Item { width: 1; height: card.body ? card.contentInset : 0 }
        Item {
            id: bodyHolder
            objectName: "settingsCardBody"
            visible: card.body !== null
            width: column.width
            height: card.body ? card.body.implicitHeight : 0
            children: card.body ? [card.body] : []
            onWidthChanged: card.fitBody()
            Component.onCompleted: card.fitBody()
        }
        // A body followed by a footnote keeps only a small gap between them.
        Item { width: 1; height: card.footnote.length > 0 ? (card.body ? 8 : card.contentInset) : 0 }
        Text {
            objectName: "settingsCardFootnote"
            visible: card.footnote.length > 0
            width: column.width
            text: card.footnote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: "#64748B"
        }
    }
    implicitHeight: column.implicitHeight
}
