import QtQuick
import QtQuick.Controls
import Tillora

// The long promotion tag ("12% off") of compact and storefront cards.
Label {
    objectName: "promoTag"
    font.pixelSize: 10
    font.weight: Font.Bold
    color: "#E11D48"
    leftPadding: 6
    rightPadding: 6
    topPadding: 2
    bottomPadding: 2
    background: Rectangle { radius: 6; color: "#FFE4E6" }
}
