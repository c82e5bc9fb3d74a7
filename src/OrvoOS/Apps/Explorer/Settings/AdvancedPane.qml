import QtQuick
import OrvoOS

// The full address in the address field and the zoom new tabs start at.
FormStack {
    id: pane

    readonly property BrowserPrefs prefs: Browser.prefs

    FormRow {
        label: "Smart Search Field"

        CheckboxStyle {
            objectName: "fullAddressCheckbox"
            title: "Show full website address"
            checked: pane.prefs.showFullAddress
            onToggled: value => pane.prefs.showFullAddress = value
        }
    }
    FormRow {
        label: "Default page zoom"

        OrvoPicker {
            objectName: "defaultZoomPicker"
            options: ZoomChoices.factors
            selection: pane.prefs.defaultZoom
            title: option => ZoomChoices.title(option)
            onSelected: option => pane.prefs.defaultZoom = option
        }
    }
    HelpText { text: "New tabs start at this zoom. ⌘+ / ⌘− / ⌘0 still adjust a single tab." }
}
