import QtQuick
import Tillora

// A filled circle in the base colour of a category's colour key.
Rectangle {
    property string colorKey: ""
    property real size: 10
    width: size
    height: size
    radius: size / 2
    color: CategoryStyles.style(colorKey).base
}
