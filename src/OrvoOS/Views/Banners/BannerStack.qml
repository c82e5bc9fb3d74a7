import QtQuick
import OrvoOS

// The notification banners along the right edge, oldest at the top. A banner slides in from the
// edge and leaves the same way, under the spring of the change that posted or dismissed it.
Item {
    id: root

    readonly property real bannerWidth: 306
    readonly property real trailingPadding: 8.5
    // The close button reaches 5 points beyond a banner's corner.
    readonly property real closeOverhang: 5

    BannerStackModel {
        id: banners
        system: SystemState
        files: FilesModel
    }

    // Only as wide as the banners, so the rest of the screen keeps its clicks.
    ListView {
        id: list
        objectName: "bannerList"
        anchors.right: parent.right
        width: root.bannerWidth + root.trailingPadding + root.closeOverhang
        height: parent.height
        interactive: false
        spacing: 7
        model: banners

        delegate: Item {
            id: slot
            required property string bannerId
            required property string app
            required property string title
            required property string message
            required property string opens

            width: list.width
            height: banner.height

            BannerView {
                id: banner
                anchors.right: parent.right
                anchors.rightMargin: root.trailingPadding
                app: slot.app
                title: slot.title
                message: slot.message
                onActivated: banners.activate(slot.bannerId, slot.app, slot.opens)
                onDismissed: SystemState.overlays.dismissBanner(slot.bannerId)
            }
        }

        add: Transition {
            SpringNumberAnimation { property: "x"; from: list.width; spring: SystemState.overlays.bannerSpring }
            SpringNumberAnimation { property: "opacity"; from: 0; to: 1; spring: SystemState.overlays.bannerSpring }
        }
        remove: Transition {
            SpringNumberAnimation { property: "x"; to: list.width; spring: SystemState.overlays.bannerSpring }
            SpringNumberAnimation { property: "opacity"; to: 0; spring: SystemState.overlays.bannerSpring }
        }
        displaced: Transition {
            SpringNumberAnimation { properties: "x,y"; spring: SystemState.overlays.bannerSpring }
        }
    }
}
