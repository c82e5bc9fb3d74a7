import QtQuick
import OrvoOS

// What the weather model holds, across the panel's inner width: with a forecast, the place, the
// temperature, the condition, today's low and high and the coming hours on a sky-coloured card;
// else a spinner while it loads, or why there is nothing to show.
WidgetCard {
    id: root

    property WidgetFormats formats

    readonly property int weatherState: WeatherModel.state
    readonly property bool ready: weatherState === WeatherModel.State.ready
    readonly property color foreground: ready ? "white" : Materials.primary(dark)
    readonly property color secondary: ready ? Qt.rgba(1, 1, 1, 0.7) : PaneStyle.secondaryColor(dark)

    function deg(celsius) {
        return formats ? formats.texts.degrees(celsius) : ""
    }
    // Sun and moon in their own colours; the one-colour clouds stay in the text's.
    function symbolColor(name) {
        return name.startsWith("sun") ? "#ffd426" : root.foreground
    }

    objectName: "weatherWidget"
    height: content.height + 20
    gradientColors: {
        if (!ready)
            return []
        if (!WeatherModel.isDay)
            return [Qt.rgba(0.05, 0.09, 0.24, 1), Qt.rgba(0.16, 0.22, 0.40, 1)]
        if (WeatherModel.code < 3)
            return [Qt.rgba(0.10, 0.40, 0.80, 1), Qt.rgba(0.28, 0.58, 0.90, 1)]
        return [Qt.rgba(0.30, 0.38, 0.48, 1), Qt.rgba(0.45, 0.53, 0.62, 1)]
    }

    component Message: Row {
        property string symbol
        property string text

        spacing: 8
        height: Math.max(60, implicitHeight)

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.symbol
            size: 15
            color: root.secondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 20 - 15 - 8
            text: Localization.L(parent.text)
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: root.secondary
            wrapMode: Text.Wrap
        }
    }

    Item {
        id: content
        x: 10
        y: 10
        width: parent.width - 20
        height: loader.item ? loader.item.height : 0

        Loader {
            id: loader
            width: parent.width
            sourceComponent: root.ready ? forecast
                : root.weatherState === WeatherModel.State.noLocation ? noLocation
                : root.weatherState === WeatherModel.State.failed ? failed
                : loading
        }
    }

    Component {
        id: loading
        Item {
            objectName: "weatherLoading"
            height: 84
            ProgressSpinner {
                anchors.centerIn: parent
                width: 20
                height: 20
                color: root.secondary
            }
        }
    }

    Component {
        id: noLocation
        Message {
            objectName: "weatherNoLocation"
            symbol: "location.slash"
            text: "Turn on Location Services for OrvoOS to see the weather where you are."
        }
    }

    Component {
        id: failed
        Message {
            objectName: "weatherFailed"
            symbol: "cloud"
            text: "The weather isn’t available right now."
        }
    }

    Component {
        id: forecast
        Column {
            objectName: "weatherForecast"
            spacing: 7

            Item {
                width: parent.width
                height: Math.max(left.height, right.height)

                Column {
                    id: left
                    spacing: 0

                    Row {
                        spacing: 3
                        Text {
                            objectName: "weatherPlace"
                            anchors.verticalCenter: parent.verticalCenter
                            text: WeatherModel.place !== "" ? WeatherModel.place : Localization.L("My Location")
                            textFormat: Text.PlainText
                            font.pointSize: 10.5 * 0.75
                            font.weight: Font.DemiBold
                            color: root.foreground
                        }
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "location.fill"
                            size: 7
                            color: root.foreground
                        }
                    }
                    MonospacedDigitsText {
                        objectName: "weatherTemperature"
                        text: root.deg(WeatherModel.temp)
                        font.pixelSize: 28
                        font.weight: Font.Light
                        color: root.foreground
                    }
                }

                Column {
                    id: right
                    anchors.right: parent.right
                    spacing: 1.5

                    Symbol {
                        anchors.right: parent.right
                        name: WeatherModel.symbol(WeatherModel.code, WeatherModel.isDay)
                        size: 12.5
                        color: root.symbolColor(name)
                    }
                    Text {
                        anchors.right: parent.right
                        text: Localization.L(WeatherModel.name(WeatherModel.code))
                        textFormat: Text.PlainText
                        font.pointSize: 9.5 * 0.75
                        font.weight: Font.Medium
                        color: root.foreground
                    }
                    MonospacedDigitsText {
                        anchors.right: parent.right
                        text: Localization.LF("L:%@ H:%@", [root.deg(WeatherModel.low), root.deg(WeatherModel.high)])
                        font.pointSize: 9.5 * 0.75
                        font.weight: Font.Medium
                        color: root.foreground
                    }
                }
            }

            Row {
                objectName: "weatherHours"
                width: parent.width

                Repeater {
                    model: WeatherModel.hours
                    Column {
                        id: hourColumn
                        required property var modelData
                        width: parent.width / Math.max(1, WeatherModel.hours.length)
                        spacing: 3.5

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.formats ? root.formats.texts.hour(hourColumn.modelData.time) : ""
                            textFormat: Text.PlainText
                            font.pixelSize: 8
                            font.weight: Font.Medium
                            color: root.foreground
                            opacity: 0.8
                        }
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 13
                            height: 13
                            Symbol {
                                anchors.centerIn: parent
                                name: WeatherModel.symbol(hourColumn.modelData.code, hourColumn.modelData.isDay)
                                size: 10.5
                                color: root.symbolColor(name)
                            }
                        }
                        MonospacedDigitsText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: root.deg(hourColumn.modelData.temp)
                            font.pointSize: 9.5 * 0.75
                            font.weight: Font.DemiBold
                            color: root.foreground
                        }
                    }
                }
            }
        }
    }
}
