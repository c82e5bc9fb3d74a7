import QtQuick

// Where a lazy list lies in the page that scrolls it: the part of the span the page shows, so the
// list makes only the rows on screen and reuses them as the page scrolls.
QtObject {
    id: span

    // The item as tall as all its rows, inside the page's scrolling content.
    property Item item
    // The page's scroll view.
    property Flickable scroller

    // The span's top in the scroll view's content; read again as the page scrolls.
    readonly property real top: {
        if (!scroller || !item)
            return 0
        void scroller.contentY
        void item.height
        return item.mapToItem(scroller.contentItem, 0, 0).y
    }
    readonly property real shownHeight: scroller && item ? Math.min(item.height, scroller.height) : 0
    // The first point of the span on screen, kept where the shown part still fits.
    readonly property real shownTop: scroller && item
        ? Math.max(0, Math.min(item.height - shownHeight, scroller.contentY - top)) : 0
}
