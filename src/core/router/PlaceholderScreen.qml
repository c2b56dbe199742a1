import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Stands in for a screen that is not built yet: its title, the location's inputs it was
// given, so that every location of the app leads somewhere.
Rectangle {
    id: placeholder
    objectName: "placeholderScreen"

    property string screenName
    property string titleKey
    property var parameters: ({})

    color: "#F8FAFC"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        spacing: 8

        Label {
            objectName: "placeholderTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr(placeholder.titleKey)
            font.pixelSize: 24
            font.weight: Font.DemiBold
            color: "#0F172A"
        }

        Repeater {
            model: Object.keys(placeholder.parameters || {}).filter(name => {
                const value = placeholder.parameters[name]
                return value !== null && value !== undefined && value !== ""
            })
            delegate: Label {
                required property string modelData
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                // The values come from the location: shown as plain text.
                textFormat: Text.PlainText
                text: {
                    const value = placeholder.parameters[modelData]
                    return modelData + ": " + (Array.isArray(value) ? value.join(", ") : String(value))
                }
                font.pixelSize: 14
                color: "#64748B"
            }
        }
    }
}
