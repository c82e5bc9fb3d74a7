import QtQuick
import OrvoOS

// General: the way to About, Software Update, Storage and Legal, then to Date & Time and
// Language & Region with the time and language in effect.
HeroPage {
    id: generalPage

    page: "general"

    GeneralDetails {
        id: details

        preferences: SystemState.preferences
        displayLanguage: Localization.code
    }

    SettingsGroup {
        NavRow {
            objectName: "generalAbout"
            width: parent.width
            title: "About"
            detail: details.about
            symbol: "info.circle.fill"
            tint: SettingsPages.tint("about", SystemState.preferences.isDark)
            target: "about"
        }
        RowDivider {}
        NavRow {
            objectName: "generalSoftwareUpdate"
            width: parent.width
            title: "Software Update"
            detail: SoftwareUpdate.summary
            symbol: "gear.badge"
            tint: SettingsPages.tint("softwareUpdate", SystemState.preferences.isDark)
            target: "softwareUpdate"
        }
        RowDivider {}
        NavRow {
            objectName: "generalStorage"
            width: parent.width
            title: "Storage"
            symbol: "internaldrive.fill"
            tint: SettingsPages.tint("storage", SystemState.preferences.isDark)
            target: "storage"
        }
        RowDivider {}
        NavRow {
            objectName: "generalLegal"
            width: parent.width
            title: "Legal"
            symbol: "doc.text.fill"
            tint: SettingsPages.tint("legal", SystemState.preferences.isDark)
            target: "legal"
        }
    }

    SettingsGroup {
        NavRow {
            objectName: "generalDateTime"
            width: parent.width
            title: "Date & Time"
            detail: details.time
            symbol: "clock.fill"
            tint: SettingsPages.tint("dateTime", SystemState.preferences.isDark)
            target: "dateTime"
        }
        RowDivider {}
        NavRow {
            objectName: "generalLanguage"
            width: parent.width
            title: "Language & Region"
            detail: details.language
            symbol: "globe"
            tint: SettingsPages.tint("languageRegion", SystemState.preferences.isDark)
            target: "languageRegion"
        }
    }
}
