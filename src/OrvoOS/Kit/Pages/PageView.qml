import QtQuick
import OrvoOS

// One scrolling page: a bold title pinned above the content, which scrolls under it. The title's
// bar and divider fade in while the content is scrolled. `title` and `subtitle` are localisation
// keys (shown as given with `plainText`). The scroll state is WindowEnvironment.pageScroll when one
// is supplied, else the page's own; under a sub-page bar (WindowEnvironment.underSubpageBar) the
// page shows no header.
//
//   PageView {
//       title: "Sound"
//       controls: [ PillButton { title: "Reset" } ]
//       SettingRow { ... }
//   }
Item {
    id: page

    property string title
    property string subtitle
    property bool plainText: false
    property bool largeTitle: true
    property alias controls: header.controls
    // The page's content, stacked top to bottom, as wide as the page less its margins.
    default property alias content: stack.data
    // An item laid over the top of the page that the content scrolls under, such as a SubpageBar.
    // It reads the environment the page was given, not the page's own scroll state.
    property Item topBar: null

    readonly property PageScroll outerScroll: WindowEnvironment.pageScroll
    readonly property PageScroll pageScroll: outerScroll ? outerScroll : ownScroll
    readonly property bool headerShown: largeTitle && !WindowEnvironment.underSubpageBar
    readonly property alias flickable: scroller

    PageScroll {
        id: ownScroll
    }

    Item {
        id: scope

        anchors.fill: parent
        WindowEnvironment.pageScroll: page.pageScroll

        Flickable {
            id: scroller

            // What lies over the top of the scroll view: the bar and the header. The content
            // starts below it and scrolls under it; at rest contentY is 0.
            readonly property real topInset: barHolder.height + (page.headerShown ? header.height : 0)
            // How far the bar over the content, which blurs what lies under it, has faded in; the
            // soft edge gives way to it. It fades with the bar: the header's spring, or the
            // sub-page bar's, which follows the scroll state's. A sub-page bar shows only with a
            // scroll state from outside.
            readonly property spring barSpring: page.headerShown ? Springs.pinnedBar : Springs.subpageBar
            readonly property bool barShows: page.headerShown || page.outerScroll !== null
            property real covered: barShows && page.pageScroll.scrolled ? 1 : 0
            Behavior on covered {
                enabled: page.headerShown || page.pageScroll.animated
                SpringNumberAnimation { spring: scroller.barSpring }
            }

            objectName: "pageScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: stackTop + stack.height + 25.5
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            readonly property real stackTop: topInset + (page.headerShown ? 6 : 13.5)
            // The band along the top that the soft edge redraws. Resting content starts below it,
            // so a page at rest needs none.
            readonly property real edgeDepth: topInset > 0 ? topInset : 13.5
            // Once the bar has faded in, the edge would draw only what lies below the bar's edge:
            // the content is cut there instead, and no band goes through a texture.
            readonly property bool barCovers: contentY > 0 && covered === 1
            readonly property real edgeBand: contentY > 0 && !barCovers ? Math.ceil(edgeDepth) + 1 : 0
            readonly property real cut: barCovers ? topInset : edgeBand

            // The content below the band, or below the bar's edge, drawn as is; the band's part is
            // drawn faded by the edge below, so only that strip goes through a texture.
            Item {
                id: shown

                y: scroller.contentY + scroller.cut
                width: scroller.width
                height: Math.max(0, scroller.height - scroller.cut)
                clip: scroller.cut > 0

                Column {
                    id: stack

                    objectName: "pageContent"
                    x: 25.5
                    y: scroller.stackTop - shown.y
                    width: scroller.width - 51
                    spacing: 15.5
                }
            }
        }

        SoftTopEdge {
            objectName: "pageSoftEdge"
            width: scroller.width
            height: scroller.edgeBand
            visible: height > 0
            content: stack
            contentRect: Qt.rect(-stack.x, scroller.contentY - scroller.stackTop, scroller.width, scroller.edgeBand)
            depth: scroller.edgeDepth
            cover: scroller.topInset
            covered: scroller.covered
        }

        ReportScroll {
            pageScroll: page.pageScroll
            offset: scroller.contentY
            onScreen: scroller.visible
            content: stack
        }

        PinnedPageHeader {
            id: header

            objectName: "pinnedPageHeader"
            y: barHolder.height
            width: parent.width
            visible: page.headerShown
            title: page.title
            subtitle: page.subtitle
            plainText: page.plainText
        }
    }

    Item {
        id: barHolder

        width: parent.width
        height: page.topBar ? page.topBar.height : 0
    }

    function placeTopBar() {
        if (!topBar)
            return
        topBar.parent = barHolder
        topBar.width = Qt.binding(() => barHolder.width)
    }

    onTopBarChanged: placeTopBar()
    Component.onCompleted: placeTopBar()
}
