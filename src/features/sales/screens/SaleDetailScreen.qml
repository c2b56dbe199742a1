import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/sales/:id": one sale as an on-screen receipt, its reprint and, for an owner or admin on a
// completed sale, voiding it. SaleDetailState loads, prints and voids; this view lays it out.
Rectangle {
    id: screen
    objectName: "saleDetailScreen"

    // The route's decoded id ("id" is reserved in QML).
    property var saleId: null
    readonly property alias detail: detail

    color: "#F8FAFC"

    SaleDetailState {
        id: detail
        view: screen
        saleId: screen.saleId !== null && screen.saleId !== undefined ? String(screen.saleId) : ""
    }
    Component.onDestruction: detail.viewGone()

    PageActionBinding {
        // Bound only while a sale is loaded.
        actions: ({ print: detail.hasSale ? () => detail.reprint() : null })
    }

    AppRefreshIndicator {
        anchors.fill: parent
        target: detail
        // Pull-to-refresh at every width.
        flickable: flick

        Flickable {
            id: flick
            objectName: "saleDetailFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 2 * body.y
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: body
                width: Math.min(672, flick.width - 32)
                x: (flick.width - width) / 2
                y: 24
                spacing: 16

                PageHeader {
                    Layout.fillWidth: true
                    title: qsTr("payment.receipt")
                    backPath: "/sales"
                    refresh: () => detail.load()
                }

                Item {
                    objectName: "saleDetailLoader"
                    visible: detail.loading
                    Layout.fillWidth: true
                    implicitHeight: 256
                    PageLoader {
                        anchors.centerIn: parent
                        fill: true
                    }
                }
                QueryErrorState {
                    objectName: "saleDetailError"
                    visible: !detail.loading && detail.error !== undefined && detail.error !== null
                    Layout.fillWidth: true
                    variant: "page"
                    message: detail.error ? detail.error : ""
                    onRetry: detail.load()
                }
                Text {
                    objectName: "saleDetailNotFound"
                    visible: !detail.loading && !(detail.error !== undefined && detail.error !== null) && !detail.hasSale
                    Layout.fillWidth: true
                    Layout.topMargin: 48
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("sales.notFound")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                    color: "#64748B"
                }

                ReceiptCard {
                    id: card
                    visible: !detail.loading && detail.hasSale
                    Layout.fillWidth: true
                    receipt: detail.receipt
                }
                RowLayout {
                    objectName: "saleDetailActions"
                    visible: card.visible
                    Layout.fillWidth: true
                    spacing: 12
                    SaleActionButton {
                        objectName: "saleReprint"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconCode: 0xE141 // printer
                        label: qsTr("payment.printReceipt")
                        tapAction: () => detail.reprint()
                    }
                    SaleActionButton {
                        objectName: "saleVoid"
                        visible: detail.canVoid
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconCode: 0xE051 // ban
                        label: qsTr("sales.void")
                        filled: true
                        busy: detail.voiding
                        tapAction: detail.voiding ? null : () => detail.confirmVoid()
                    }
                }
                Item { implicitHeight: 8 }
            }
        }
    }
}
