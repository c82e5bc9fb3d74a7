import QtQuick
import OrvoOS

// A compact text button of lists, cards and panels. `title` is a localisation key.
GlassButtonBody {
    fontSize: 10
    fontWeight: Font.DemiBold
    extraPadding: 3.5
}
