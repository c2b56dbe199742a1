import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/register": the new organisation's form and, when the server asks for it, the e-mailed code step. Every rule is
// RegisterScreenState's.
AuthLayout {
    id: screen
    objectName: "registerScreen"

    wide: !form.codeStep
    hideLogo: form.codeStep

    readonly property bool sideBySide: form.sideBySide(Window.width > 0 ? Window.width : width)

    RegisterScreenState {
        id: form
        onCodeCleared: codeInput.clear()
    }

    // --- form ---------------------------------------------------------------------------------------------------
    AuthHeading {
        visible: !form.codeStep
        title: qsTr("auth.joinTitle")
        subtitle: qsTr("auth.joinDesc")
    }
    AuthErrorBanner {
        visible: form.errorText !== ""
        message: form.errorText
    }
    GridLayout {
        objectName: "registerColumns"
        visible: !form.codeStep
        Layout.fillWidth: true
        columns: screen.sideBySide ? 3 : 1
        columnSpacing: 24
        rowSpacing: 20

        ColumnLayout {
            objectName: "personalColumn"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 14
            SectionTitle { icon: 0xE19F; text: "Account Credentials" } // user
            AuthField {
                objectName: "registerName"
                label: qsTr("auth.name"); icon: 0xE19F; placeholder: qsTr("auth.fullNamePlaceholder")
                onEdited: form.name = text
            }
            AuthField {
                objectName: "registerEmail"
                label: qsTr("auth.email"); icon: 0xE10F; placeholder: qsTr("auth.emailPlaceholder")
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                text: form.email
                onEdited: form.email = text
            }
            AuthField {
                objectName: "registerPassword"
                label: qsTr("auth.password"); icon: 0xE10B; placeholder: qsTr("auth.passwordMin")
                password: true; passwordShown: form.passwordVisible
                onEdited: form.password = text
                onEyeToggled: form.passwordVisible = !form.passwordVisible
            }
            AuthField {
                objectName: "registerConfirm"
                label: qsTr("auth.confirmPassword"); icon: 0xE1FF; placeholder: qsTr("auth.retypePasswordPlaceholder")
                password: true; passwordShown: form.passwordVisible
                onEdited: form.confirmPassword = text
                onEyeToggled: form.passwordVisible = !form.passwordVisible
            }
        }
        Rectangle {
            visible: screen.sideBySide
            Layout.fillHeight: true
            implicitWidth: 1
            color: "#E2E8F0"
        }
        ColumnLayout {
            objectName: "businessColumn"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 14
            SectionTitle { icon: 0xE3E4; text: "Store Details" } // store
            AuthField {
                objectName: "registerBusiness"
                label: qsTr("auth.businessName"); icon: 0xE290; placeholder: qsTr("auth.businessPlaceholder")
                onEdited: form.businessName = text
            }
            AuthField {
                objectName: "registerStore"
                label: qsTr("auth.storeName"); icon: 0xE3E4; placeholder: qsTr("auth.storePlaceholder")
                onEdited: form.storeName = text
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                AuthFieldLabel { text: qsTr("auth.country") }
                Button {
                    id: countryBox
                    objectName: "registerCountry"
                    Layout.fillWidth: true
                    implicitHeight: 48
                    onClicked: countrySheet.open()
                    background: Rectangle {
                        radius: 12
                        color: "#F8FAFC"
                        border.color: countryBox.activeFocus ? "#2563EB" : "#E2E8F0"
                        border.width: countryBox.activeFocus ? 2 : 1
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        AppIcon { Layout.leftMargin: 4; codePoint: 0xE0E8; size: 18; color: "#94A3B8" } // globe
                        Label {
                            objectName: "registerCountryName"
                            Layout.fillWidth: true
                            text: form.country
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 15
                            color: "#0F172A"
                        }
                        AppIcon { codePoint: 0xE06D; size: 16; color: "#94A3B8" } // chevron-down
                    }
                }
            }
            TermsNotice {
                objectName: "termsNotice"
                visible: !screen.sideBySide
            }
            Item { visible: screen.sideBySide; implicitHeight: 4 }
            AuthGradientButton {
                objectName: "registerButton"
                text: qsTr("auth.registerButton")
                arrow: true
                busy: form.busy
                enabled: !form.busy
                onClicked: form.submit()
            }
        }
    }
    AuthSwitchPrompt {
        visible: !form.codeStep
        promptText: qsTr("auth.hasAccount")
        actionText: qsTr("auth.login")
        onActivated: AppRouter.go("/login")
    }

    // The market's country, chosen in a sheet over the window.
    Popup {
        id: countrySheet
        objectName: "countrySheet"
        parent: Overlay.overlay
        modal: true
        x: 0
        y: parent ? parent.height - height : 0
        width: parent ? parent.width : 0
        height: Math.min(countryList.contentHeight + 72, parent ? parent.height / 2 : 400)
        padding: 0
        background: Rectangle { radius: 20; color: "#FFFFFF" }
        Overlay.modal: Rectangle { color: "#660F172A" }
        contentItem: ColumnLayout {
            spacing: 0
            Label {
                Layout.margins: 20
                text: qsTr("auth.country")
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "#0F172A"
            }
            ListView {
                id: countryList
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: form.countries
                delegate: ItemDelegate {
                    required property string modelData
                    objectName: "countryRow_" + modelData
                    width: ListView.view.width
                    text: modelData
                    highlighted: modelData === form.country
                    onClicked: {
                        countrySheet.close()
                        form.country = modelData
                    }
                }
            }
        }
    }

    // --- code step -----------------------------------------------------------------------------------------------
    Rectangle {
        visible: form.codeStep
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 64
        implicitHeight: 64
        radius: 18
        color: "#EFF6FF"
        AppIcon { anchors.centerIn: parent; codePoint: 0xE1FF; size: 30; color: "#2563EB" } // shield-check
    }
    AuthHeading {
        visible: form.codeStep
        title: qsTr("auth.verifyTitle")
        subtitle: qsTr("auth.confirmEmailDesc")
        badge: form.email
    }
    AuthField {
        id: codeInput
        objectName: "registerCode"
        visible: form.codeStep
        icon: 0xE4A3 // key-round
        letterSpacing: 8
        inputMethodHints: Qt.ImhDigitsOnly
        input.maximumLength: 6
        input.enabled: !form.verifying
        errorText: form.errorText !== "" ? " " : ""
        function clear() { text = "" }
        onEdited: {
            const digits = text.replace(/[^0-9]/g, "").slice(0, 6)
            if (digits !== text)
                text = digits
            form.setCode(digits)
        }
    }
    AuthGradientButton {
        objectName: "verifyButton"
        visible: form.codeStep
        text: qsTr("auth.verifyButton")
        arrow: true
        busy: form.verifying
        enabled: !form.verifying
        onClicked: form.verify()
    }
    Button {
        id: resend
        objectName: "resendButton"
        visible: form.codeStep
        Layout.alignment: Qt.AlignHCenter
        flat: true
        enabled: form.countdown <= 0
        onClicked: form.resend()
        contentItem: RowLayout {
            spacing: 8
            AppIcon {
                visible: form.countdown <= 0
                codePoint: 0xE145 // refresh-cw
                size: 14
                color: "#2563EB"
            }
            // The wait as a ring that fills towards the next code.
            Canvas {
                id: ring
                visible: form.countdown > 0
                implicitWidth: 14
                implicitHeight: 14
                property real filled: 1 - form.countdown / 60
                onFilledChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = 2
                    ctx.strokeStyle = "#CBD5E1"
                    ctx.beginPath(); ctx.arc(7, 7, 5.5, 0, Math.PI * 2); ctx.stroke()
                    ctx.strokeStyle = "#2563EB"
                    ctx.beginPath(); ctx.arc(7, 7, 5.5, -Math.PI / 2, -Math.PI / 2 + Math.PI * 2 * filled); ctx.stroke()
                }
            }
            Label {
                objectName: "resendLabel"
                text: form.resendLabel.toUpperCase()
                font.pixelSize: 13
                font.weight: Font.Bold
                color: resend.enabled ? "#2563EB" : "#94A3B8"
            }
        }
    }
    Rectangle {
        visible: form.codeStep
        Layout.fillWidth: true
        implicitHeight: 1
        color: "#E2E8F0"
    }
    Button {
        objectName: "wrongEmailButton"
        visible: form.codeStep
        Layout.alignment: Qt.AlignHCenter
        flat: true
        text: qsTr("auth.wrongEmail").toUpperCase()
        font.pixelSize: 12
        font.weight: Font.Bold
        onClicked: form.editEmail()
    }

    component SectionTitle: RowLayout {
        property int icon
        property string text
        spacing: 8
        AppIcon { codePoint: parent.icon; size: 16; color: "#2563EB" }
        Label {
            text: parent.text
            font.pixelSize: 14
            font.weight: Font.Bold
            color: "#0F172A"
        }
    }

    component TermsNotice: Rectangle {
        Layout.fillWidth: true
        implicitHeight: terms.implicitHeight + 24
        radius: 12
        color: "#F8FAFC"
        ColumnLayout {
            id: terms
            anchors.fill: parent
            anchors.margins: 12
            spacing: 6
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("auth.termsAgreement")
                font.pixelSize: 12
                color: "#64748B"
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                AuthLink { text: "Terms of Service"; underline: true; onActivated: AuthFrame.openLegalPage("terms") }
                Label { text: "•"; color: "#94A3B8"; font.pixelSize: 12 }
                AuthLink { text: "Privacy Policy"; underline: true; onActivated: AuthFrame.openLegalPage("privacy") }
            }
        }
    }
}
