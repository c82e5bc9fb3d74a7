import QtQuick
import OrvoOS

// The sidebar's card of the loaded song (else the library's first): a click opens Now Playing.
// Nothing shows while there is no song at all.
Item {
    id: card

    property QtObject home: MusicHomeState
    readonly property bool dark: KitAppearance.dark
    readonly property var track: home.featured

    implicitHeight: home.hasFeatured ? 56 : 0
    visible: home.hasFeatured

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: PaneStyle.primaryColor(card.dark, 0.07)
    }

    Artwork {
        id: cover

        x: 9
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 38
        track: card.home.hasFeatured ? card.track : null
        radius: 6
    }

    Column {
        x: cover.x + cover.width + 9
        anchors.verticalCenter: parent.verticalCenter
        width: card.width - x - 9
        spacing: 1

        ScrollingTitle {
            objectName: "sidebarCardTitle"
            width: parent.width
            text: card.track.title || ""
            size: 11
            weight: Font.DemiBold
            color: PaneStyle.primaryColor(card.dark, 1)
        }

        ScrollingTitle {
            width: parent.width
            text: card.track.artist || ""
            size: 10
            color: PaneStyle.secondaryColor(card.dark)
        }
    }

    TapHandler {
        onTapped: SystemState.pages.musicPage = "nowPlaying"
    }
}
