import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/forgot-password": the e-mailed code, then the code and a new password. Every rule is
// ForgotPasswordScreenState's. Each step is built when it shows, so its pieces enter then.
AuthLayout {
    id: screen
    objectName: "forgotPasswordScreen"

    ForgotPasswordScreenState { id: form }

    FadeInUp {
        Layout.fillWidth: true
        implicitWidth: 0
        delay: 100
        AuthHeading {
            width: parent.width
            title: qsTr("auth.forgotTitle")
            subtitle: form.subtitle
        }
    }
    AuthErrorBanner {
        visible: form.errorText !== ""
        message: form.errorText
    }
    Loader {
        Layout.fillWidth: true
        sourceComponent: form.step === "code" ? codeStep : emailStep
    }
    FadeInUp {
        Layout.alignment: Qt.AlignHCenter
        delay: 500
        Button {
            objectName: "backToLogin"
            flat: true
            onClicked: AppRouter.go("/login")
            contentItem: Row {
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE048 // arrow-left
                    size: 16
                    color: "#475569"
                    // Points back in right-to-left languages too.
                    transform: Scale {
                        origin.x: 8
                        xScale: Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
                    }
                }
                Label {
                    text: qsTr("auth.backToLogin")
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "#475569"
                }
            }
        }
    }

    Component {
        id: emailStep
        ColumnLayout {
            spacing: 16
            FadeInUp {
                Layout.fillWidth: true
                implicitWidth: 0
                delay: 200
                AuthField {
                    objectName: "resetEmail"
                    width: parent.width
                    label: qsTr("auth.email")
                    icon: 0xE10F // mail
                    text: form.email
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    onEdited: form.email = text
                    onAccepted: form.sendCode()
                    Component.onCompleted: input.forceActiveFocus()
                }
            }
            FadeInUp {
                Layout.fillWidth: true
                implicitWidth: 0
                delay: 300
                AuthGradientButton {
                    objectName: "sendCodeButton"
                    width: parent.width
                    text: qsTr("auth.sendResetCode")
                    arrow: true
                    busy: form.busy
                    enabled: !form.busy
                    onClicked: form.sendCode()
                }
            }
        }
    }

    Component {
        id: codeStep
        ColumnLayout {
            spacing: 16
            FadeInUp {
                Layout.fillWidth: true
                implicitWidth: 0
                delay: 200
                AuthField {
                    id: code
                    objectName: "resetCode"
                    width: parent.width
                    label: qsTr("auth.resetCode")
                    icon: 0xE4A3 // key-round
                    letterSpacing: 6
                    inputMethodHints: Qt.ImhDigitsOnly
                    input.maximumLength: 6
                    onEdited: {
                        form.code = text
                        if (text !== form.code)
                            text = form.code // letters are dropped as they are typed or pasted
                    }
                    Component.onCompleted: input.forceActiveFocus()
                }
            }
            FadeInUp {
                Layout.fillWidth: true
                implicitWidth: 0
                delay: 300
                AuthField {
                    objectName: "resetNewPassword"
                    width: parent.width
                    label: qsTr("auth.newPassword")
                    icon: 0xE10B // lock
                    password: true
                    passwordShown: form.passwordVisible
                    onEdited: form.newPassword = text
                    onEyeToggled: form.passwordVisible = !form.passwordVisible
                    onAccepted: form.reset()
                }
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("auth.resetSignsOutAll")
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: "#64748B"
            }
            FadeInUp {
                Layout.fillWidth: true
                implicitWidth: 0
                delay: 400
                AuthGradientButton {
                    objectName: "resetButton"
                    width: parent.width
                    text: qsTr("auth.resetPassword")
                    busy: form.busy
                    enabled: form.canReset && !form.busy
                    onClicked: form.reset()
                }
            }
        }
    }
}
