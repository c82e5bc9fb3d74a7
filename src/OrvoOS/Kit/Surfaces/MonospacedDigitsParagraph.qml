import QtQuick

// Text that wraps at spaces within its width, its digits each as wide as the widest digit, so a
// count changing inside a sentence moves neither the words after it nor the lines below.
Flow {
    id: root

    property string text
    property font font
    property color color

    readonly property var words: text.length > 0 ? text.split(" ") : []

    spacing: metrics.advanceWidth(" ")
    // Times and counts read left to right in every layout direction.
    LayoutMirroring.enabled: false

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    FontMetrics {
        id: metrics
        font: root.font
    }

    Repeater {
        model: root.words

        MonospacedDigitsText {
            required property string modelData

            text: modelData
            font: root.font
            color: root.color
            Accessible.ignored: true
        }
    }
}
