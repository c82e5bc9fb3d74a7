import QtQuick
import OrvoOS

// The search engine of normal and of private windows.
FormStack {
    id: pane

    readonly property BrowserPrefs prefs: Browser.prefs
    readonly property var engineTitles: ({ google: "Google", bing: "Bing", duckDuckGo: "DuckDuckGo", baidu: "Baidu",
                                           "": "Use default search engine" })

    FormRow {
        label: "Search engine"

        OrvoPicker {
            objectName: "searchEnginePicker"
            options: pane.prefs.search.searchEngines
            selection: pane.prefs.search.searchEngine
            title: option => pane.engineTitles[option]
            onSelected: option => pane.prefs.search.searchEngine = option
        }
    }
    HelpText { text: "Used by the address bar, web searches from Search and links from other apps." }
    FormRow {
        label: "Private search engine"

        OrvoPicker {
            objectName: "privateSearchEnginePicker"
            // The empty choice stands for none: private windows use the normal engine.
            options: ["", ...pane.prefs.search.searchEngines]
            selection: pane.prefs.search.privateSearchEngine
            title: option => pane.engineTitles[option]
            onSelected: option => pane.prefs.search.privateSearchEngine = option
        }
    }
}
