import QtQuick
import Tillora

// Today's card for users who are not owners or admins. (The full lite card comes later; this
// one already shows today's sale count from the provider.)
HeroCard {
    id: lite
    objectName: "todayHeroLite"
    property HomeProvider provider
    compact: (Window.window ? Window.window.width : width) < 768

    Text {
        text: qsTr("home.todayTakings").toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Black
        font.letterSpacing: 1
        color: "#D9FFFFFF"
    }
    HomeSkeletonPulsing {
        visible: lite.provider && lite.provider.loading && lite.provider.todaySaleCount === undefined
        boxWidth: 120
        boxHeight: 30
    }
    Text {
        visible: !(lite.provider && lite.provider.loading && lite.provider.todaySaleCount === undefined)
        text: lite.provider && lite.provider.todaySaleCount !== undefined ? HomeTexts.salesCount(lite.provider) : "\u2014"
        textFormat: Text.PlainText
        font.pixelSize: 28
        font.weight: Font.Black
        color: "#FFFFFF"
    }
}
