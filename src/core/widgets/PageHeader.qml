import QtQuick
import QtQuick.Controls
import Tillora

// The title bar at the top of a page's content: an optional back button, the title with an
// optional subtitle (wide windows only), and the page's own actions, with a refresh button on
// wide windows. It offers the page actions back (when `backPath` is given) and refresh (when
// `refresh` is given) at every width.
//   PageHeader { title: pageTitle; backPath: "/settings"
//                refresh: () => provider.reload(); actions: Button { ... } }
Item {
    id: header
    objectName: "pageHeader"

    property string title
    property Component titleView
    property string subtitle
    property Component description
    // Where back leads when no "returnTo" says otherwise; empty: no back button.
    property string backPath
    // Replaces the default back navigation.
    property var backAction: null
    // The page's own actions.
    property Item actions
    property bool compact: false
    // The page's reload (a function); enables the refresh button and the refresh key.
    property var refresh: null
    property real windowWidth: Window.window ? Window.window.width : width

    readonly property bool hasBack: backPath.length > 0
    readonly property bool hasRefresh: typeof refresh === "function"
    readonly property bool showsRefresh: PageHeaderRules.showsRefresh(windowWidth, hasRefresh)
    readonly property bool oneRow: PageHeaderRules.oneRow(windowWidth, compact)
    readonly property bool showsSubtitle: PageHeaderRules.showsSubtitle(windowWidth, compact)
                                          && (description !== null || subtitle.length > 0)
    readonly property bool hasTrailing: showsRefresh || actions !== null
    property bool refreshing: false

    function goBack() {
        if (typeof backAction === "function")
            backAction()
        else if (AppRouter)
            AppRouter.goBackOr(backPath)
    }
    function runRefresh() {
        if (!hasRefresh || refreshing)
            return
        refreshing = true
        const done = () => { header.refreshing = false }
        try {
            const answer = refresh()
            if (answer && typeof answer.then === "function")
                answer.then(done, done)
            else
                done()
        } catch (e) {
            done()
        }
    }

    implicitWidth: 600
    implicitHeight: oneRow ? Math.max(leading.implicitHeight, trailing.height)
                           : leading.implicitHeight + (hasTrailing ? 8 + trailing.height : 0)

    onActionsChanged: {
        if (actions)
            actions.parent = actionsHolder
    }

    PageActionBinding {
        actions: ({
            back: header.hasBack ? () => header.goBack() : null,
            refresh: header.hasRefresh ? () => header.runRefresh() : null
        })
    }

    Item {
        id: leading
        anchors.left: parent.left
        anchors.right: header.oneRow && header.hasTrailing ? trailing.left : parent.right
        anchors.rightMargin: header.oneRow && header.hasTrailing ? 16 : 0
        anchors.top: header.oneRow ? undefined : parent.top
        anchors.verticalCenter: header.oneRow ? parent.verticalCenter : undefined
        implicitHeight: Math.max(backButton.visible ? backButton.height : 0, titleColumn.implicitHeight)
        height: implicitHeight

        AbstractButton {
            id: backButton
            objectName: "pageHeaderBack"
            visible: header.hasBack
            // Anchored so that it sits at the right when mirrored, where the title starts.
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: PageHeaderRules.backSize(header.windowWidth)
            height: width
            scale: pressed ? 0.95 : 1
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("common.back")
            onClicked: header.goBack()
            Behavior on scale {
                NumberAnimation { duration: AppMotion.duration(100) }
            }
            background: Rectangle {
                radius: PageHeaderRules.backRadius(header.windowWidth)
                color: "transparent"
                border.width: 1
                border.color: "#66E2E8F0"
            }
            contentItem: AppIcon {
                id: backIcon
                codePoint: 0xE048 // arrow-left
                size: 20
                color: "#64748B"
                // About its own middle: the button stretches the icon to its width, so the glyph's
                // middle is not at half the glyph size.
                transform: Scale {
                    xScale: backButton.mirrored ? -1 : 1
                    origin.x: backIcon.width / 2
                }
            }
        }

        Column {
            id: titleColumn
            anchors.left: backButton.visible ? backButton.right : parent.left
            anchors.leftMargin: backButton.visible ? PageHeaderRules.backGap(header.windowWidth) : 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            topPadding: PageHeaderRules.titlePadding(header.windowWidth)
            bottomPadding: PageHeaderRules.titlePadding(header.windowWidth)

            Loader {
                width: parent.width
                active: header.titleView !== null
                visible: active
                sourceComponent: header.titleView
            }
            Label {
                objectName: "pageHeaderTitle"
                width: parent.width
                visible: header.titleView === null
                text: header.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTheme.displayFont
                font.pixelSize: PageHeaderRules.titleSize(header.windowWidth)
                font.weight: Font.Black
                lineHeight: 1.15
                color: "#0F172A"
            }
            Loader {
                width: parent.width
                active: header.showsSubtitle && header.description !== null
                visible: active
                sourceComponent: header.description
            }
            Label {
                objectName: "pageHeaderSubtitle"
                width: parent.width
                visible: header.showsSubtitle && header.description === null
                bottomPadding: 4
                text: header.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.weight: Font.Medium
                color: "#64748B"
            }
        }
    }

    // Trailing part: the refresh square beside the actions (each optional).
    Item {
        id: trailing
        objectName: "pageHeaderTrailing"
        visible: header.hasTrailing
        readonly property real available: header.oneRow ? header.width / 2 : header.width
        readonly property real actionsWidth: actionsHolder.childrenRect.width
        readonly property real actionsHeight: actionsHolder.childrenRect.height
        readonly property real side: header.showsRefresh ? PageHeaderRules.refreshSide(actionsHeight, 400) : 0
        width: (header.showsRefresh ? side + (header.actions ? 8 : 0) : 0)
               + Math.min(actionsWidth, header.showsRefresh ? PageHeaderRules.actionsMaxWidth(available) : available)
        height: Math.max(side, actionsHeight)
        // Placed by position rather than by anchors that change with the step: an anchor set to
        // undefined leaves the item where it was, so a window crossing 640 px after the page was
        // laid out kept the actions at their old place (off the page when it narrowed).
        readonly property bool rtl: Qt.application.layoutDirection === Qt.RightToLeft
        x: header.oneRow !== rtl ? header.width - width : 0
        y: header.oneRow ? (header.height - height) / 2 : leading.implicitHeight + 8
        LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        AbstractButton {
            id: refreshButton
            objectName: "pageHeaderRefresh"
            visible: header.showsRefresh
            anchors.left: parent.left
            anchors.top: parent.top
            width: trailing.side
            height: trailing.side
            enabled: !header.refreshing
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("common.refresh")
            onClicked: header.runRefresh()
            background: Rectangle {
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: "#E2E8F0"
            }
            contentItem: AppIcon {
                codePoint: 0xE145 // refresh-cw
                size: 18
                color: "#64748B"
                RotationAnimator on rotation {
                    running: header.refreshing && !AppMotion.off
                    from: 0
                    to: 360
                    loops: Animation.Infinite
                    duration: 900
                }
            }
        }
        Item {
            id: actionsHolder
            anchors.left: header.showsRefresh ? refreshButton.right : parent.left
            anchors.leftMargin: header.showsRefresh ? 8 : 0
            y: (trailing.height - trailing.actionsHeight) / 2
            width: trailing.actionsWidth
            height: trailing.actionsHeight
        }
    }
}
