import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/onboarding": the page every signed-out user lands on. Sign in or create an account; a back request asks
// before the application closes. The content fades in over 0.6 s while each block rises into place (0.2-1 s);
// under reduced motion it shows at once.
Item {
    id: screen
    objectName: "onboardingScreen"
    focus: true

    OnboardingScreenState { id: back }

    // 0 -> 1 over one second; the fade and the slide read their own parts of it.
    property real progress: AppMotion.off ? 1 : 0
    readonly property real fade: Math.min(1, progress / 0.6)
    readonly property real slide: Math.max(0, Math.min(1, (progress - 0.2) / 0.8))

    NumberAnimation on progress {
        id: entrance
        running: !AppMotion.off
        to: 1
        duration: 1000
    }
    Connections {
        target: AppMotion
        function onOffChanged() {
            if (AppMotion.off) {
                entrance.stop()
                screen.progress = 1
            }
        }
    }
    function easeOut(t) { return 1 - (1 - t) * (1 - t) }
    function easeOutCubic(t) { return 1 - Math.pow(1 - t, 3) }
    function offsetOf(block) { return block.height * 0.1 * (1 - easeOutCubic(slide)) }

    Keys.onBackPressed: back.requestBack(screen)
    Keys.onEscapePressed: back.requestBack(screen)
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: back.requestBack(screen)
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }
    // Two soft round glows, beyond the top-right and bottom-left corners: circles filled with a radial
    // gradient from blue to transparent, so they fade out towards their rims.
    component Glow: Canvas {
        property real strength: 0.2
        onStrengthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = width / 2
            const fill = ctx.createRadialGradient(r, r, 0, r, r, r)
            fill.addColorStop(0, Qt.rgba(0.145, 0.388, 0.922, strength))
            fill.addColorStop(1, Qt.rgba(0.145, 0.388, 0.922, 0))
            ctx.fillStyle = fill
            ctx.beginPath()
            ctx.arc(r, r, r, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
    Glow {
        objectName: "onboardingGlowTop"
        width: 420; height: 420
        x: parent.width - 260; y: -180
        strength: 0.2
    }
    Glow {
        objectName: "onboardingGlowBottom"
        width: 360; height: 360
        x: -180; y: parent.height - 200
        strength: 0.1
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            objectName: "onboardingContent"
            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(500, scroller.width - 48)
            height: Math.max(implicitHeight, scroller.height - 48)
            spacing: 0
            opacity: screen.easeOut(screen.fade)

            Item { Layout.fillHeight: true; Layout.preferredHeight: 2; Layout.minimumHeight: 0 }

            Image {
                id: logo
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 96
                Layout.preferredHeight: 96
                source: "qrc:/assets/images/logo.png"
                fillMode: Image.PreserveAspectFit
                transform: Translate { y: screen.offsetOf(logo) }
            }

            Item { Layout.fillHeight: true; Layout.preferredHeight: 1; Layout.minimumHeight: 16 }

            ColumnLayout {
                id: proposition
                Layout.fillWidth: true
                spacing: 12
                transform: Translate { y: screen.offsetOf(proposition) }
                Label {
                    objectName: "onboardingTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("auth.onboardingTitle")
                    font.pixelSize: 32
                    font.weight: Font.Black
                    color: "#0F172A"
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTr("auth.onboardingSubtitle")
                    font.pixelSize: 15
                    lineHeight: 1.4
                    color: "#64748B"
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: features.implicitHeight + 32
                    radius: 20
                    color: "#B3FFFFFF"
                    border.color: "#E2E8F0"
                    ColumnLayout {
                        id: features
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 14
                        FeatureRow { icon: 0xE3D3; text: qsTr("auth.featureBilling") }   // receipt
                        FeatureRow { icon: 0xE129; text: qsTr("auth.featureInventory") } // package
                        FeatureRow { icon: 0xE2A3; text: qsTr("auth.featureReports") }   // chart-column
                    }
                }
            }

            Item { Layout.fillHeight: true; Layout.preferredHeight: 2; Layout.minimumHeight: 24 }

            ColumnLayout {
                id: actions
                Layout.fillWidth: true
                spacing: 8
                transform: Translate { y: screen.offsetOf(actions) }
                AuthGradientButton {
                    objectName: "getStartedButton"
                    text: qsTr("auth.getStarted")
                    arrow: true
                    onClicked: AppRouter.go("/login")
                }
                Button {
                    id: createAccount
                    objectName: "createAccountButton"
                    Layout.fillWidth: true
                    flat: true
                    onClicked: AppRouter.go("/register")
                    contentItem: Label {
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.StyledText
                        // Both parts are our own translations, escaped before they are styled.
                        text: screen.escaped(qsTr("auth.noAccount")) + " <b><font color=\"#2563EB\">"
                              + screen.escaped(qsTr("auth.createOne")) + "</font></b>"
                        font.pixelSize: 14
                        color: "#64748B"
                    }
                }
            }
        }
    }

    // In the top-right corner, without an entrance.
    LanguagePicker {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
    }

    // A blue-tinted icon tile and its text, placed by anchors (as a row layout, the first rows' tiles were drawn far
    // below the card, next to the buttons).
    component FeatureRow: Item {
        id: row
        property int icon
        property string text
        Layout.fillWidth: true
        implicitHeight: Math.max(tile.height, label.implicitHeight)
        Rectangle {
            id: tile
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 12
            color: "#EFF6FF"
            AppIcon {
                anchors.centerIn: parent
                codePoint: row.icon
                size: 20
                color: "#2563EB"
            }
        }
        Label {
            id: label
            anchors.left: tile.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            text: row.text
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: "#334155"
        }
    }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
}
