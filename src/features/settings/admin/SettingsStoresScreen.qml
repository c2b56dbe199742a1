import QtQuick
import Tillora

// "/settings/stores": every store of the organisation as a card, with adding and editing in the store form.
AdminListPage {
    id: screen
    objectName: "settingsStoresScreen"

    readonly property SettingsStoresScreenState pageState: book
    readonly property int columns: AdminKit.columnsFor(windowWidth)

    target: book

    SettingsStoresScreenState {
        id: book
        view: screen
    }
    Component.onCompleted: book.load()

    header: PageHeader {
        title: qsTr("store.manage")
        subtitle: qsTr("store.manageDesc")
        backPath: "/settings"
        refresh: () => screen.refresh()
        actions: AdminAddButton {
            objectName: "storesAddButton"
            label: qsTr("store.addNew")
            onClicked: book.openForm("")
        }
    }

    Item {
        width: parent.width
        implicitHeight: book.loading ? loadingView.implicitHeight
                        : book.error.length > 0 ? errorView.implicitHeight
                        : book.cards.length === 0 ? emptyView.implicitHeight
                        : grid.implicitHeight

        AdminListLoading {
            id: loadingView
            width: parent.width
            visible: book.loading
            text: qsTr("store.loading")
        }
        QueryErrorState {
            id: errorView
            width: parent.width
            visible: !book.loading && book.error.length > 0
            variant: "page"
            message: book.error
            onRetry: book.load()
        }
        AdminEmptyState {
            id: emptyView
            objectName: "storesEmptyState"
            width: parent.width
            visible: !book.loading && book.error.length === 0 && book.cards.length === 0
            icon: 0xE3E4 // store
            title: qsTr("store.noStores")
            description: qsTr("store.noStoresDesc")
            actionLabel: qsTr("store.launch")
            onAction: book.openForm("")
        }
        AdminCardGrid {
            id: grid
            objectName: "storesGrid"
            width: parent.width
            visible: !book.loading && book.error.length === 0 && count > 0
            columns: screen.columns
            model: book.loading || book.error.length > 0 ? [] : book.cards
            delegate: StoreCard {
                required property var modelData
                width: parent ? parent.width : 0
                store: modelData
                onEdit: book.openForm(modelData.id)
            }
        }
    }
}
