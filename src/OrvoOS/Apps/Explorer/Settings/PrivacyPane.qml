import QtQuick
import OrvoOS

// Pop-ups, history, and clearing the history and website data. The outcome of a clear stays
// shown while the pane does; a pane shown anew starts without it.
FormStack {
    id: pane

    readonly property BrowserPrefs prefs: Browser.prefs
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color green: dark ? "#30d158" : "#34c759"

    PrivacyClearing {
        id: clearer
        browser: Browser
    }

    FormRow {
        label: "Pop-up windows"

        CheckboxStyle {
            objectName: "blockPopupsCheckbox"
            title: "Block pop-up windows"
            checked: pane.prefs.privacy.blockPopups
            onToggled: value => pane.prefs.privacy.blockPopups = value
        }
    }
    HelpText { text: "Links you click can still open new tabs." }
    FormGap {}
    FormRow {
        label: "History"

        CheckboxStyle {
            objectName: "saveHistoryCheckbox"
            title: "Save browsing history"
            checked: pane.prefs.privacy.saveHistory
            onToggled: value => pane.prefs.privacy.saveHistory = value
        }
    }
    FormRow {
        CheckboxStyle {
            objectName: "clearHistoryOnQuitCheckbox"
            title: "Clear history when Explorer quits"
            checked: pane.prefs.privacy.clearHistoryOnQuit
            onToggled: value => pane.prefs.privacy.clearHistoryOnQuit = value
        }
    }
    HelpText {
        text: "Explorer quits when its main window closes or OrvoOS quits. Private windows never save history."
    }
    FormGap {}
    FormRow {
        label: "Website data"

        // The outcome goes under the button when the line has no room for it.
        Flow {
            width: 255
            spacing: 8.5

            FormButtonBody {
                id: clearButton
                objectName: "clearWebsiteDataButton"
                title: clearer.clearing ? "Clearing…" : "Clear History and Website Data…"
                enabled: !clearer.clearing
                onClicked: clearer.clear()
            }

            // Only a clear that removed the website data too reads "Cleared"; otherwise the line
            // says the data stayed.
            Row {
                id: outcome
                objectName: "clearOutcome"
                readonly property bool full: clearer.outcome === "cleared"
                height: clearButton.height
                spacing: 3.5
                opacity: clearer.outcome === "none" ? 0 : 1
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
                }

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: outcome.full ? "checkmark" : "exclamationmark.triangle"
                    size: 10
                    color: outcome.full ? pane.green : ControlLook.warning
                }
                Text {
                    objectName: "clearOutcomeText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Localization.L(outcome.full ? "Cleared" : "History cleared. Website data stayed.")
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: outcome.full ? pane.green : PaneStyle.secondaryColor(pane.dark)
                }
            }
        }
    }
    HelpText { text: "Removes cookies, caches and other data websites stored in Explorer." }
}
