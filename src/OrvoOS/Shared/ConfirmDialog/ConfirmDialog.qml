import QtQuick
import OrvoOS

// A confirm dialog shown from its centre over whatever it is laid on: a dim backdrop that keeps
// every click from what lies behind, and the card of the pending request. The system's one dialog
// shows the system's centre over the whole desktop; a browser tab's shows the tab's centre over its
// page. While it holds the keys, Return chooses the confirm button and Escape the second one; a
// card with a text field takes the keys in its field. A new request enters as a new card while the
// replaced one leaves; the backdrop stays.
Item {
    id: root

    // The ConfirmCenter whose request shows; none shows nothing.
    property QtObject center: ConfirmCenter
    // Whether a pending dialog takes the keyboard (a dialog in a window behind others does not).
    property bool holdsKeys: true
    property bool trashFull: FileOperations.trashCount > 0
    readonly property bool pending: center !== null && center.hasRequest
    // The card of the pending request; cards that leave are no longer it.
    property ConfirmCard live: null
    // Where the keyboard focus was before the dialog took it, to hand it back.
    property Item focusBefore: null
    property bool holding: false

    visible: pending || backdrop.opacity > 0

    component Card: ConfirmCard {
        id: card

        property real progress: 0
        property bool leaving: false

        objectName: "confirmCard"

        function leave() {
            leaving = true
            progress = 0
        }

        x: (root.width - width) / 2
        y: (root.height - height) / 2
        enabled: !leaving
        trashFull: root.trashFull
        opacity: Math.max(0, Math.min(1, progress))
        scale: 0.88 + 0.12 * progress
        Behavior on progress {
            SpringNumberAnimation { spring: SystemSprings.confirmDialog }
        }
        Component.onCompleted: progress = 1
        // Gone once invisible, which the spring reaches before it settles.
        onProgressChanged: {
            if (leaving && progress <= 0)
                destroy()
        }
        onAnswered: (confirmed, text) => root.center.answer(confirmed, text)
        onCancelled: {
            if (root.center.cancellable)
                root.center.answer(false)
        }
    }

    Component {
        id: cardComponent
        Card {}
    }

    // Read from the centre itself: a handler of the centre's change may run before the binding
    // of pending has followed it.
    function hasRequest() {
        return center !== null && center.hasRequest
    }

    function follow() {
        const asks = hasRequest()
        const card = asks ? center.card : ({})
        if (live && asks && live.card.cardId === card.cardId) {
            live.card = card
            return
        }
        if (live)
            live.leave()
        live = asks ? cardComponent.createObject(root, { card: card }) : null
    }

    // Takes the keyboard for a pending dialog, or hands it back when the dialog that held it
    // (hadKeys, read before a leaving card let go of it) has ended.
    function takeKeys(hadKeys) {
        const asks = hasRequest()
        if (asks && holdsKeys) {
            if (!holding) {
                focusBefore = Window.activeFocusItem
                holding = true
            }
            if (!live.takeKeys())
                keys.forceActiveFocus()
        } else if (holding) {
            holding = false
            // Handed back only when the dialog ends holding it; a window that came to the front
            // took it itself.
            if (!asks && hadKeys) {
                if (focusBefore)
                    focusBefore.forceActiveFocus()
                else
                    keys.focus = false
            }
            focusBefore = null
        }
    }

    function focusInside() {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return true
        }
        return false
    }

    function refresh() {
        const hadKeys = focusInside()
        follow()
        takeKeys(hadKeys)
    }

    Connections {
        target: root.center
        function onRequestChanged() {
            root.refresh()
        }
    }
    onCenterChanged: refresh()
    onHoldsKeysChanged: takeKeys(focusInside())
    Component.onCompleted: refresh()

    Rectangle {
        id: backdrop
        objectName: "confirmBackdrop"
        anchors.fill: parent
        color: "black"
        opacity: root.pending ? 0.18 : 0
        Behavior on opacity {
            SpringNumberAnimation { spring: SystemSprings.confirmDialog }
        }

        MouseArea {
            anchors.fill: parent
            enabled: root.pending
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    // While the dialog is up it holds the keyboard: Return and Escape win over other shortcuts,
    // and no key reaches what lies behind.
    Item {
        id: keys
        Keys.onShortcutOverride: event => event.accepted = root.pending && root.isAnswerKey(event.key)
        Keys.onPressed: event => {
            event.accepted = root.pending
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                root.center.answer(true)
            else if (event.key === Qt.Key_Escape && root.center.cancellable)
                root.center.answer(false)
        }
    }

    function isAnswerKey(key) {
        return key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Escape
    }
}
