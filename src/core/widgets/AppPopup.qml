import QtQuick
import QtQuick.Controls
import Tillora

// The one base of every dialog, bottom sheet and popup menu of the app. It is modal (the page
// below takes no input) and it is counted by ModalTracker from the moment it starts to open
// until it starts to close, or until it is destroyed while open, so the global shortcuts stay
// quiet while it is shown. Build every popup on it; the navigation drawer and the toasts are
// the only overlays that are not popups in this sense.
Popup {
    id: popup

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // Shown as far as the tracker is concerned: from aboutToShow (the open request) to
    // aboutToHide (the close request); the exit motion no longer counts.
    property bool _counted: false
    // Who had the keyboard before it opened. Qt hands the keyboard to the window's root once a
    // popup has closed, where no page listens; the page below gets it back instead, so its own
    // keys (Back, Escape, a scanner field) keep working after a dialog.
    property Item _returnFocusTo: null

    onAboutToShow: {
        _counted = true
        _returnFocusTo = parent ? parent.Window.activeFocusItem : null
    }
    onAboutToHide: _counted = false
    onClosed: {
        const target = _returnFocusTo
        _returnFocusTo = null
        if (!target || !target.visible || !parent)
            return
        // Only where nothing else took the keyboard meanwhile (another popup, a tapped field).
        const now = parent.Window.activeFocusItem
        if (!now || now === parent.Window.contentItem)
            target.forceActiveFocus()
    }
    onVisibleChanged: {
        if (!visible)
            _counted = false
    }

    // Held as a property, not a child of the content: a popup that brings its own contentItem
    // must not take the token away with the old one.
    readonly property ModalTrackerToken _modalToken: ModalTrackerToken {
        active: popup._counted
    }
}
