import QtQuick
import OrvoOS

// Where links from other apps open, where new tabs go, and the tab shortcuts.
FormStack {
    id: pane

    readonly property BrowserPrefs prefs: Browser.prefs

    FormRow {
        label: "Open links from other apps in"

        OrvoPicker {
            objectName: "externalLinksPicker"
            options: ["newTab", "currentTab"]
            selection: pane.prefs.tabs.externalLinks
            title: option => option === "newTab" ? "A new tab" : "The current tab"
            onSelected: option => pane.prefs.tabs.externalLinks = option
        }
    }
    HelpText { text: "Applies to links opened from Search, Bazaro and other OrvoOS apps." }
    FormGap {}
    FormRow {
        CheckboxStyle {
            objectName: "appendNewTabsCheckbox"
            title: "Open new tabs at the end"
            checked: pane.prefs.tabs.appendNewTabs
            onToggled: value => pane.prefs.tabs.appendNewTabs = value
        }
    }
    FormRow {
        label: "Shortcuts"

        Column {
            spacing: 3.5

            Repeater {
                model: ["⌘T  New tab", "⇧⌘T  Reopen closed tab", "⌘W  Close tab",
                        "⇧⌘[ / ⇧⌘]  Previous / next tab"]

                Text {
                    required property string modelData
                    text: Localization.L(modelData)
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: PaneStyle.secondaryColor(SystemState.preferences.isDark)
                }
            }
        }
    }
}
