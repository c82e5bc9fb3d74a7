import QtQuick
import OrvoOS

// The column of a settings pane: its rows, 10 apart, in the form's fixed 442-point width.
Column {
    spacing: 10
    width: 442
}
