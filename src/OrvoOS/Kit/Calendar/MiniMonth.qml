import QtQuick
import OrvoOS

// The small month calendar: a header with the month and year and two chevrons, the weekday
// initials and whole weeks. The month belongs to the caller: it binds `month` and follows
// `monthEdited`. With `pickable`, clicking a day reports it through `picked`.
Column {
    id: calendar

    property date month: new Date()
    property var selected: undefined
    property bool compact: false
    property bool pickable: false

    signal monthEdited(date month)
    signal picked(date day)

    readonly property color secondary: PaneStyle.secondaryColor(KitAppearance.dark)
    readonly property color primary: PaneStyle.primaryColor(KitAppearance.dark, 1)
    readonly property color accent: ControlLook.accent(KitAppearance.dark)
    readonly property real cellSize: compact ? 14.5 : 21
    readonly property real chevronHit: 20

    spacing: compact ? 0.5 : 4

    // A chevron of the header, its hit area larger than its glyph.
    component Chevron: Item {
        id: chevron

        property string name
        property int step

        width: calendar.chevronHit
        height: calendar.chevronHit

        Symbol {
            anchors.centerIn: parent
            name: chevron.name
            size: 10
            weight: Font.DemiBold
            color: calendar.secondary
        }
        TapHandler {
            onTapped: calendar.monthEdited(grid.shifted(chevron.step))
        }
    }

    MiniMonthModel {
        id: grid
        month: calendar.month
        selected: calendar.selected instanceof Date ? calendar.selected : new Date(NaN)
    }

    // The title's line: the month and year, and the two chevrons centred on it. The chevrons' hit
    // areas are larger than the line and reach past it.
    Item {
        visible: !calendar.compact
        width: parent.width
        height: visible ? titleText.implicitHeight + 2 : 0

        Text {
            id: titleText

            objectName: "miniMonthTitle"
            x: 4
            width: parent.width - 4 - chevrons.width
            text: grid.title
            textFormat: Text.PlainText
            font.pointSize: 11.5 * 0.75
            font.weight: Font.DemiBold
            color: calendar.secondary
            elide: Text.ElideRight
        }

        Row {
            id: chevrons

            // The trailing chevron's glyph ends 4 from the edge.
            x: parent.width - width + (calendar.chevronHit - 10) / 2 - 4
            anchors.verticalCenter: titleText.verticalCenter
            spacing: 2

            Chevron {
                objectName: "miniMonthPrevious"
                name: "chevron.left"
                step: -1
            }
            Chevron {
                objectName: "miniMonthNext"
                name: "chevron.right"
                step: 1
            }
        }
    }

    Row {
        width: parent.width

        Repeater {
            model: grid.weekdays

            Text {
                required property string modelData
                width: calendar.width / 7
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                textFormat: Text.PlainText
                font.pointSize: (calendar.compact ? 7.5 : 9.5) * 0.75
                font.weight: Font.DemiBold
                color: calendar.secondary
            }
        }
    }

    Grid {
        objectName: "miniMonthDays"
        width: parent.width
        columns: 7

        Repeater {
            model: grid.days

            Item {
                id: cell

                required property var modelData

                width: calendar.width / 7
                height: calendar.cellSize

                Rectangle {
                    anchors.centerIn: parent
                    width: calendar.cellSize
                    height: width
                    radius: width / 2
                    visible: cell.modelData.today || cell.modelData.selected
                    color: cell.modelData.today ? "#ff3b30" : Qt.rgba(calendar.accent.r, calendar.accent.g, calendar.accent.b, 0.16)
                }

                Text {
                    objectName: "miniMonthDay"
                    anchors.centerIn: parent
                    text: Localization.LF("%lld", [cell.modelData.day])
                    textFormat: Text.PlainText
                    font.pointSize: (calendar.compact ? 8 : 10.5) * 0.75
                    font.weight: cell.modelData.today ? Font.Bold : Font.Medium
                    color: cell.modelData.today ? "white"
                         : cell.modelData.selected ? calendar.accent
                         : cell.modelData.inMonth ? calendar.primary
                         : Qt.rgba(calendar.secondary.r, calendar.secondary.g, calendar.secondary.b, calendar.secondary.a * 0.55)
                }

                TapHandler {
                    enabled: calendar.pickable
                    onTapped: calendar.picked(cell.modelData.date)
                }
            }
        }
    }
}
