import QtQuick

// The last-resort screen: the whole app when start-up failed, and the stand-in for a page
// that failed to build. It needs nothing of the app (no theme, router or translations), so it
// uses plain Qt Quick items only.
Rectangle {
    id: fallback
    objectName: "errorFallback"
    // "common.error" in the user's language, or the literal when translations are not there.
    property string message: {
        const text = qsTr("common.error")
        return text === "common.error" || text === "" ? "Something went wrong" : text
    }
    color: "#F8FAFC"
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Column {
        anchors.centerIn: parent
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.10)

            Text {
                anchors.centerIn: parent
                text: "\u26A0"
                font.pixelSize: 32
                color: "#EF4444"
            }
        }
        Text {
            objectName: "errorFallbackMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: fallback.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            font.bold: true
            color: "#0F172A"
        }
    }
}
