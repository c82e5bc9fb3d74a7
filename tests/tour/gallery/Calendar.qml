import QtQuick
import OrvoOS

GalleryGroup {
    id: group
    title: "Calendar"

    // Today is marked, and a day later in the week is the selected one.
    readonly property date today: new Date()
    readonly property date later: new Date(group.today.getFullYear(), group.today.getMonth(), group.today.getDate() + 2)

    GallerySample {
        title: "Mini month"
        variants: ["normal", "hover", "inactive"]
        MiniMonth { width: 180; month: group.today; selected: group.later; pickable: true }
    }
    GallerySample {
        title: "Mini month, compact"
        variants: ["normal", "inactive"]
        MiniMonth { width: 120; month: group.today; selected: group.later; compact: true }
    }
}
