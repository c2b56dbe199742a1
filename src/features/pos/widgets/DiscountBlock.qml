import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The discount in the cart panel's summary: the mode's label, the mode toggle and the field;
// for a limited user the cap notice; in percent mode the amount the percentage came to. It
// lends the sale keyboard its two hooks (focus the field, toggle the mode) while it lives.
ColumnLayout {
    id: block
    objectName: "discountBlock"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property int limitPercent: 100
    readonly property alias draft: discount

    spacing: 4

    DiscountDraft {
        id: discount
        cart: block.cart
        keyboard: block.keyboard
        limitPercent: block.limitPercent
        onFocusRequested: field.forceActiveFocus()
    }
    Component.onDestruction: discount.dispose()

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            objectName: "discountLabel"
            Layout.fillWidth: true
            text: discount.modeLabel
            color: "#64748B"
            elide: Text.ElideRight
        }
        DiscountModeToggle {
            percentMode: discount.percentMode
            onClicked: discount.toggleMode()
        }
        DiscountField {
            id: field
            Layout.preferredWidth: 96
            implicitHeight: 34
            draft: discount
        }
    }
    Label {
        objectName: "discountNotice"
        visible: discount.limited
        Layout.alignment: Qt.AlignRight
        Layout.maximumWidth: block.width
        text: discount.noticeText
        color: discount.exceeds ? "#D97706" : "#94A3B8"
        font.pixelSize: 11
        font.weight: discount.exceeds ? Font.DemiBold : Font.Normal
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
    }
    Label {
        objectName: "discountComputed"
        visible: discount.showComputed
        Layout.alignment: Qt.AlignRight
        text: discount.computedText
        color: "#DC2626"
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
