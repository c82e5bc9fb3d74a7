import QtQuick
import OrvoOS

// Legal: the product's licence, the open-source software it holds, and what it does with music,
// the computer's disk and online services.
PageView {
    id: legalPage

    readonly property bool dark: SystemState.preferences.isDark

    title: "Legal"

    LegalSection {
        title: "OrvoOS"

        LegalParagraph {
            text: Localization.L("OrvoOS 27 © 2026 Calderwick")
            size: 11
            font.weight: Font.DemiBold
        }
        LicenceText {
            objectName: "legalProductLicence"
            label: "GNU Affero General Public License v3.0"
            file: "AGPL-3.0.txt"
        }
    }

    LegalSection {
        title: "Open-Source Software"

        LegalParagraph {
            text: Localization.L("OrvoOS includes, or is derived from, the following open-source software. Each is used under its own licence, reproduced in full below. Their copyright holders do not endorse OrvoOS.")
        }

        Repeater {
            model: LegalNotices.components()

            Item {
                required property var modelData

                objectName: "legalComponent"
                width: parent.width
                height: 10 + card.height + 10

                CardBackground {
                    anchors.fill: parent
                    isDark: legalPage.dark
                    cornerRadius: 8
                }

                Column {
                    id: card

                    x: 10
                    y: 10
                    width: parent.width - 20
                    spacing: 3

                    Text {
                        width: parent.width
                        text: Localization.L(modelData.name)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pointSize: 11.5 * 0.75
                        font.weight: Font.DemiBold
                        color: PaneStyle.primaryColor(legalPage.dark, 1)
                    }
                    Text {
                        width: parent.width
                        text: Localization.L(modelData.use)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pointSize: 10.5 * 0.75
                        color: PaneStyle.secondaryColor(legalPage.dark)
                    }
                    Text {
                        width: parent.width
                        text: modelData.copyright + " · " + modelData.license
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pointSize: 10.5 * 0.75
                        color: PaneStyle.secondaryColor(legalPage.dark)
                    }
                    Text {
                        objectName: "legalLink"
                        text: LegalNotices.linkText(modelData.url)
                        textFormat: Text.PlainText
                        font.pointSize: 10.5 * 0.75
                        color: ControlLook.accent(legalPage.dark)

                        TapHandler {
                            onTapped: Qt.openUrlExternally(modelData.url)
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                    LicenceText {
                        label: "Licence text"
                        file: modelData.file
                    }
                }
            }
        }
    }

    LegalSection {
        title: "Music and Lyrics"

        LegalParagraph {
            text: Localization.L("OrvoOS does not include any songs, album artwork or lyrics. Music plays only files you add yourself and shows only lyrics you import; you are responsible for having the right to use them.")
        }
    }

    LegalSection {
        title: "Your Computer's Disk"

        LegalParagraph {
            text: Localization.LF("File and the file panel show your computer's own disk as %@, so you can browse, open, copy, move and trash your computer's files. Everything stays on your computer: files you trash there go to your computer's own Trash, and nothing is uploaded.", [HostFacts.diskName()])
        }
    }

    LegalSection {
        title: "Online Services"

        LegalParagraph {
            objectName: "legalOnlineServices"
            text: Localization.L("Some features contact third-party services: to find songs' details, covers, artist pictures and lyrics, Music sends songs' titles and artists to the iTunes Search API, MusicBrainz, Discogs, the Cover Art Archive, Deezer, TheAudioDB, lrclib and NetEase, in the background for the songs in your library as well as when you use Song Info; Explorer loads the websites and search engines you choose. Those services are governed by their own terms and privacy policies. OrvoOS sends its maker's services only this: signing in with a Calderwick ID sends your e-mail address and password, and a session token is then kept on this computer; while you are signed in, your Explorer bookmarks and synced settings are stored with your account and update checks carry the session token; the weather's location lookup sees this computer's network address. Signed in or not, OrvoOS asks its maker's services for updates when it starts and once a day, sending its build number and update channel. The weather widget sends this computer's coordinates to the Open-Meteo forecast service.")
        }
        LegalParagraph {
            text: Localization.L("Translating lyrics sends their text to Google Translate, and nothing else.")
        }
    }

    LegalSection {
        title: "Trademarks"

        LegalParagraph {
            text: Localization.L("Linux is a registered trademark of Linus Torvalds. Qt is a trademark of The Qt Company Ltd. All other trademarks belong to their respective owners. OrvoOS is an independent project of Calderwick and is not affiliated with, sponsored by or endorsed by the makers of the systems and services it runs on or names.")
        }
    }

    LegalSection {
        title: "Disclaimer of Warranty"

        LegalParagraph {
            objectName: "legalWarranty"
            text: LegalNotices.warrantyDisclaimer()
            size: 9.5
        }
    }
}
