import QtQuick
import OrvoOS

// Music's Home: the welcome card, then the featured song, or the empty-library card while the
// library holds no song and nothing is loaded.
PageView {
    id: homePage

    property QtObject model: MusicHomeState

    title: "Home"

    WelcomeCard {
        width: parent.width
        app: "music"
        title: "Welcome to Music"
        message: "Orvo + service will be launched after several releases"
    }

    Loader {
        objectName: "homeFeatured"
        width: parent.width
        sourceComponent: homePage.model.hasFeatured ? featuredCard : emptyCard
    }

    Component {
        id: featuredCard

        FeaturedSong {
            objectName: "featuredSong"
            track: homePage.model.featured
        }
    }

    Component {
        id: emptyCard

        EmptyLibrary {
            objectName: "emptyLibrary"
        }
    }
}
