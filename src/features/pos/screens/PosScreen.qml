import QtQuick
import QtQuick.Controls
import Tillora

// "/pos", the counter. Its PosScreenController owns the catalogue, the carts and the keyboard
// state and performs every action; PosScreenBody draws the arrangement for the width the
// frame leaves this page and the shop's layout.
Rectangle {
    id: screen
    objectName: "posScreen"

    // A barcode to put in the cart once the screen is shown (from the product editor).
    property var addBarcode: null
    readonly property alias controller: pos
    readonly property alias body: screenBody
    readonly property bool desktop: screenBody.desktop

    color: "#F8FAFC"

    PosScreenController {
        id: pos
        addBarcode: screen.addBarcode ? String(screen.addBarcode) : ""
        view: screen
        searchField: screenBody.searchField
        onFocusSearchRequested: if (screenBody.searchField) screenBody.searchField.forceActiveFocus()
    }

    PageActionBinding {
        actions: ({ search: () => pos.focusSearch() })
    }
    BackInterceptor {
        handler: () => pos.handleBack()
    }

    // "addBarcode" waits for the first frame.
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            pos.firstFrameShown()
        }
    }

    PosScreenBody {
        id: screenBody
        anchors.fill: parent
        controller: pos
    }
}
