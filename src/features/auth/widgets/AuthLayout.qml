import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The frame of the sign-in, registration and reset screens: light page with a soft glow, the logo tile, the white
// card holding the screen's content, an optional line under the card, and the footer. The content scrolls as a
// whole when taller than the window.
Item {
    id: layout
    objectName: "authLayout"

    default property alias content: cardBody.data
    // The card may grow to 780 instead of 440 (the registration form).
    property bool wide: false
    property bool hideLogo: false
    property Component belowCard: null

    readonly property bool compact: AuthFrame.compact(width)
    readonly property int cardPadding: compact ? 20 : 32

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }
    // A soft blue glow at the top; decoration only.
    Rectangle {
        x: -parent.width * 0.1
        y: -height * 0.55
        width: parent.width * 1.2
        height: 420
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0.55; color: "#1F2563EB" }
            GradientStop { position: 1.0; color: "#002563EB" }
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 20

            Rectangle {
                objectName: "authLogo"
                visible: !layout.hideLogo
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 64
                implicitHeight: 64
                radius: 18
                color: "#FFFFFF"
                border.color: AppTheme.outline
                Image {
                    anchors.centerIn: parent
                    width: 44
                    height: 44
                    source: "qrc:/assets/images/logo.png"
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
            }

            Rectangle {
                id: card
                objectName: "authCard"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: AuthFrame.cardWidth(layout.width, layout.wide)
                Layout.preferredHeight: cardBody.implicitHeight + 2 * layout.cardPadding
                radius: 24
                color: "#FFFFFF"
                border.color: "#EEF2F7"

                ColumnLayout {
                    id: cardBody
                    x: layout.cardPadding
                    y: layout.cardPadding
                    width: card.width - 2 * layout.cardPadding
                    spacing: 16
                }
            }

            Loader {
                Layout.alignment: Qt.AlignHCenter
                active: layout.belowCard !== null
                sourceComponent: layout.belowCard
            }

            // Footer: the product's name between two short rules, then the terms and privacy links.
            FadeInUp {
                objectName: "authFooter"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 8
                delay: 500
                ColumnLayout {
                    spacing: 8
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 10
                        Rectangle { implicitWidth: 24; implicitHeight: 1; color: "#CBD5E1" }
                        Label {
                            text: "TILLORA"
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            font.letterSpacing: 3
                            color: "#94A3B8"
                        }
                        Rectangle { implicitWidth: 24; implicitHeight: 1; color: "#CBD5E1" }
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 8
                        AuthLink { text: qsTr("auth.termsOfService"); onActivated: AuthFrame.openLegalPage("terms") }
                        Label { text: "•"; color: "#94A3B8"; font.pixelSize: 12 }
                        AuthLink { text: qsTr("auth.privacyPolicy"); onActivated: AuthFrame.openLegalPage("privacy") }
                    }
                }
            }
        }
    }

    // Over the content, in the top-right corner.
    FadeInUp {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: layout.compact ? 12 : 20
        delay: 200
        LanguagePicker {}
    }
}
