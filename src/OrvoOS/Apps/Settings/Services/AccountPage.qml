import QtQuick
import OrvoOS

// The account's page: its title until signing in is built.
PageView {
    objectName: "accountPage"
    title: "Calderwick ID"
}
