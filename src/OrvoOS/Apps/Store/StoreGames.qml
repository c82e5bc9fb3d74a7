import QtQuick
import OrvoOS

// The games service to come: an announcement and its categories, none of which does anything yet.
PageView {
    objectName: "storeGames"
    title: "Games"

    WelcomeCard {
        width: parent.width
        app: "appStore"
        title: "Welcome to Playmart"
        message: "Orvo + service will be launched after several releases"
    }

    Row {
        id: categories

        width: parent.width
        spacing: 10

        StoreGameCard {
            width: (categories.width - 2 * categories.spacing) / 3
            title: "Arcade"
        }
        StoreGameCard {
            width: (categories.width - 2 * categories.spacing) / 3
            title: "Puzzle"
        }
        StoreGameCard {
            width: (categories.width - 2 * categories.spacing) / 3
            title: "Racing"
        }
    }
}
