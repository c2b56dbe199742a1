import QtQuick
import QtQuick.Controls
import Tillora

// "/products/new". Its ProductNewScreenController prefills, creates and navigates; this view
// shows the loader while a prefill runs, else the product form under the controller's key.
Rectangle {
    id: screen
    objectName: "productNewScreen"

    // The route's query values (null when absent).
    property var barcode: null
    property var clone: null
    property var returnTo: null
    readonly property alias controller: newProduct
    // The window's width, as the form reads it, not the page's beside the sidebar.
    readonly property real windowWidth: Window.window ? Window.window.width : width

    color: AppTheme.background

    ProductNewScreenController {
        id: newProduct
        barcode: screen.barcode
        clone: screen.clone
        returnTo: screen.returnTo
        view: screen
        desktop: screen.windowWidth >= newProduct.desktopFrom
    }
    Component.onCompleted: newProduct.start()

    ProductFormPage {
        anchors.fill: parent
        header: Component {
            PageHeader {
                title: qsTr("product.addNew")
                compact: true
                backPath: newProduct.backTarget
                backAction: () => newProduct.handleCancel()
            }
        }
        body: Component {
            Item {
                width: parent ? parent.width : 0
                implicitHeight: newProduct.loadingPrefill ? loading.implicitHeight : forms.implicitHeight

                Column {
                    id: loading
                    objectName: "prefillLoading"
                    visible: newProduct.loadingPrefill
                    width: parent.width
                    spacing: 8
                    PageLoader { width: parent.width; fill: true }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("product.loading")
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: "#64748B"
                    }
                }

                // One form per state: a new key (a scan, another clone) builds a fresh one.
                Column {
                    id: forms
                    visible: !newProduct.loadingPrefill
                    width: parent.width
                    Repeater {
                        model: newProduct.form ? [newProduct.form] : []
                        delegate: ProductForm {
                            required property var modelData
                            width: forms.width
                            state: modelData
                        }
                    }
                }
            }
        }
    }

    // A wedge scan anywhere on the page starts the form again from that barcode (a focused
    // field takes the keys instead).
    WedgeScanner {
        id: wedge
        objectName: "productNewWedge"
        active: true
        onScanned: code => newProduct.onWedgeScan(code)
    }
    // Narrow: the camera over the whole window while the form's scan button has it open.
    ScannerPortal {
        open: newProduct.scannerOpen
        onDetected: code => newProduct.handleCameraScan(code)
        onCloseRequested: newProduct.scannerOpen = false
    }
    // Topmost while a wedge burst is being typed.
    ScanningOverlay {
        visible: wedge.wedgeScanning
    }
}
