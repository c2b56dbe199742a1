import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/forgot-password": the e-mailed code, then the code and a new password. Every rule is
// ForgotPasswordScreenState's.
AuthLayout {
    id: screen
    objectName: "forgotPasswordScreen"

    ForgotPasswordScreenState { id: form }

    AuthHeading {
        title: qsTr("auth.forgotTitle")
        subtitle: form.subtitle
    }
    AuthErrorBanner {
        visible: form.errorText !== ""
        message: form.errorText
    }

    // E-mail step.
    AuthField {
        objectName: "resetEmail"
        visible: form.step === "email"
        label: qsTr("auth.email")
        icon: 0xE10F // mail
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        onEdited: form.email = text
        onAccepted: form.sendCode()
        Component.onCompleted: input.forceActiveFocus()
    }
    AuthGradientButton {
        objectName: "sendCodeButton"
        visible: form.step === "email"
        text: qsTr("auth.sendResetCode")
        arrow: true
        busy: form.busy
        enabled: !form.busy
        onClicked: form.sendCode()
    }

    // Code step.
    AuthField {
        id: code
        objectName: "resetCode"
        visible: form.step === "code"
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
    }
    AuthField {
        objectName: "resetNewPassword"
        visible: form.step === "code"
        label: qsTr("auth.newPassword")
        icon: 0xE10B // lock
        password: true
        passwordShown: form.passwordVisible
        onEdited: form.newPassword = text
        onEyeToggled: form.passwordVisible = !form.passwordVisible
        onAccepted: form.reset()
    }
    Label {
        visible: form.step === "code"
        Layout.fillWidth: true
        text: qsTr("auth.resetSignsOutAll")
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: "#64748B"
    }
    AuthGradientButton {
        objectName: "resetButton"
        visible: form.step === "code"
        text: qsTr("auth.resetPassword")
        busy: form.busy
        enabled: form.canReset && !form.busy
        onClicked: form.reset()
    }

    Button {
        objectName: "backToLogin"
        Layout.alignment: Qt.AlignHCenter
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
