import QtQuick
import Tillora

// Shows the page a router property holds. A page with a new key arrives over the current one
// with its "enter" motion while the current one leaves with the "exit" motion the new page
// brings for it; a page with the same key only takes the new properties.
Item {
    id: host

    // A page map of AppRouter (rootPage or shellPage).
    property var page: ({})
    // Pages inside the shell remember their scroll position.
    property bool scrollMemory: false
    property RoutePage current: null
    readonly property Item currentScreen: current ? current.screen : null

    onPageChanged: show(page)
    Component.onCompleted: show(page)

    Component {
        id: pageComponent
        RoutePage {}
    }

    function show(page) {
        if (!page || !page.key)
            return
        if (current && current.pageKey === page.key) {
            current.update(page)
            return
        }
        const leaving = current
        current = pageComponent.createObject(host, {
            pageKey: page.key,
            spec: page,
            scrollMemory: host.scrollMemory
        })
        // The first page has nothing to arrive over: it is there at once (at the start, the
        // splash takes over the window's start frame in the same look).
        if (leaving)
            leaving.leave(page.exit)
        current.enter(leaving ? page.enter : null)
    }
}
