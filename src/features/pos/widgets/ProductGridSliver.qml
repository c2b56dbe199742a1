import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The sale screen's product pane below the search bar: the catalogue in one of five views, or
// in its place the loading, error, no-results or welcome state. The GridView is the scroller
// itself (cells are built lazily, each exactly one row high), padded 16 on the sides and the
// top and 128 at the bottom, always scrollable so that pulling it down refreshes the catalogue.
Item {
    id: sliver
    objectName: "productGridSliver"

    property ProductProvider products: null
    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property string layoutId: "grid"
    property bool narrow: false
    // "rows", "cards" or "" (the layout's own view); set by the screen on phones only.
    property string phoneViewOverride: ""
    property var flashedProductId: null
    property string timeZone: ""
    // The welcome state offers quick sale.
    property bool quickSaleAvailable: false
    // A holder that implements Refreshable (the pull-to-refresh target).
    property QtObject refreshTarget: null

    readonly property real availableWidth: Math.max(0, width - 32)
    readonly property var geometry: PosLayouts.productGridGeometry(layoutId, narrow, phoneViewOverride, availableWidth)
    readonly property alias model: gridModel
    readonly property alias grid: grid
    // Cells built so far (a cart change builds none).
    property int cellsBuilt: 0

    signal addProduct(string productId)
    signal quickSale()
    signal addFirstProduct()

    PosProductGridModel {
        id: gridModel
        products: sliver.products
        cart: sliver.cart
        flashedProductId: sliver.flashedProductId
        timeZone: sliver.timeZone
    }

    AppRefreshIndicator {
        anchors.fill: parent
        flickable: grid
        target: sliver.refreshTarget

        GridView {
            id: grid
            objectName: "posProductGrid"
            anchors.fill: parent
            visible: gridModel.state === "grid"
            readonly property int gap: sliver.geometry.spacing
            leftMargin: 16
            rightMargin: 16 - gap
            topMargin: 16
            bottomMargin: 128 - gap
            cellWidth: Math.max(1, (width - 32 + gap) / sliver.geometry.columns)
            cellHeight: sliver.geometry.rowHeight + gap
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragAndOvershootBounds
            cacheBuffer: 320
            clip: true
            model: gridModel
            delegate: {
                switch (sliver.geometry.view) {
                case "rows": return rowCell
                case "tiles": return tileCell
                case "compact": return compactCell
                case "storefront": return storefrontCell
                default: return cardCell
                }
            }
            ScrollBar.vertical: ScrollBar {}

            // The card under the mouse on the desktop, in the cards view: one handler for the
            // whole grid, the cell found from the point (a gap between cards is no card).
            HoverHandler {
                id: cardHover
                enabled: !sliver.narrow && sliver.geometry.view === "cards"
                cursorShape: sliver.hoveredCell !== null ? Qt.PointingHandCursor : Qt.ArrowCursor
            }

            // The keyboard's pick among the results is brought into view, built or not.
            Connections {
                target: sliver.keyboard
                function onChanged() {
                    const row = sliver.keyboard && sliver.keyboard.highlightProductId
                              ? gridModel.rowOf(sliver.keyboard.highlightProductId) : -1
                    if (row >= 0 && !grid.itemAtIndex(row))
                        grid.positionViewAtIndex(row, GridView.Contain)
                }
            }
        }
    }

    readonly property Item hoveredCell: {
        if (!cardHover.enabled || !cardHover.hovered || !grid.visible)
            return null
        // The handler's point is in the coordinates of the item it sits in (the grid places
        // it on its content item).
        const at = cardHover.parent.mapToItem(grid.contentItem, cardHover.point.position.x, cardHover.point.position.y)
        // Read so that the pick follows the cards scrolling under a still mouse.
        void (grid.contentX + grid.contentY + grid.count)
        const cell = grid.itemAt(at.x, at.y)
        return cell && at.x < cell.x + cell.width && at.y < cell.y + cell.height ? cell : null
    }

    // The keyboard's pick among the results: one outline over its cell, rather than a frame in
    // every cell (a page of cards builds dozens of cells at once, one is ever selected). When
    // the pick moves to a cell, the grid scrolls it to the middle once, as the keyboard frames do.
    property Item selectedCell: null

    function _select(cell, scroll) {
        selectedCell = cell
        if (scroll)
            Qt.callLater(_centre, cell)
    }

    function _centre(cell) {
        if (cell !== selectedCell || !grid.visible)
            return
        const wanted = cell.y + cell.height / 2 - grid.height / 2
        // Within the grid's own scroll range, its paddings included.
        const top = grid.originY - grid.topMargin
        const bottom = Math.max(top, grid.originY + grid.contentHeight + grid.bottomMargin - grid.height)
        centring.to = Math.max(top, Math.min(bottom, wanted))
        centring.restart()
    }

    NumberAnimation {
        id: centring
        target: grid
        property: "contentY"
        duration: 150
        easing.type: Easing.OutCubic
    }

    Rectangle {
        objectName: "keyboardOutline"
        parent: grid.contentItem
        z: 1
        visible: sliver.selectedCell !== null
        x: visible ? sliver.selectedCell.x : 0
        y: visible ? sliver.selectedCell.y : 0
        width: visible ? sliver.selectedCell.width : 0
        height: visible ? sliver.selectedCell.height : 0
        radius: visible ? sliver.selectedCell.radius : 0
        color: "transparent"
        border.width: 2
        border.color: "#2563EB"
    }

    component Cell: Item {
        id: cell
        required property var model
        required property int index
        readonly property string productId: model.productId
        // The corners of the keyboard's outline.
        property real radius: 16
        readonly property bool selected: sliver.keyboard !== null && sliver.keyboard.highlightProductId === productId
        width: grid.cellWidth - grid.gap
        height: sliver.geometry.rowHeight
        onSelectedChanged: {
            if (selected)
                sliver._select(cell, true)
            else if (sliver.selectedCell === cell)
                sliver.selectedCell = null
        }
        Component.onCompleted: {
            sliver.cellsBuilt++
            // Built already picked (brought into view by the connection above): no scroll.
            if (selected)
                sliver._select(cell, false)
        }
        Component.onDestruction: if (sliver.selectedCell === cell) sliver.selectedCell = null
    }

    Component {
        id: cardCell
        Cell {
            id: c
            PosProductCard {
                objectName: "product_" + c.productId
                width: c.width
                height: c.height
                model: gridModel
                row: c.index
                hovered: sliver.hoveredCell === c
                onTapped: sliver.addProduct(c.productId)
            }
        }
    }
    Component {
        id: rowCell
        Cell {
            id: r
            radius: 0
            PosProductRow {
                objectName: "product_" + r.productId
                width: r.width
                height: 48
                anchors.verticalCenter: parent.verticalCenter
                item: r.model
                compact: sliver.geometry.compactRows
                onClicked: sliver.addProduct(r.productId)
            }
        }
    }
    Component {
        id: tileCell
        Cell {
            id: t
            radius: 20
            PosProductTile {
                objectName: "product_" + t.productId
                width: t.width
                height: t.height
                item: t.model
                kit: gridModel
                onTapped: sliver.addProduct(t.productId)
            }
        }
    }
    Component {
        id: compactCell
        Cell {
            id: m
            PosProductCompact {
                objectName: "product_" + m.productId
                width: m.width
                height: m.height
                item: m.model
                onTapped: sliver.addProduct(m.productId)
            }
        }
    }
    Component {
        id: storefrontCell
        Cell {
            id: s
            radius: 18
            PosProductStorefront {
                objectName: "product_" + s.productId
                width: s.width
                height: s.height
                item: s.model
                onTapped: sliver.addProduct(s.productId)
            }
        }
    }

    // ---- the states in place of the grid
    ColumnLayout {
        objectName: "gridLoading"
        visible: gridModel.state === "loading"
        anchors.centerIn: parent
        opacity: 0.5
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 56
            height: 56
            radius: 16
            color: "#E2E8F0"
            AppSpinner {
                anchors.centerIn: parent
                width: 26
                height: 26
                running: parent.parent.visible
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("common.loading").toUpperCase()
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 1.2
            color: "#475569"
        }
    }

    QueryErrorState {
        objectName: "gridError"
        visible: gridModel.state === "error"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        variant: "page"
        message: gridModel.errorText
        onRetry: if (sliver.products) sliver.products.retry()
    }

    ColumnLayout {
        objectName: "gridNoResults"
        visible: gridModel.state === "noResults"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320)
        spacing: 8
        BoxIcon { Layout.alignment: Qt.AlignHCenter }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("common.noData")
            font.pixelSize: 16
            font.weight: Font.Bold
            color: "#0F172A"
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("product.noDataDesc")
            color: "#64748B"
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        objectName: "gridWelcome"
        visible: gridModel.state === "welcome"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 320)
        spacing: 10
        BoxIcon { Layout.alignment: Qt.AlignHCenter }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("pos.welcomeTitle")
            font.pixelSize: 20
            font.weight: Font.Black
            color: "#0F172A"
            wrapMode: Text.Wrap
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 300
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("pos.welcomeDesc")
            color: "#64748B"
            wrapMode: Text.Wrap
        }
        Button {
            id: addFirst
            objectName: "addFirstProduct"
            Layout.fillWidth: true
            implicitHeight: 52
            focusPolicy: Qt.NoFocus
            background: Rectangle { radius: 14; color: addFirst.down ? "#1D4ED8" : "#2563EB" }
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                AppIcon { codePoint: 0xE13D; size: 18; color: "#FFFFFF" }
                Label { text: qsTr("pos.addFirstProduct"); color: "#FFFFFF"; font.weight: Font.Bold }
                Item { Layout.fillWidth: true }
            }
            onClicked: sliver.addFirstProduct()
        }
        Button {
            id: quickStart
            objectName: "quickSaleStart"
            visible: sliver.quickSaleAvailable
            Layout.fillWidth: true
            implicitHeight: 52
            focusPolicy: Qt.NoFocus
            background: Rectangle {
                radius: 14
                color: quickStart.down ? "#F1F5F9" : "#FFFFFF"
                border.color: "#CBD5E1"
            }
            contentItem: Label {
                text: qsTr("pos.quickSaleStart")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.weight: Font.Bold
                color: "#0F172A"
            }
            onClicked: sliver.quickSale()
        }
    }

    component BoxIcon: Rectangle {
        width: 64
        height: 64
        radius: 18
        color: "#EFF6FF"
        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE061 // box
            size: 30
            color: "#2563EB"
        }
    }
}
