import QtQuick
import QtQuick.Layouts
import Tillora

// Stands in for content that failed to load: the reason in words and a way to try again.
// `page` is a centred card in place of a list or a detail page; `banner` a one-line strip
// that keeps a dashboard card small, and tells a failure to reach the server as an offline
// notice. Without message and error it shows the generic error.
Item {
    id: errorState
    objectName: "queryErrorState"

    // Ready text; wins over `error`.
    property string message: ""
    // The failure as a holder hands it over (a QueryError value).
    property var error: undefined
    // "page" or "banner".
    property string variant: "page"
    // A retry runs: the banner's pill spins and ignores taps (the page's button does not).
    property bool retrying: false
    // The banner sits on a dark or coloured surface.
    property bool onDark: false

    readonly property string text: info.text
    readonly property bool networkFailure: variant === "banner" && info.networkFailure

    signal retry()

    implicitWidth: variant === "banner" ? banner.implicitWidth : pageCard.implicitWidth
    implicitHeight: variant === "banner" ? banner.implicitHeight : pageCard.implicitHeight

    QueryErrorInfo {
        id: info
        message: errorState.message
        error: errorState.error
    }

    // --- page -----------------------------------------------------------------------------
    Rectangle {
        id: pageCard
        objectName: "queryErrorPage"
        visible: errorState.variant !== "banner"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, errorState.width > 0 ? errorState.width : implicitWidth)
        implicitWidth: pageColumn.implicitWidth + 96
        implicitHeight: pageColumn.implicitHeight + 96
        color: "white"
        radius: 24
        border.width: 1
        border.color: Qt.rgba(0xE2 / 255, 0xE8 / 255, 0xF0 / 255, 0.4)

        ColumnLayout {
            id: pageColumn
            anchors.centerIn: parent
            width: Math.min(implicitWidth, pageCard.width - 96)
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 56
                implicitHeight: 56
                radius: 28
                color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.10)

                AppIcon {
                    anchors.centerIn: parent
                    codePoint: 0xE193 // triangle-alert
                    size: 28
                    color: "#EF4444"
                }
            }
            Text {
                objectName: "queryErrorPageText"
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                horizontalAlignment: Text.AlignHCenter
                text: errorState.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: AppTheme.displayFont
                font.pixelSize: 15
                font.weight: 700
                color: "#0F172A"
            }
            BounceTap {
                objectName: "queryErrorRetryButton"
                Layout.alignment: Qt.AlignHCenter
                pressedScale: 0.97
                onTapped: errorState.retry()

                Rectangle {
                    implicitWidth: retryRow.implicitWidth + 40
                    implicitHeight: 40
                    width: implicitWidth
                    height: implicitHeight
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(0xE2 / 255, 0xE8 / 255, 0xF0 / 255, 0.6)

                    Row {
                        id: retryRow
                        anchors.centerIn: parent
                        spacing: 8

                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: 0xE148 // rotate-ccw
                            size: 16
                            color: "#0F172A"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("connection.retry")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: 600
                            color: "#0F172A"
                        }
                    }
                }
            }
        }
    }

    // --- banner ---------------------------------------------------------------------------
    Rectangle {
        id: banner
        objectName: "queryErrorBanner"
        visible: errorState.variant === "banner"
        width: errorState.width
        implicitWidth: bannerRow.implicitWidth + 24
        implicitHeight: bannerRow.implicitHeight + 24
        radius: 16
        border.width: 1

        readonly property bool network: errorState.networkFailure
        readonly property color accent: errorState.onDark ? "white" : (network ? "#D97706" : "#E11D48")
        readonly property color ink: errorState.onDark ? "white" : "#1E293B"

        color: errorState.onDark ? Qt.rgba(1, 1, 1, 0.12) : (network ? "#FFFBEB" : "#FFF1F2")
        border.color: errorState.onDark ? Qt.rgba(1, 1, 1, 0.20) : (network ? "#FEF3C7" : "#FFE4E6")

        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: Qt.rgba(banner.accent.r, banner.accent.g, banner.accent.b, 0.15)

                AppIcon {
                    anchors.centerIn: parent
                    codePoint: banner.network ? 0xE08D : 0xE193 // cloud-off : triangle-alert
                    size: 18
                    color: banner.accent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "queryErrorBannerTitle"
                    Layout.fillWidth: true
                    text: banner.network ? qsTr("connection.offlineTitle") : errorState.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: 700
                    color: banner.ink
                }
                Text {
                    objectName: "queryErrorBannerSubtitle"
                    Layout.fillWidth: true
                    visible: banner.network
                    text: qsTr("connection.offlineWait")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    font.weight: 500
                    color: errorState.onDark ? Qt.rgba(1, 1, 1, 0.75) : "#64748B"
                }
            }
            Rectangle {
                id: pill
                objectName: "queryErrorRetryPill"
                implicitWidth: pillRow.implicitWidth + 24
                implicitHeight: 32
                radius: 16
                border.width: 1
                color: errorState.onDark ? Qt.rgba(1, 1, 1, 0.18) : "white"
                border.color: errorState.onDark ? Qt.rgba(1, 1, 1, 0.30) : "#E2E8F0"

                readonly property color inkColor: errorState.onDark ? "white" : "#334155"

                Row {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 6

                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14

                        AppSpinner {
                            objectName: "queryErrorRetrySpinner"
                            anchors.fill: parent
                            visible: errorState.retrying
                            strokeWidth: 2
                            color: pill.inkColor
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: !errorState.retrying
                            codePoint: 0xE148 // rotate-ccw
                            size: 14
                            color: pill.inkColor
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("connection.retry")
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: 700
                        color: pill.inkColor
                    }
                }
                TapHandler {
                    enabled: !errorState.retrying
                    onTapped: errorState.retry()
                }
            }
        }
    }
}
