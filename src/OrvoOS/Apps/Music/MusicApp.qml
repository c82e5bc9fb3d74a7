import QtQuick
import OrvoOS

// Music's window. Its views are still to come; being shown already brings the player to life:
// it is registered, restores its saved song and rescans the library.
Item {
    Component.onCompleted: MusicSession.appShown()
}
