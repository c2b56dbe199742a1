import QtQuick
import Tillora

// "Good morning, Rahim": the greeting of the shop's hour for the signed-in user's first name,
// "home.title" without one; one line in the page's largest heading type.
Text {
    id: title
    objectName: "homeGreetingTitle"
    property HomeGreetingState greeting
    width: parent ? parent.width : implicitWidth
    text: greeting ? greeting.title : ""
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    font.pixelSize: 24
    font.weight: Font.Black
    color: "#0F172A"
}
