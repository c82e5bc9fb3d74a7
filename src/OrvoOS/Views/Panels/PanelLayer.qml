import QtQuick
import OrvoOS

// The floating system panel over the desktop: one card at the centre, moved by how far the user
// dragged it. The layer itself takes no clicks, so beside the card they reach the desktop.
Item {
    id: panelLayer

    property PanelWindow current: null

    function sync() {
        if (current && PanelCenter.hasPanel && current.panelId === PanelCenter.panelId)
            return;
        if (current) {
            current.leave();
            current = null;
        }
        if (PanelCenter.hasPanel) {
            current = card.createObject(panelLayer, {
                panelId: PanelCenter.panelId,
                cardWidth: PanelCenter.width,
                view: PanelCenter.view,
                viewProperties: PanelCenter.properties
            });
        }
    }

    Component.onCompleted: sync()

    Connections {
        target: PanelCenter
        function onPanelChanged() { panelLayer.sync() }
    }

    Component {
        id: card
        PanelWindow {
            layerSize: Qt.size(panelLayer.width, panelLayer.height)
        }
    }
}
