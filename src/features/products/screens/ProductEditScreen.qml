import QtQuick
import QtQuick.Controls
import Tillora

// "/products/:id/edit". Its ProductEditScreenController loads the product and saves the form;
// this view shows the loading block or the error view (both without a page header), else the
// header and the product form.
Rectangle {
    id: screen
    objectName: "productEditScreen"

    // The path parameter "id".
    property string productId: ""
    readonly property alias controller: edit

    color: AppTheme.background

    ProductEditScreenController {
        id: edit
        productId: screen.productId
        view: screen
    }
    Component.onCompleted: edit.start()

    Item {
        objectName: "editFetching"
        visible: edit.loading
        anchors.left: parent.left
        anchors.right: parent.right
        height: 384
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 16
            PageLoader { width: parent.width; fill: true }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("product.fetching")
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: "#64748B"
            }
        }
    }

    QueryErrorState {
        objectName: "editError"
        visible: !edit.loading && edit.error.length > 0
        anchors.centerIn: parent
        width: parent.width - 48
        variant: "page"
        message: edit.error
        onRetry: edit.retry()
    }

    ProductFormPage {
        visible: !edit.loading && edit.error.length === 0 && edit.form !== null
        anchors.fill: parent
        header: Component {
            PageHeader {
                title: edit.title
                subtitle: qsTr("product.editSubtitle")
                backPath: "/products"
                backAction: () => edit.handleCancel()
            }
        }
        body: Component {
            Column {
                id: forms
                width: parent ? parent.width : 0
                Repeater {
                    model: edit.form ? [edit.form] : []
                    delegate: ProductForm {
                        required property var modelData
                        width: forms.width
                        state: modelData
                        barcodeManager: Component {
                            BarcodeManager {
                                productId: edit.productId
                                isCustomBarcode: edit.product ? edit.product.isCustomBarcode : false
                                productName: edit.product ? edit.product.name : ""
                                sellingPrice: edit.product ? edit.product.sellingPrice : 0
                            }
                        }
                    }
                }
            }
        }
    }
}
