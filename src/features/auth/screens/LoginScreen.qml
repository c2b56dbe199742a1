import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/login": e-mail and password sign-in. Every rule is LoginScreenState's; the pieces enter one after another.
AuthLayout {
    id: screen
    objectName: "loginScreen"

    LoginScreenState { id: form }

    belowCard: Component {
        FadeInUp {
            delay: 600
            RowLayout {
                objectName: "trustLine"
                spacing: 6
                AppIcon { codePoint: 0xE1FF; size: 14; color: "#16A34A" } // shield-check
                Label {
                    text: qsTr("trust.loginLine")
                    font.pixelSize: 12
                    color: "#64748B"
                }
            }
        }
    }

    FadeInUp {
        Layout.fillWidth: true
        implicitWidth: 0
        delay: 100
        AuthHeading {
            width: parent.width
            title: qsTr("auth.welcomeBack")
            subtitle: qsTr("auth.secureDashboard")
        }
    }
    AuthErrorBanner {
        visible: form.errorText !== ""
        message: form.errorText
    }
    FadeInUp {
        Layout.fillWidth: true
        implicitWidth: 0
        delay: 200
        AuthField {
            id: email
            objectName: "loginEmail"
            width: parent.width
            label: qsTr("auth.email")
            icon: 0xE10F // mail
            placeholder: qsTr("auth.emailPlaceholder")
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            errorText: form.emailError
            onEdited: form.email = text
            onAccepted: password.input.forceActiveFocus()
            Component.onCompleted: input.forceActiveFocus()
        }
    }
    FadeInUp {
        Layout.fillWidth: true
        implicitWidth: 0
        delay: 300
        AuthField {
            id: password
            objectName: "loginPassword"
            width: parent.width
            label: qsTr("auth.password")
            icon: 0xE10B // lock
            placeholder: "••••••••"
            password: true
            passwordShown: form.passwordVisible
            errorText: form.passwordError
            onEdited: form.password = text
            onEyeToggled: form.passwordVisible = !form.passwordVisible
            onAccepted: form.submit()
        }
    }
    FadeInUp {
        Layout.alignment: Qt.AlignRight
        delay: 350
        AuthLink {
            objectName: "forgotPasswordLink"
            text: qsTr("auth.forgotPassword")
            font.weight: Font.DemiBold
            font.pixelSize: 13
            linkColor: "#2563EB"
            onActivated: AppRouter.go("/forgot-password")
        }
    }
    FadeInUp {
        Layout.fillWidth: true
        implicitWidth: 0
        delay: 400
        AuthGradientButton {
            objectName: "loginButton"
            width: parent.width
            text: qsTr("auth.loginButton")
            arrow: true
            busy: form.busy
            enabled: !form.busy
            onClicked: form.submit()
        }
    }
    FadeInUp {
        Layout.alignment: Qt.AlignHCenter
        delay: 500
        AuthSwitchPrompt {
            objectName: "registerPrompt"
            promptText: qsTr("auth.noAccount")
            actionText: qsTr("auth.register")
            onActivated: AppRouter.go("/register")
        }
    }
}
