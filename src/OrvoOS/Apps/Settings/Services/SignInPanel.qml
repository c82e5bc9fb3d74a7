import QtQuick
import OrvoOS

// The floating panel that signs in to the Calderwick ID: an e-mail and password form, then the
// six-digit code form while the service asks for one. Every presentation starts empty; closing it
// before signing in drops the code step and its message.
Column {
    id: panel

    objectName: "signInPanel"

    property string email: ""
    property string password: ""
    property bool askPassword: false
    property string code: ""
    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool working: CalderwickID.phase === CalderwickID.Phase.working
    readonly property bool failed: CalderwickID.phase === CalderwickID.Phase.failed
    readonly property bool inCode: CalderwickID.hasCodeStep
    // Seconds until another code may be asked for; re-read once a second while counting.
    property int resendRemaining: CalderwickID.resendRemaining()
    readonly property var budget: panel.WindowEnvironment.renderBudget
    readonly property bool animates: panel.visible && !(panel.budget !== undefined && panel.budget.fps === 0)
    // The spring of the move between the forms; Back swaps in its own for the one move it makes.
    property spring stepSpring: PanelSprings.signInStep

    width: parent ? parent.width : 296
    spacing: 0

    function next() {
        if (email === "")
            return
        if (askPassword && password !== "") {
            CalderwickID.signIn(email.replace(/^[ \t]+|[ \t]+$/g, ""), password)
            return
        }
        showPassword()
    }

    function showPassword() {
        if (email === "")
            return
        askPassword = true
        emailField.focused = false
        Qt.callLater(() => { passwordField.focused = true })
    }

    function sendCode() {
        if (code.length !== 6 || working)
            return
        CalderwickID.submitCode(code)
    }

    onCodeChanged: if (codeInput.text !== code) codeInput.text = code
    onInCodeChanged: if (inCode) Qt.callLater(() => codeInput.forceActiveFocus())

    function closeIfSignedIn() {
        if (CalderwickID.isSignedIn)
            PanelCenter.close()
    }

    Connections {
        target: CalderwickID
        function onSignInEnded() {
            panel.password = ""
            panel.closeIfSignedIn()
        }
        function onCodeEnded() {
            panel.code = ""
            panel.closeIfSignedIn()
        }
        function onResendAtChanged() { panel.resendRemaining = CalderwickID.resendRemaining() }
    }

    Component.onDestruction: {
        if (!CalderwickID.isSignedIn)
            CalderwickID.leaveCodeStep()
    }

    AccountAvatar { size: 40 }

    Item { width: 1; height: 12 }

    Text {
        text: Localization.L("Calderwick ID")
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: PaneStyle.secondaryColor(panel.dark)
    }

    Item { width: 1; height: 2 }

    // Both titles lie on one another and cross-fade when the form changes.
    Item {
        objectName: "signInTitle"

        readonly property string text: panel.inCode ? codeTitle.text : emailTitle.text

        width: panel.width - 24
        height: panel.inCode ? codeTitle.height : emailTitle.height

        Text {
            id: emailTitle

            width: parent.width
            opacity: !panel.inCode ? 1 : 0
            visible: opacity > 0
            text: Localization.L("Sign in with your Calderwick ID")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 19
            font.bold: true
            color: PaneStyle.primaryColor(panel.dark, 1)

            Behavior on opacity {
                enabled: panel.animates
                SpringNumberAnimation { spring: panel.stepSpring }
            }
        }

        Text {
            id: codeTitle

            width: parent.width
            opacity: panel.inCode ? 1 : 0
            visible: opacity > 0
            text: Localization.L("Two-Factor Authentication")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 19
            font.bold: true
            color: PaneStyle.primaryColor(panel.dark, 1)

            Behavior on opacity {
                enabled: panel.animates
                SpringNumberAnimation { spring: panel.stepSpring }
            }
        }
    }

    Item { width: 1; height: 16 }

    // The two forms lie on one another; the one shown sets the height, the other passes over it
    // while it leaves.
    Item {
        width: panel.width
        height: panel.inCode ? codeForm.height : emailForm.height
        clip: emailMotion.running || codeMotion.running

        Column {
            id: emailForm

            objectName: "emailForm"
            visible: !panel.inCode || emailMotion.running
            width: panel.width
            spacing: 11

            SignInFormMotion {
                id: emailMotion

                form: emailForm
                shown: !panel.inCode
                distance: panel.width
                animates: panel.animates
                spring: panel.stepSpring
            }

            Rectangle {
                width: parent.width
                height: fields.height
                radius: 8
                color: PaneStyle.primaryColor(panel.dark, 0.05)
                border.width: 0.5
                border.color: PaneStyle.primaryColor(panel.dark, 0.12)
                clip: true

                Column {
                    id: fields

                    width: parent.width

                    OrvoTextField {
                        id: emailField

                        objectName: "emailField"
                        x: 10
                        width: parent.width - 20
                        height: 30
                        prompt: "Email"
                        text: panel.email
                        handlesTab: true
                        focused: !panel.inCode && !panel.askPassword
                        onEdited: t => panel.email = t
                        onSubmitted: panel.next()
                        onTabPressed: panel.showPassword()
                    }

                    // The password row grows the box, sliding down from its top edge while it fades
                    // in.
                    Item {
                        width: parent.width
                        height: panel.askPassword ? passwordRow.height : 0
                        clip: height < passwordRow.height

                        Behavior on height {
                            enabled: panel.animates
                            SpringNumberAnimation { spring: PanelSprings.signInPassword }
                        }

                        Column {
                            id: passwordRow

                            anchors.bottom: parent.bottom
                            width: parent.width
                            opacity: panel.askPassword ? 1 : 0

                            Behavior on opacity {
                                enabled: panel.animates
                                SpringNumberAnimation { spring: PanelSprings.signInPassword }
                            }

                            Rectangle {
                                x: 10
                                width: parent.width - 10
                                height: 1
                                color: PaneStyle.primaryColor(panel.dark, 0.12)
                            }

                            OrvoTextField {
                                id: passwordField

                                objectName: "passwordField"
                                visible: panel.askPassword
                                x: 10
                                width: parent.width - 20
                                height: 30
                                prompt: "Password"
                                secure: true
                                text: panel.password
                                focused: false
                                onEdited: t => panel.password = t
                                onSubmitted: {
                                    if (panel.password === "")
                                        passwordField.focused = true
                                    panel.next()
                                }
                            }
                        }
                    }
                }
            }

            Row {
                spacing: 14

                LinkText {
                    objectName: "createLink"
                    title: "Create Your Calderwick ID"
                    trailingSymbol: "arrow.up.right"
                    onClicked: panel.openPage("account/create")
                }

                LinkText {
                    objectName: "forgotLink"
                    title: "Forgot password?"
                    onClicked: panel.openPage("account/forgot")
                }
            }

            Row {
                width: parent.width
                spacing: 8

                Symbol {
                    name: "person.2.fill"
                    size: 10
                    color: ControlLook.accent(panel.dark)
                }

                Text {
                    objectName: "storeNote"
                    width: parent.width - 18
                    text: CalderwickID.keepsInKeyring
                        ? Localization.L("Your Calderwick ID is used to sign in securely to OrvoOS and the Calderwick developer website. OrvoOS keeps only a sign-in token, in your keyring on this computer.")
                        : Localization.L("Your Calderwick ID is used to sign in securely to OrvoOS and the Calderwick developer website. OrvoOS keeps only a sign-in token, in a private file on this computer.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 10
                    color: PaneStyle.secondaryColor(panel.dark)
                }
            }

            Text {
                objectName: "signInMessage"
                opacity: panel.failed ? 1 : 0
                visible: opacity > 0
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: "red"

                // The text stays while the message fades out after the failure is over.
                Binding on text {
                    when: panel.failed
                    value: CalderwickID.phaseText
                    restoreMode: Binding.RestoreNone
                }

                Behavior on opacity {
                    enabled: panel.animates
                    SpringNumberAnimation { spring: panel.stepSpring }
                }
            }

            ContinueRow {
                width: parent.width
                working: panel.working
                enabled: panel.email !== "" && (!panel.askPassword || panel.password !== "") && !panel.working
                onContinued: panel.next()
            }
        }

        Column {
            id: codeForm

            objectName: "codeForm"
            visible: panel.inCode || codeMotion.running
            width: panel.width
            spacing: 11

            SignInFormMotion {
                id: codeMotion

                form: codeForm
                shown: panel.inCode
                distance: panel.width
                animates: panel.animates
                spring: panel.stepSpring
            }

            Text {
                width: parent.width
                text: Localization.LF("Enter the 6-digit code sent to %@.", [CalderwickID.codeEmail])
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: 10.5 * 0.75
                color: PaneStyle.secondaryColor(panel.dark)
            }

            Item {
                width: boxes.width
                height: 42

                Row {
                    id: boxes

                    spacing: 8

                    Repeater {
                        model: 6

                        // Three and three, an extra 8 pt between.
                        Item {
                            id: slot

                            required property int index
                            readonly property bool current: codeInput.activeFocus && index === Math.min(panel.code.length, 5)

                            width: 34 + (index === 3 ? 8 : 0)
                            height: 42

                            Rectangle {
                                objectName: "codeBox" + slot.index
                                anchors.right: parent.right
                                width: 34
                                height: 42
                                radius: 7
                                color: panel.dark ? Qt.rgba(0.12, 0.12, 0.12, 1) : "white"
                                border.width: slot.current ? 2 : 1
                                border.color: slot.current ? ControlLook.accent(panel.dark) : PaneStyle.primaryColor(panel.dark, 0.18)

                                MonospacedDigitsText {
                                    anchors.centerIn: parent
                                    text: panel.code.charAt(slot.index)
                                    font.pixelSize: 20
                                    font.weight: Font.Medium
                                    color: PaneStyle.primaryColor(panel.dark, 1)
                                }
                            }
                        }
                    }
                }

                TextInput {
                    id: codeInput
                    TextItemEditing.enabled: true

                    objectName: "codeInput"
                    anchors.fill: parent
                    opacity: 0.011
                    inputMethodHints: Qt.ImhDigitsOnly
                    Accessible.name: Localization.L("Verification code")
                    onTextEdited: {
                        const digits = CalderwickID.codeDigits(text)
                        panel.code = digits
                        if (text !== digits)
                            text = digits
                        if (digits.length === 6)
                            panel.sendCode()
                    }
                    onAccepted: panel.sendCode()
                }
            }

            LinkText {
                objectName: "resendLink"
                title: "Didn’t get a code? Send a new one"
                suffix: panel.resendRemaining >= 1 ? " (" + panel.resendRemaining + ")" : ""
                enabled: panel.resendRemaining <= 0
                onClicked: CalderwickID.resendCode()

                Timer {
                    interval: 1000
                    repeat: true
                    running: panel.inCode && panel.resendRemaining > 0 && panel.visible
                    onTriggered: panel.resendRemaining = CalderwickID.resendRemaining()
                }
            }

            Text {
                objectName: "codeMessage"
                visible: panel.failed
                width: parent.width
                text: CalderwickID.phaseText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: CalderwickID.phaseText === Localization.L("A new code is on its way.") ? PaneStyle.secondaryColor(panel.dark) : "red"
            }

            Item {
                width: parent.width
                height: Math.max(back.height, codeContinue.height) + 4

                FormButtonBody {
                    id: back

                    objectName: "backButton"
                    anchors.bottom: parent.bottom
                    title: "Back"
                    onClicked: {
                        panel.stepSpring = PanelSprings.signInBack
                        CalderwickID.leaveCodeStep()
                        panel.code = ""
                        panel.stepSpring = PanelSprings.signInStep
                    }
                }

                ContinueRow {
                    id: codeContinue

                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: parent.width - back.width
                    working: panel.working
                    enabled: panel.code.length === 6 && !panel.working
                    onContinued: panel.sendCode()
                }
            }
        }
    }

    function openPage(path) {
        SystemState.pages.explorerRequest = CalderwickID.page(path)
        SystemState.windows.open("explorer")
    }
}
