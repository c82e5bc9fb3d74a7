import QtQuick
import OrvoOS

// A load that failed: a plain heading and a sentence of ours, the engine's own message (in
// English, whatever the language) under them as a detail, and a way to try again.
Rectangle {
    id: page

    property string message
    property bool dark: false
    property bool shown: false
    property spring fadeSpring

    signal tryAgain()

    color: PaneStyle.windowPaneColor(page.dark)
    visible: opacity > 0
    opacity: page.shown ? 1 : 0
    Behavior on opacity { SpringNumberAnimation { spring: page.fadeSpring } }

    // Made when the page is first shown, then kept.
    Loader {
        anchors.fill: parent
        active: page.shown || status === Loader.Ready
        sourceComponent: Item {
            // Nothing below takes a click while the page is up.
            MouseArea {
                anchors.fill: parent
            }

            Column {
                anchors.centerIn: parent
                spacing: 10

                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "exclamationmark.triangle"
                    size: 32.5
                    weight: Font.Light
                    color: PaneStyle.secondaryColor(page.dark)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Localization.L("Explorer can't open this page")
                    textFormat: Text.PlainText
                    font.pointSize: 14.5 * 0.75
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(page.dark, 1)
                }
                Text {
                    objectName: "explorerErrorReason"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(323, implicitWidth)
                    text: Localization.L("The page couldn't be loaded. Check the address, or try again later.")
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: PaneStyle.secondaryColor(page.dark)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "explorerErrorMessage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(323, implicitWidth)
                    visible: page.message !== ""
                    text: page.message
                    textFormat: Text.PlainText
                    font.pixelSize: 9
                    color: PaneStyle.secondaryColor(page.dark)
                    opacity: 0.8
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                PillButton {
                    objectName: "explorerTryAgain"
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: "Try Again"
                    prominent: true
                    onClicked: page.tryAgain()
                }
            }
        }
    }
}
