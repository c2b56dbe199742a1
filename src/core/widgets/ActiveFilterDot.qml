import QtQuick

// The marker on a filter button while one of its filters is set: a 12 px blue dot in a 2 px
// ring of the page background. Place it on the button's top-right corner, 4 px outside.
Rectangle {
    objectName: "activeFilterDot"

    implicitWidth: 12
    implicitHeight: 12
    radius: width / 2
    color: "#2563EB"
    border.width: 2
    border.color: "#F8FAFC"
}
