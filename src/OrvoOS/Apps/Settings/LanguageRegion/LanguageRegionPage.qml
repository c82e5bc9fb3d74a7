import QtQuick
import OrvoOS

// The preferred languages, in order, and the regional formats. A new order applies after a
// restart; formats apply at once.
PageView {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark

    title: "Language & Region"

    // What a new pane would start with: no row selected and the content at the top.
    function resetViewState() {
        languages.selectedLanguage = ""
        pane.flickable.contentY = 0
    }

    LanguageListModel {
        id: languages
        system: SystemState
        confirm: ConfirmCenter
        clock: Clock
    }

    RegionFormatsModel {
        id: formats
        system: SystemState
    }

    Item {
        objectName: "languagesCard"
        width: parent.width
        height: languagesColumn.height

        CardBackground {
            anchors.fill: parent
            isDark: pane.dark
            cornerRadius: 10
        }

        Column {
            id: languagesColumn

            width: parent.width

            Text {
                x: 12
                width: parent.width - 24
                topPadding: 8
                bottomPadding: 8
                text: Localization.L("Preferred Languages")
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: PaneStyle.primaryColor(pane.dark, 1)
            }
            CardDivider {}
            Item {
                objectName: "languageRows"
                width: parent.width
                height: languages.languages.length * 26

                Repeater {
                    model: languages.languages

                    LanguageRow {
                        required property string modelData
                        code: modelData
                        list: languages
                    }
                }
            }
            Item {
                id: restartRow

                objectName: "restartRow"
                width: parent.width
                height: visible ? restartLine.height + 12 : 0
                visible: languages.restartShown

                Row {
                    id: restartLine

                    x: 12
                    y: 6
                    spacing: 6

                    Symbol {
                        id: restartSymbol

                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow.clockwise.circle.fill"
                        size: 12
                        color: ControlLook.accent(pane.dark)
                    }
                    // A long translation wraps rather than pushing the button off the card.
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, restartRow.width - 2 * restartLine.x - restartSymbol.width
                                        - restartButton.width - 2 * restartLine.spacing)
                        text: Localization.L("Restart OrvoOS to use the new language order.")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 10
                        color: PaneStyle.secondaryColor(pane.dark)
                    }
                    FormButtonBody {
                        id: restartButton

                        objectName: "restartNow"
                        anchors.verticalCenter: parent.verticalCenter
                        title: "Restart Now"
                        onClicked: SystemState.restart()
                    }
                }
            }
            CardDivider {}
            Item {
                width: parent.width
                height: 18 + 10

                Row {
                    x: 6
                    y: 5
                    spacing: 0

                    OrvoMenuButton {
                        objectName: "addLanguage"
                        width: 24
                        height: 18
                        items: () => languages.addMenu()

                        Symbol {
                            anchors.centerIn: parent
                            name: "plus"
                            size: 11
                            color: PaneStyle.primaryColor(pane.dark, 1)
                        }
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: 14
                        color: PaneStyle.primaryColor(pane.dark, 0.1)
                    }
                    PressableStyle {
                        objectName: "removeLanguage"
                        width: 24
                        height: 18
                        enabled: languages.canRemove
                        opacity: enabled ? 1 : ControlLook.disabledOpacity
                        onClicked: languages.removeSelected()

                        Symbol {
                            anchors.centerIn: parent
                            name: "minus"
                            size: 11
                            color: PaneStyle.primaryColor(pane.dark, 1)
                        }
                    }
                }
            }
        }
    }

    Item {
        objectName: "formatsCard"
        width: parent.width
        height: formatsColumn.height

        CardBackground {
            anchors.fill: parent
            isDark: pane.dark
            cornerRadius: 10
        }

        Column {
            id: formatsColumn

            width: parent.width

            Column {
                width: parent.width
                topPadding: 10
                bottomPadding: 10
                spacing: 3

                Text {
                    objectName: "formatsSample"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: formats.sampleLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pointSize: 10.5 * 0.75
                    color: PaneStyle.secondaryColor(pane.dark)
                }
                Text {
                    objectName: "formatsSamples"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: formats.samplesLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pointSize: 10.5 * 0.75
                    color: PaneStyle.secondaryColor(pane.dark)
                }
            }
            RowDivider0 {}
            SettingRow {
                width: parent.width
                title: "Region"

                OrvoPicker {
                    objectName: "regionPicker"
                    options: formats.regionOptions
                    selection: formats.region
                    title: option => formats.regionTitle(option)
                    onSelected: option => formats.chooseRegion(option)
                }
            }
            RowDivider0 {}
            SettingRow {
                width: parent.width
                title: "Calendar"

                OrvoPicker {
                    objectName: "calendarPicker"
                    options: formats.calendarOptions
                    selection: formats.calendar
                    title: option => formats.calendarTitle(option)
                    onSelected: option => formats.chooseCalendar(option)
                }
            }
            RowDivider0 {}
            SettingRow {
                width: parent.width
                title: "Temperature"

                OrvoRadioGroup {
                    objectName: "temperatureGroup"
                    spacing: 14
                    options: ["celsius", "fahrenheit"]
                    selection: formats.temperature
                    title: option => formats.temperatureTitle(option)
                    onSelected: value => formats.chooseTemperature(value)
                }
            }
            RowDivider0 {}
            SettingRow {
                width: parent.width
                title: "Measurement system"

                OrvoRadioGroup {
                    objectName: "measurementGroup"
                    spacing: 14
                    options: ["metric", "us", "uk"]
                    selection: formats.measurement
                    title: option => formats.measurementTitle(option)
                    onSelected: value => formats.chooseMeasurement(value)
                }
            }
            RowDivider0 {}
            SettingRow {
                width: parent.width
                title: "First day of week"

                OrvoPicker {
                    objectName: "weekdayPicker"
                    options: [1, 2, 3, 4, 5, 6, 7]
                    selection: formats.firstWeekday
                    title: option => formats.weekdayTitle(option)
                    onSelected: option => formats.chooseFirstWeekday(option)
                }
            }
            RowDivider0 {}
            SettingRow {
                width: parent.width
                title: "Date format"

                OrvoPicker {
                    objectName: "dateFormatPicker"
                    options: formats.dateFormatOptions
                    selection: formats.dateFormat
                    title: option => formats.dateFormatTitle(option)
                    onSelected: option => formats.chooseDateFormat(option)
                }
            }
            RowDivider0 {}
            SettingRow {
                width: parent.width
                title: "Number format"

                OrvoPicker {
                    objectName: "numberFormatPicker"
                    options: formats.numberFormatOptions
                    selection: formats.numberFormat
                    title: option => formats.numberFormatTitle(option)
                    onSelected: option => formats.chooseNumberFormat(option)
                }
            }
        }
    }
}
