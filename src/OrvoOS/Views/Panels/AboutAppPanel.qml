import QtQuick
import OrvoOS

// The About box of a built-in app: its icon, title, the system's version, what it does and a
// one-line notice.
Column {
    id: about

    property string app
    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : implicitWidth
    topPadding: 8
    spacing: 0

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        app: about.app
        size: 72
    }

    Item { width: 1; height: 12 }
    Text {
        objectName: "aboutTitle"
        width: about.width
        horizontalAlignment: Text.AlignHCenter
        text: Localization.L(AboutApps.title(about.app))
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.bold: true
        color: PaneStyle.primaryColor(about.dark, 1)
    }

    Item { width: 1; height: 3 }
    Text {
        objectName: "aboutVersion"
        width: about.width
        horizontalAlignment: Text.AlignHCenter
        text: Localization.LF("Version %@ (%@)", [RunningBuild.version, String(RunningBuild.build)])
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: PaneStyle.secondaryColor(about.dark)
    }

    Item { width: 1; height: 12 }
    Text {
        width: about.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Localization.L(AboutApps.blurb(about.app))
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: PaneStyle.secondaryColor(about.dark)
    }

    Item { width: 1; height: 14 }
    Text {
        width: about.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: Localization.L("Part of the OrvoOS system.")
        textFormat: Text.PlainText
        font.pixelSize: 10
        color: PaneStyle.tertiaryColor(about.dark)
    }
}
