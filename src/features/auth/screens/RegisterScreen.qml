import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/register": the new organisation's form and, when the server asks for it, the e-mailed code step. Every rule is
// RegisterScreenState's. Each view is built when it shows, so its pieces enter then.
AuthLayout {
    id: screen
    objectName: "registerScreen"

    wide: !form.codeStep
    hideLogo: form.codeStep

    readonly property bool sideBySide: form.sideBySide(Window.width > 0 ? Window.width : width)

    RegisterScreenState {
        id: form
        onCodeCleared: {
            if (views.item && views.item.codeInput)
                views.item.codeInput.clear()
        }
    }

    Loader {
        id: views
        Layout.fillWidth: true
        sourceComponent: form.codeStep ? codeView : formView
    }

    // The market's country, chosen in a sheet over the window; the sheet closes first, then the name changes.
    CountryPickerSheet {
        id: countrySheet
        selectedCountry: form.country
        onSelected: name => {
            countrySheet.close()
            form.country = name
        }
    }

    // --- form ---------------------------------------------------------------------------------------------------
    Component {
        id: formView
        ColumnLayout {
            spacing: 16
            Entrance {
                delay: 100
                AuthHeading {
                    width: parent.width
                    title: qsTr("auth.joinTitle")
                    subtitle: qsTr("auth.joinDesc")
                }
            }
            AuthErrorBanner {
                visible: form.errorText !== ""
                message: form.errorText
            }
            GridLayout {
                objectName: "registerColumns"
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
                    SectionTitle { icon: 0xE19F; text: qsTr("auth.accountCredentials") } // user
                    Entrance {
                        delay: 200
                        AuthField {
                            objectName: "registerName"
                            width: parent.width
                            label: qsTr("auth.name"); icon: 0xE19F; placeholder: qsTr("auth.fullNamePlaceholder")
                            text: form.name
                            onEdited: form.name = text
                        }
                    }
                    Entrance {
                        delay: 200
                        AuthField {
                            objectName: "registerEmail"
                            width: parent.width
                            label: qsTr("auth.email"); icon: 0xE10F; placeholder: qsTr("auth.emailPlaceholder")
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                            text: form.email
                            onEdited: form.email = text
                        }
                    }
                    Entrance {
                        delay: 300
                        AuthField {
                            objectName: "registerPassword"
                            width: parent.width
                            label: qsTr("auth.password"); icon: 0xE10B; placeholder: qsTr("auth.passwordMin")
                            password: true; passwordShown: form.passwordVisible
                            text: form.password
                            onEdited: form.password = text
                            onEyeToggled: form.passwordVisible = !form.passwordVisible
                        }
                    }
                    Entrance {
                        delay: 300
                        AuthField {
                            objectName: "registerConfirm"
                            width: parent.width
                            label: qsTr("auth.confirmPassword"); icon: 0xE1FF
                            placeholder: qsTr("auth.retypePasswordPlaceholder")
                            password: true; passwordShown: form.passwordVisible
                            text: form.confirmPassword
                            onEdited: form.confirmPassword = text
                            onEyeToggled: form.passwordVisible = !form.passwordVisible
                        }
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
                    SectionTitle { icon: 0xE3E4; text: qsTr("auth.storeDetails") } // store
                    Entrance {
                        delay: 400
                        AuthField {
                            objectName: "registerBusiness"
                            width: parent.width
                            label: qsTr("auth.businessName"); icon: 0xE290; placeholder: qsTr("auth.businessPlaceholder")
                            text: form.businessName
                            onEdited: form.businessName = text
                        }
                    }
                    Entrance {
                        delay: 400
                        AuthField {
                            objectName: "registerStore"
                            width: parent.width
                            label: qsTr("auth.storeName"); icon: 0xE3E4; placeholder: qsTr("auth.storePlaceholder")
                            text: form.storeName
                            onEdited: form.storeName = text
                        }
                    }
                    Entrance {
                        delay: 400
                        ColumnLayout {
                            width: parent.width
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
                                        text: countrySheet.shownName(form.country)
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.pixelSize: 15
                                        color: "#0F172A"
                                    }
                                    AppIcon { codePoint: 0xE06D; size: 16; color: "#94A3B8" } // chevron-down
                                }
                            }
                        }
                    }
                    Entrance {
                        visible: !screen.sideBySide
                        delay: 500
                        TermsNotice {
                            objectName: "termsNotice"
                            width: parent.width
                        }
                    }
                    Item { visible: screen.sideBySide; implicitHeight: 4 }
                    Entrance {
                        delay: 500
                        AuthGradientButton {
                            objectName: "registerButton"
                            width: parent.width
                            text: qsTr("auth.registerButton")
                            arrow: true
                            busy: form.busy
                            enabled: !form.busy
                            onClicked: form.submit()
                        }
                    }
                }
            }
            FadeInUp {
                Layout.alignment: Qt.AlignHCenter
                delay: 500
                AuthSwitchPrompt {
                    promptText: qsTr("auth.hasAccount")
                    actionText: qsTr("auth.login")
                    onActivated: AppRouter.go("/login")
                }
            }
        }
    }

    // --- code step -----------------------------------------------------------------------------------------------
    Component {
        id: codeView
        ColumnLayout {
            property alias codeInput: codeInput
            spacing: 16
            FadeInUp {
                Layout.alignment: Qt.AlignHCenter
                delay: 100
                Rectangle {
                    implicitWidth: 64
                    implicitHeight: 64
                    radius: 18
                    color: "#EFF6FF"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE1FF; size: 30; color: "#2563EB" } // shield-check
                }
            }
            Entrance {
                delay: 200
                AuthHeading {
                    width: parent.width
                    title: qsTr("auth.verifyTitle")
                    subtitle: qsTr("auth.confirmEmailDesc")
                    badge: form.email
                }
            }
            AuthErrorBanner {
                visible: form.errorText !== ""
                message: form.errorText
            }
            Entrance {
                delay: 300
                OtpCodeInput {
                    id: codeInput
                    objectName: "registerCode"
                    width: parent.width
                    enabled: !form.verifying
                    hasError: form.errorText !== ""
                    // Every edit reports the code: a shown error goes, and the sixth digit starts the check.
                    onChanged: code => form.setCode(code)
                    Component.onCompleted: Qt.callLater(focusBox, 0)
                }
            }
            Entrance {
                delay: 400
                AuthGradientButton {
                    objectName: "verifyButton"
                    width: parent.width
                    text: qsTr("auth.verifyButton")
                    arrow: true
                    busy: form.verifying
                    enabled: !form.verifying
                    onClicked: form.verify()
                }
            }
            FadeInUp {
                Layout.alignment: Qt.AlignHCenter
                delay: 500
                Button {
                    id: resend
                    objectName: "resendButton"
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
            }
            Entrance {
                delay: 600
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: "#E2E8F0"
                    }
                    Button {
                        objectName: "wrongEmailButton"
                        Layout.alignment: Qt.AlignHCenter
                        flat: true
                        text: qsTr("auth.wrongEmail").toUpperCase()
                        font.pixelSize: 12
                        font.weight: Font.Bold
                        onClicked: form.editEmail()
                    }
                }
            }
        }
    }

    // A piece that enters with the screen and spans the card's width.
    component Entrance: FadeInUp {
        Layout.fillWidth: true
        implicitWidth: 0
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
                AuthLink { text: qsTr("auth.termsOfService"); underline: true; onActivated: AuthFrame.openLegalPage("terms") }
                Label { text: "•"; color: "#94A3B8"; font.pixelSize: 12 }
                AuthLink { text: qsTr("auth.privacyPolicy"); underline: true; onActivated: AuthFrame.openLegalPage("privacy") }
            }
        }
    }
}
