import QtQuick
import OrvoOS

// Shows the pane of a page, each time fresh. A forward change pushes the new pane in from the
// trailing edge and a back change from the leading edge, the old one leaving the other way; any
// other change swaps at once. Two slots take turns, so old and new overlap while sliding.
Item {
    id: router

    property string page
    // "forward", "back" or "none", as stored beside the page; read when the page changes.
    property string slide: "none"
    property PageScroll pageScroll

    readonly property var budget: router.WindowEnvironment.renderBudget
    readonly property bool animates: router.visible && !(router.budget !== undefined && router.budget.fps === 0)
    // Which slot shows the current page; the other holds the page leaving, if any.
    property bool firstIsCurrent: true

    clip: true

    function show() {
        slideAnimation.complete()
        router.firstIsCurrent = !router.firstIsCurrent
        if (router.firstIsCurrent)
            router.present(first, second)
        else
            router.present(second, first)
    }

    function present(next, old) {
        next.page = router.page
        const direction = router.slide === "forward" ? 1 : router.slide === "back" ? -1 : 0
        if (direction === 0 || !router.animates || old.page === "") {
            next.x = 0
            old.page = ""
            return
        }
        incoming.target = next
        incoming.from = direction * router.width
        outgoing.target = old
        outgoing.to = -direction * router.width
        slideAnimation.leavingFirst = !router.firstIsCurrent
        next.x = incoming.from
        slideAnimation.start()
    }

    function clear(firstSlot) {
        if (firstSlot)
            first.page = ""
        else
            second.page = ""
    }

    onPageChanged: show()
    Component.onCompleted: {
        first.page = router.page
        first.x = 0
    }

    ParallelAnimation {
        id: slideAnimation

        property bool leavingFirst: false

        NumberAnimation {
            id: incoming

            property: "x"
            to: 0
            duration: MotionKit.pageSlide.duration
            easing: MotionKit.pageSlide.easing
        }
        NumberAnimation {
            id: outgoing

            property: "x"
            from: 0
            duration: MotionKit.pageSlide.duration
            easing: MotionKit.pageSlide.easing
        }

        onFinished: {
            if (slideAnimation.leavingFirst !== router.firstIsCurrent)
                router.clear(slideAnimation.leavingFirst)
        }
    }

    SettingsPaneSlot {
        id: first

        width: router.width
        height: router.height
        pageScroll: router.pageScroll
    }

    SettingsPaneSlot {
        id: second

        width: router.width
        height: router.height
        pageScroll: router.pageScroll
    }
}
