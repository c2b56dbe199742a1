import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Today's card for users who are not owners or admins: the seller's face (the server's count
// of today's sales and a sell button) when the user may open the sale screen, else the stock
// keeper's (low and out-of-stock counts, the inventory and a new purchase). Compact below 768.
HeroCard {
    id: card
    objectName: "todayHeroLite"
    property HomeProvider provider
    property real windowWidth: Window.window ? Window.window.width : width
    readonly property alias liteState: lite

    compact: lite.compact

    TodayHeroLiteState {
        id: lite
        provider: card.provider
        windowWidth: card.windowWidth
    }

    component Caption: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        font.weight: Font.Black
        font.letterSpacing: 1
        color: "#D9FFFFFF"
    }
    // A filled button of the card; compact keeps its natural width, else it fills its space.
    component Cta: AbstractButton {
        id: cta
        property int iconCode: 0
        property string label
        property color fill: "#FFFFFF"
        property color ink: "#4338CA"
        implicitHeight: lite.compact ? 40 : 48
        implicitWidth: ctaRow.implicitWidth + 32
        background: Rectangle {
            radius: lite.compact ? 14 : 16
            color: cta.fill
            border.width: cta.fill.a < 1 ? 1 : 0
            border.color: "#40FFFFFF"
            Rectangle { anchors.fill: parent; radius: parent.radius; color: "#1A000000"; visible: cta.pressed }
        }
        contentItem: Item {
            Row {
                id: ctaRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { codePoint: cta.iconCode; size: 16; color: cta.ink; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: cta.label
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Black
                    font.letterSpacing: 0.5
                    color: cta.ink
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    component BigNumber: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: AppTheme.displayFont // tabular digits
        font.pixelSize: lite.compact ? 30 : 38
        font.weight: Font.Black
        color: "#FFFFFF"
    }
    component SaleFigure: Item {
        implicitHeight: lite.compact ? 40 : 48
        HomeSkeletonPulsing {
            visible: lite.figureLoading
            anchors.verticalCenter: parent.verticalCenter
            boxWidth: lite.compact ? 110 : 150
            boxHeight: lite.compact ? 28 : 36
            radius: 10
        }
        BigNumber {
            objectName: "todayHeroLiteFigure"
            visible: !lite.figureLoading
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            text: lite.figureText
        }
    }
    component SellButton: Cta {
        objectName: "todayHeroLiteSell"
        iconCode: 0xE15C // shopping cart
        label: qsTr("home.sellNow").toUpperCase()
        onClicked: lite.sellNow()
    }
    // A count: the number (or its placeholder), two spaces, the label in its colour.
    component Count: RowLayout {
        id: count
        property string number
        property string label
        property color labelColor
        property bool loading
        spacing: 0
        HomeSkeletonPulsing {
            visible: count.loading
            Layout.alignment: Qt.AlignBottom
            Layout.bottomMargin: 6
            boxWidth: lite.compact ? 44 : 56
            boxHeight: lite.compact ? 26 : 32
            radius: 8
        }
        BigNumber {
            visible: !count.loading
            Layout.alignment: Qt.AlignBaseline
            text: count.number
        }
        Text {
            Layout.alignment: count.loading ? Qt.AlignBottom : Qt.AlignBaseline
            Layout.bottomMargin: count.loading ? 10 : 0
            text: "  " + count.label.toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Black
            font.letterSpacing: 0.5
            color: count.labelColor
        }
    }

    // ---- the seller's card, compact without an error: one row
    RowLayout {
        objectName: "todayHeroLiteRow"
        visible: lite.face === "sell" && lite.oneRow
        width: parent.width
        spacing: 12
        Column {
            Layout.fillWidth: true
            spacing: 4
            Caption { width: parent.width; text: qsTr("home.todayTakings").toUpperCase() }
            SaleFigure { width: parent.width }
        }
        SellButton { Layout.alignment: Qt.AlignVCenter }
    }

    // ---- the seller's card otherwise: a column
    Column {
        objectName: "todayHeroLiteColumn"
        visible: lite.face === "sell" && !lite.oneRow
        width: parent.width
        spacing: lite.compact ? 10 : 14
        Caption { width: parent.width; text: qsTr("home.todayTakings").toUpperCase() }
        SaleFigure { visible: !lite.showsError; width: parent.width }
        QueryErrorState {
            objectName: "todayHeroLiteError"
            visible: lite.showsError
            width: parent.width
            variant: "banner"
            onDark: true
            error: lite.error
            retrying: lite.refreshing
            onRetry: lite.retry()
        }
        SellButton {
            width: lite.buttonFullWidth ? parent.width : implicitWidth
        }
    }

    // ---- the stock keeper's card
    Column {
        objectName: "todayHeroLiteStock"
        visible: lite.face === "stock"
        width: parent.width
        spacing: lite.compact ? 10 : 14
        Caption { width: parent.width; text: qsTr("home.runningLow").toUpperCase() }
        Flow {
            width: parent.width
            spacing: 20
            Count {
                objectName: "todayHeroLiteLow"
                number: lite.lowText
                label: qsTr("inventory.lowStockShort")
                labelColor: "#FCD34D"
                loading: lite.lowLoading
            }
            Count {
                objectName: "todayHeroLiteOut"
                number: lite.outText
                label: qsTr("inventory.outOfStock")
                labelColor: "#FDA4AF"
                loading: lite.outLoading
            }
        }
        RowLayout {
            width: parent.width
            spacing: 10
            Cta {
                objectName: "todayHeroLiteInventory"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconCode: 0xE190 // trending down: low stock
                label: qsTr("nav.inventory").toUpperCase()
                fill: "#26FFFFFF"
                ink: "#FFFFFF"
                onClicked: lite.openInventory()
            }
            Cta {
                objectName: "todayHeroLitePurchase"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconCode: 0xE129 // package: a stock purchase
                label: qsTr("home.actionPurchase").toUpperCase()
                onClicked: lite.newPurchase()
            }
        }
    }
}
