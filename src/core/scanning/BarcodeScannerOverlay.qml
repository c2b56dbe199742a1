import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The one camera barcode view: a framed card over a dimmed screen, or (bare) the camera
// picture filling the area with an aiming window. Codes reach the host only through
// `detected`, the wish to close only through `closeRequested`; the view never closes itself.
Item {
    id: root
    objectName: "barcodeScannerOverlay"

    property bool paused: false
    property bool fullScreen: false
    property bool bare: false
    // Bare look: where the aiming window is centred, by distance from each edge.
    property real insetLeft: 0
    property real insetTop: 0
    property real insetRight: 0
    property real insetBottom: 0
    property real safeTop: 0
    property real safeBottom: 0
    readonly property alias state: scannerState
    property real pulse: 0

    signal detected(string code)
    signal closeRequested()

    BarcodeScannerOverlayState {
        id: scannerState
        paused: root.paused
        shown: root.visible
        onDetected: code => root.detected(code)
    }

    // 0 -> 1 -> 0, 1500 ms each way; at rest at 0 when motion is off.
    SequentialAnimation on pulse {
        id: pulseAnimation
        running: !AppMotion.off && root.visible
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1500; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 1500; easing.type: Easing.InOutSine }
        onRunningChanged: if (!running) root.pulse = 0
    }

    // ---- pieces shared by both looks
    component TorchButton: RoundButton {
        objectName: "torchButton"
        visible: scannerState.torchAvailable
        implicitWidth: 36
        implicitHeight: 36
        focusPolicy: Qt.NoFocus
        ToolTip.visible: hovered
        ToolTip.text: qsTr("scan.torch")
        Accessible.name: qsTr("scan.torch")
        background: Rectangle {
            radius: width / 2
            color: scannerState.torchOn ? "#33F59E0B" : "#66000000"
        }
        contentItem: AppIcon {
            codePoint: scannerState.torchOn ? 0xE0D3 : 0xE0D4 // flashlight, flashlight-off
            size: 18
            color: scannerState.torchOn ? "#F59E0B" : "#FFFFFF"
        }
        onClicked: scannerState.toggleTorch()
    }

    component ErrorView: Rectangle {
        objectName: "scannerError"
        color: "#0B1120"
        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 6
            AppIcon { Layout.alignment: Qt.AlignHCenter; codePoint: 0xE193; size: 24; color: "#EF4444" } // triangle-alert
            Label {
                objectName: "scannerErrorTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr(scannerState.errorTitleKey).toUpperCase()
                color: "#FFFFFF"
                font.pixelSize: 13
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                objectName: "scannerErrorDetail"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr(scannerState.errorDetailKey)
                color: "#CBD5E1"
                font.pixelSize: 12
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Button {
                objectName: "scannerRetry"
                Layout.alignment: Qt.AlignHCenter
                focusPolicy: Qt.NoFocus
                contentItem: RowLayout {
                    spacing: 6
                    AppIcon { codePoint: 0xE145; size: 14; color: "#FFFFFF" } // refresh-cw
                    Label { text: qsTr("scan.reset").toUpperCase(); color: "#FFFFFF"; font.weight: Font.DemiBold; font.pixelSize: 12 }
                }
                background: Rectangle { radius: 8; color: "#334155" }
                onClicked: scannerState.retry()
            }
        }
    }

    // ---- bare look
    Item {
        id: bareLook
        anchors.fill: parent
        visible: root.bare
        CameraPreview {
            anchors.fill: parent
            scanner: scannerState.scanner
            visible: !scannerState.hasError
        }
        AimingWindow {
            objectName: "aimingWindow"
            anchors.fill: parent
            visible: scannerState.aiming
            insetLeft: root.insetLeft
            insetTop: root.insetTop
            insetRight: root.insetRight
            insetBottom: root.insetBottom
            pulse: root.pulse
        }
        Loader {
            anchors.fill: parent
            active: root.bare && scannerState.hasError
            sourceComponent: ErrorView {}
        }
        TorchButton {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
        }
    }

    // ---- framed card
    Item {
        anchors.fill: parent
        visible: !root.bare

        Rectangle {
            objectName: "scannerDim"
            anchors.fill: parent
            color: "#73000000"
            // Taps on the dimmed screen do nothing and reach nothing below.
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true; onWheel: wheel => wheel.accepted = true }
        }

        Rectangle {
            id: card
            objectName: "scannerCard"
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.fullScreen ? Math.max(16, root.safeTop + 8) : 16
            width: Math.min(448, root.width - 32)
            height: cardColumn.implicitHeight
            radius: 20
            color: "#0F172A"
            clip: true

            ColumnLayout {
                id: cardColumn
                width: parent.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 14
                    spacing: 10
                    Rectangle {
                        implicitWidth: 34; implicitHeight: 34; radius: 10
                        color: "#1E3A8A"
                        AppIcon { anchors.centerIn: parent; codePoint: 0xE258; size: 18; color: "#93C5FD" } // scan-line
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label { text: qsTr("scan.title").toUpperCase(); color: "#FFFFFF"; font.weight: Font.Bold; font.pixelSize: 13; elide: Text.ElideRight; Layout.fillWidth: true }
                        Label { text: qsTr("scan.statusReady").toUpperCase(); color: "#94A3B8"; font.pixelSize: 10; elide: Text.ElideRight; Layout.fillWidth: true }
                    }
                    RowLayout {
                        spacing: 4
                        Rectangle { implicitWidth: 8; implicitHeight: 8; radius: 4; color: "#22C55E"; opacity: 0.35 + 0.65 * root.pulse }
                        Label { text: qsTr("scan.active").toUpperCase(); color: "#86EFAC"; font.pixelSize: 10; font.weight: Font.DemiBold }
                    }
                    RoundButton {
                        objectName: "scannerClose"
                        implicitWidth: 32; implicitHeight: 32
                        focusPolicy: Qt.NoFocus
                        flat: true
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("common.close")
                        Accessible.name: qsTr("common.close")
                        contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#CBD5E1" } // x
                        onClicked: root.closeRequested()
                    }
                }

                Item {
                    objectName: "scannerCameraWindow"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 140
                    clip: true
                    CameraPreview {
                        anchors.fill: parent
                        scanner: scannerState.scanner
                        visible: !scannerState.hasError
                    }
                    // The darkened frame, 30 wide along the edges, and the blue corner brackets.
                    Rectangle {
                        anchors.fill: parent
                        visible: !scannerState.hasError
                        color: "transparent"
                        border.width: 30
                        border.color: "#66000000"
                    }
                    Repeater {
                        model: scannerState.hasError ? 0 : 4
                        delegate: Item {
                            required property int index
                            width: 22; height: 22
                            x: index % 2 === 0 ? 24 : parent.width - 46
                            y: index < 2 ? 24 : parent.height - 46
                            Rectangle { width: 22; height: 3; color: "#3B82F6"; y: index < 2 ? 0 : 19 }
                            Rectangle { width: 3; height: 22; color: "#3B82F6"; x: index % 2 === 0 ? 0 : 19 }
                        }
                    }
                    Loader {
                        anchors.fill: parent
                        active: !root.bare && scannerState.hasError
                        sourceComponent: ErrorView {}
                    }
                    TorchButton {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }

                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.margins: 10
                    spacing: 8
                    Rectangle { implicitWidth: 4; implicitHeight: 4; radius: 2; color: "#475569" }
                    Label { text: qsTr("scan.footer").toUpperCase(); color: "#64748B"; font.pixelSize: 10; font.weight: Font.DemiBold }
                    Rectangle { implicitWidth: 4; implicitHeight: 4; radius: 2; color: "#475569" }
                }
            }
        }

        Button {
            objectName: "scannerBigClose"
            visible: root.fullScreen
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Math.max(24, root.safeBottom + 16)
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("common.close")
            contentItem: RowLayout {
                spacing: 8
                AppIcon { codePoint: 0xE1B2; size: 18; color: "#FFFFFF" }
                Label { text: qsTr("common.close").toUpperCase(); color: "#FFFFFF"; font.weight: Font.Bold }
            }
            background: Rectangle { radius: 24; color: "#1E293B"; implicitHeight: 48; implicitWidth: 160 }
            onClicked: root.closeRequested()
        }
    }
}
