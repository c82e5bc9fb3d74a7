import QtQuick
import OrvoOS

// The system's one modal dialog, shown from ConfirmCenter over whatever it is laid on: a dim
// backdrop that keeps every click from what lies behind, and the card of the pending request.
// Return chooses the confirm button, Escape the second one. A new request enters as a new card
// while the replaced one leaves; the backdrop stays.
Item {
    id: root

    property bool trashFull: FileOperations.trashCount > 0
    readonly property bool pending: ConfirmCenter.hasRequest
    // The card of the pending request; cards that leave are no longer it.
    property ConfirmCard live: null
    // Where the keyboard focus was before the dialog took it, to hand it back.
    property Item focusBefore: null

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
        onAnswered: confirmed => ConfirmCenter.answer(confirmed)
    }

    Component {
        id: cardComponent
        Card {}
    }

    function follow() {
        const card = ConfirmCenter.card
        if (live && pending && live.card.cardId === card.cardId) {
            live.card = card
            return
        }
        if (live)
            live.leave()
        live = pending ? cardComponent.createObject(root, { card: card }) : null
    }

    function takeKeys() {
        if (pending && !keys.activeFocus) {
            focusBefore = Window.activeFocusItem
            keys.forceActiveFocus()
        } else if (!pending && keys.activeFocus) {
            if (focusBefore)
                focusBefore.forceActiveFocus()
            else
                keys.focus = false
            focusBefore = null
        }
    }

    Connections {
        target: ConfirmCenter
        function onRequestChanged() {
            root.follow()
            root.takeKeys()
        }
    }
    Component.onCompleted: {
        follow()
        takeKeys()
    }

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
    // and no key reaches the windows behind.
    Item {
        id: keys
        Keys.onShortcutOverride: event => event.accepted = root.pending && root.isAnswerKey(event.key)
        Keys.onPressed: event => {
            event.accepted = root.pending
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                ConfirmCenter.answer(true)
            else if (event.key === Qt.Key_Escape && ConfirmCenter.cancellable)
                ConfirmCenter.answer(false)
        }
    }

    function isAnswerKey(key) {
        return key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Escape
    }
}
