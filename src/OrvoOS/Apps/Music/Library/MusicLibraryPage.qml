import QtQuick
import OrvoOS

// Music's Library page: the root page with the mode switcher and the search field in the title
// bar, or the sub-page the open route names, sliding in the way the navigation went. While Music
// is in front showing this page, Backspace asks to remove the selected songs; Ctrl+A and Ctrl+Backspace come as the
// Edit commands Select All and Move to Trash. A text field with the focus keeps those keys.
// Nothing here takes the keyboard focus, so the keys work wherever it is in the window.
Item {
    id: library

    objectName: "musicLibrary"

    readonly property LibraryBrowser browser: pageModel.browser
    readonly property string page: browser ? browser.page : ""
    // The open route: a change slides the new page in.
    readonly property var album: pageModel.album
    readonly property var artist: pageModel.artist
    readonly property var playlist: pageModel.playlist
    readonly property string route: page + "/" + (album.id || artist.key || playlist.id || "")
    // False while Now Playing covers the window: the title bar's picker and search field are the
    // library's and go with it, and so do its keys.
    property bool inFront: true
    readonly property bool keysFree: inFront && SystemState.windows.focusedApp === "music" && !ConfirmCenter.hasRequest
                                     && pageModel.ready

    clip: true

    LibraryPageModel {
        id: pageModel

        browsing: MusicBrowsing
    }

    PageScroll {
        id: subpageScroll
    }

    WindowSwitcher {
        anchors.fill: parent
        switcher: library.inFront && library.page === "root" ? modeSwitcher : null
    }

    WindowTrailing {
        trailing: library.inFront && library.page === "root" && library.browser.showsSearchField ? searchField : null
    }

    Component {
        id: modeSwitcher

        GlassSegmented {
            objectName: "libraryModes"
            fixedWidth: 300
            options: [
                { value: "albums", title: Localization.L("Albums") },
                { value: "playlists", title: Localization.L("Playlists") },
                { value: "artists", title: Localization.L("Artists") },
                { value: "songs", title: Localization.L("Songs") }
            ]
            selection: library.browser.mode
            onSelected: value => library.browser.mode = value
        }
    }

    Component {
        id: searchField

        SearchField {
            objectName: "librarySearch"
            width: 170
            prompt: "Search"
            text: library.browser.query
            onEdited: text => library.browser.query = text
        }
    }

    // A sliding navigation waits until a picture of the page that leaves is kept: the picture is
    // drawn on the next frame, and the route changes once that frame's scene is taken. A frame
    // already under way when the navigation came may report first, so the second report counts.
    property bool keepingLeaving: false
    property int framesTaken: 0

    function proceed() {
        keepingLeaving = false
        framesTaken = 0
        pageModel.proceedNavigation()
        if (!slide.running)
            leaving.sourceItem = null
    }

    Connections {
        target: pageModel

        function onNavigationHeld() {
            leaving.sourceItem = pages
            leaving.scheduleUpdate()
            library.framesTaken = 0
            library.keepingLeaving = true
        }
    }

    Connections {
        target: library.Window.window
        enabled: library.keepingLeaving

        function onAfterSynchronizing() {
            if (++library.framesTaken < 2)
                leaving.scheduleUpdate()
            else
                Qt.callLater(library.proceed)
        }
    }

    // No frame comes while nothing is drawn: the navigation goes on without the picture.
    Timer {
        interval: 100
        running: library.keepingLeaving
        onTriggered: library.proceed()
    }

    onRouteChanged: {
        if (!browser || browser.slide === "none") {
            slide.stop()
            pages.x = 0
            leaving.sourceItem = null
            return
        }
        slide.from = browser.slide === "forward" ? library.width : -library.width
        slide.restart()
    }

    NumberAnimation {
        id: slide

        target: pages
        property: "x"
        to: 0
        duration: MotionKit.pageSlide.duration
        easing: MotionKit.pageSlide.easing
        onFinished: leaving.sourceItem = null
    }

    // The page that leaves moves with the one that comes in. Until then it waits beside the page,
    // where the clip hides it but its picture is still drawn.
    ShaderEffectSource {
        id: leaving

        objectName: "libraryLeavingPage"
        width: library.width
        height: library.height
        x: slide.running ? pages.x - Math.sign(slide.from) * library.width : library.width
        visible: sourceItem !== null
        live: false
    }

    Loader {
        id: pages

        width: library.width
        height: library.height
        active: pageModel.ready
        sourceComponent: library.page === "root" ? rootPage : subpage
    }

    Component {
        id: rootPage

        LibraryRootPage {
            model: pageModel
        }
    }

    Component {
        id: subpage

        Item {
            WindowEnvironment.pageScroll: subpageScroll
            WindowEnvironment.underSubpageBar: true

            LibrarySubpage {
                anchors.fill: parent
                model: pageModel
                arrival: 1 - Math.abs(pages.x) / Math.max(library.width, 1)
            }
        }
    }

    Shortcut {
        sequence: "Backspace"
        context: Qt.WindowShortcut
        enabled: library.keysFree
        onActivated: pageModel.removeSelection()
        // A page being replaced outlives its bindings until it is deleted; a key it still held
        // would make the new page's key ambiguous, and neither would answer.
        Component.onDestruction: enabled = false
    }
}
