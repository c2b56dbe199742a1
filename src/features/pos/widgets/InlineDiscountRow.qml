import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The discount as one row, for the views that keep their own draft (the dock's menu and the
// invoice foot): an optional label, the mode toggle and the field; the limit notice beside the
// field when the field has a fixed width, else under it.
GridLayout {
    id: row
    objectName: "inlineDiscountRow"

    property DiscountDraft draft: null
    property string label: ""
    property int labelWidth: 0
    // 0: the field takes the free width.
    property int fieldWidth: 0

    signal toggleMode()

    readonly property int _fieldColumns: (labelWidth > 0 ? 1 : 0) + 2
    columns: fieldWidth > 0 ? _fieldColumns + 1 : _fieldColumns
    columnSpacing: 8
    rowSpacing: 4

    Label {
        visible: row.labelWidth > 0
        Layout.preferredWidth: row.labelWidth
        text: row.label
        color: "#64748B"
        font.pixelSize: 13
        font.weight: Font.Medium
        elide: Text.ElideRight
    }
    DiscountModeToggle {
        percentMode: row.draft ? row.draft.percentMode : false
        onClicked: row.toggleMode()
    }
    DiscountField {
        Layout.preferredWidth: row.fieldWidth > 0 ? row.fieldWidth : -1
        Layout.fillWidth: row.fieldWidth <= 0
        implicitHeight: 34
        draft: row.draft
    }
    Label {
        objectName: "inlineDiscountNotice"
        visible: row.draft !== null && row.draft.limited
        Layout.columnSpan: row.fieldWidth > 0 ? 1 : row._fieldColumns
        Layout.fillWidth: true
        text: row.draft ? row.draft.noticeText : ""
        color: row.draft && row.draft.exceeds ? "#D97706" : "#94A3B8"
        font.pixelSize: 11
        font.weight: row.draft && row.draft.exceeds ? Font.DemiBold : Font.Normal
        wrapMode: Text.Wrap
    }
}
