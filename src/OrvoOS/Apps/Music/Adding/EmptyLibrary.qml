import QtQuick
import OrvoOS

// The card shown in place of songs while the library holds none: what Music does with the user's
// files, and the button that adds some.
Item {
    id: card

    readonly property bool dark: KitAppearance.dark

    implicitHeight: stack.height + 50

    CardBackground {
        anchors.fill: parent
        cornerRadius: 11
        isDark: card.dark
    }

    Column {
        id: stack

        x: 25
        y: 25
        width: parent.width - 50
        spacing: 10

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "music.note.list"
            size: 34
            weight: Font.Light
            color: PaneStyle.secondaryColor(card.dark)
        }

        Text {
            objectName: "emptyLibraryTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Localization.L("Your library is empty")
            textFormat: Text.PlainText
            font.pointSize: 15 * 0.75
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(card.dark, 1)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(380, parent.width)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Localization.L("Choose the folder your music is kept in. Music plays FLAC, ALAC, WAV, AIFF, MP3 and AAC files right where they are, picks up songs you add or remove there, reads their tags and artwork, and can look up song details online.")
            textFormat: Text.PlainText
            font.pointSize: 10.5 * 0.75
            color: PaneStyle.secondaryColor(card.dark)
        }

        Item {
            width: parent.width
            height: addButton.height + 3

            PillButton {
                id: addButton

                objectName: "addMusicButton"
                y: 3
                anchors.horizontalCenter: parent.horizontalCenter
                title: "Add Music…"
                prominent: true
                onClicked: MusicAdding.addMusic(FolderPickerCenter)
            }
        }
    }
}
