import QtQuick
import Tillora

// The refresh button on white: 44 with radius 12 or 16 on list screens, 56 with radius 24 on a
// search-and-tabs bar.
AppRefreshAction {
    objectName: "refreshIconButton"
    background: "white"
}
