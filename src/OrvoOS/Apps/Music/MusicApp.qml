import QtQuick
import OrvoOS

// Music's window. Home and Library live in the sidebar frame; Now Playing replaces the whole frame.
// A page change with a slide pushes the new page in across the full width (forward from the
// trailing edge, back from the leading edge); a change without one is immediate. Each time the
// window's content is shown the player is registered, restores its saved song and rescans.
Item {
    id: app

    objectName: "musicApp"

    readonly property string page: SystemState.pages.musicPage
    readonly property bool fullPage: page === "nowPlaying"
    // The frame's page: under Now Playing, the one it goes back to.
    readonly property string framePage: fullPage ? SystemState.pages.musicReturnPage : page
    readonly property bool sliding: SystemState.pages.musicSlide !== "none"

    clip: true

    Component.onCompleted: MusicSession.appShown()

    SidebarAppLayout {
        id: frame

        objectName: "musicFrame"
        width: app.width
        height: app.height
        x: app.fullPage ? -app.width : 0
        visible: x > -app.width
        title: "Music"
        items: MusicSidebarRows.items
        selection: app.framePage
        footer: Component {
            MusicSidebarCard {
                objectName: "musicSidebarCard"
            }
        }
        onRowSelected: id => SystemState.pages.setMusicPage(id, "none")

        Behavior on x {
            enabled: app.sliding
            NumberAnimation {
                duration: MotionKit.pageSlide.duration
                easing: MotionKit.pageSlide.easing
            }
        }

        Loader {
            anchors.fill: parent
            sourceComponent: app.framePage === "library" ? libraryPage : homePage
        }
    }

    WindowCover {
        covers: fullPane.visible && fullPane.x === 0
    }

    // Now Playing: made each time it slides in, so its panels start closed, and gone while closed.
    Item {
        id: fullPane

        objectName: "musicFullPage"
        width: app.width
        height: app.height
        // How far out it lies, as a share of the width: x can trail a changing width for a moment,
        // which would make the page for nothing.
        property real out: app.fullPage ? 0 : 1

        x: out * app.width
        visible: out < 1

        Behavior on out {
            enabled: app.sliding
            NumberAnimation {
                duration: MotionKit.pageSlide.duration
                easing: MotionKit.pageSlide.easing
            }
        }

        Loader {
            anchors.fill: parent
            active: fullPane.visible
            sourceComponent: NowPlaying {
                arrived: fullPane.x === 0
            }
        }
    }

    Component {
        id: homePage

        MusicHome {
            objectName: "musicHome"
        }
    }

    Component {
        id: libraryPage

        MusicLibraryPage {
            inFront: !app.fullPage
        }
    }
}
