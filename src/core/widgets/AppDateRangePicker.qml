import QtQuick
import QtQuick.Controls
import Tillora

// The app's calendar for a period (or, with `singleDate`, one day): a centred dialog from
// 1024 logical pixels, else a bottom sheet. `openRange(start, end)` / `openDay(day)` show it
// (either may be null); `done(start, end)` reports the confirmed days at local midnight, or
// (null, null) on cancel, a tap outside, Escape or a swipe down. A day picker reports
// (day, day).
//   AppDateRangePicker { id: period; onDone: (start, end) => { if (start) filter.setRange(start, end) } }
AppPopup {
    id: picker
    objectName: "appDateRangePicker"

    property bool singleDate: false
    // "yyyy-MM-dd"; empty for the default span (1 January 2020 to today).
    property string firstDay
    property string lastDay
    readonly property alias calendar: calendar
    readonly property bool asDialog: _asDialog

    signal done(var start, var end)

    property bool _asDialog: true
    property bool _confirmed: false

    function openRange(start, end) {
        calendar.openWith(start ?? null, end ?? null)
        open()
    }
    function openDay(day) {
        calendar.openWith(day ?? null, day ?? null)
        open()
    }

    parent: Overlay.overlay
    readonly property real _windowWidth: parent ? parent.width : 0
    readonly property real _windowHeight: parent ? parent.height : 0
    width: _asDialog ? Math.min(380, _windowWidth - 32) : _windowWidth
    height: Math.min(body.implicitHeight + (_asDialog ? 40 : 46), _windowHeight - 16)
    x: _asDialog ? (_windowWidth - width) / 2 : 0
    y: _asDialog ? (_windowHeight - height) / 2 : _windowHeight - height
    padding: 0
    Overlay.modal: Rectangle {
        color: "#660F172A"
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppMotion.duration(200) }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: AppMotion.duration(150) }
    }

    onAboutToShow: {
        _confirmed = false
        _asDialog = calendar.usesDialog(_windowWidth)
    }
    onClosed: {
        if (_confirmed)
            done(calendar.resultStart(), singleDate ? calendar.resultStart() : calendar.resultEnd())
        else
            done(null, null)
        _confirmed = false
    }

    DateRangeCalendar {
        id: calendar
        singleDate: picker.singleDate
        firstDay: picker.firstDay
        lastDay: picker.lastDay
        language: Translations ? Translations.locale : "en"
    }

    background: Rectangle {
        color: "#FFFFFF"
        radius: picker._asDialog ? 28 : 32
        // A sheet is round at the top only.
        Rectangle {
            visible: !picker._asDialog
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Item {
        // A swipe down on the sheet closes it without a result.
        DragHandler {
            enabled: !picker._asDialog
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onActiveChanged: {
                if (!active && centroid.scenePosition.y - centroid.scenePressPosition.y > 80)
                    picker.close()
            }
        }

        Rectangle {
            id: handle
            visible: !picker._asDialog
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            width: 48
            height: 6
            radius: 3
            color: "#CBD5E1"
        }

        Column {
            id: body
            x: 20
            y: picker._asDialog ? 20 : 30
            width: parent.width - 40
            spacing: 12

            // Header: previous month, title, next month.
            Item {
                width: parent.width
                height: 40

                component NavButton: AbstractButton {
                    id: nav
                    property bool forward: false
                    width: 40
                    height: 40
                    opacity: enabled ? 1 : 0.3
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    background: Rectangle {
                        radius: 12
                        color: nav.pressed ? "#E2E8F0" : "#F1F5F9"
                    }
                    contentItem: AppIcon {
                        codePoint: nav.forward ? 0xE06F : 0xE06E // chevron-right, chevron-left
                        size: 18
                        color: "#334155"
                        transform: Scale {
                            xScale: nav.mirrored ? -1 : 1
                            origin.x: 9
                        }
                    }
                }

                NavButton {
                    objectName: "calendarPrevious"
                    anchors.left: parent.left
                    text: qsTr("common.previous")
                    enabled: calendar.canGoBack
                    onClicked: calendar.goBack()
                }
                Label {
                    objectName: "calendarTitle"
                    anchors.centerIn: parent
                    text: calendar.monthTitle
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: AppTheme.onSurface
                }
                NavButton {
                    objectName: "calendarNext"
                    anchors.right: parent.right
                    forward: true
                    text: qsTr("common.next")
                    enabled: calendar.canGoForward
                    onClicked: calendar.goForward()
                }
            }

            Row {
                width: parent.width
                Repeater {
                    model: calendar.weekdayNames
                    Label {
                        required property string modelData
                        width: body.width / 7
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: "#94A3B8"
                    }
                }
            }

            Grid {
                id: grid
                objectName: "calendarGrid"
                columns: 7
                width: parent.width
                readonly property real cell: width / 7

                Repeater {
                    model: calendar.cells

                    Item {
                        id: dayCell
                        required property var modelData
                        required property int index
                        readonly property bool isDay: modelData.day > 0
                        objectName: isDay ? "calendarDay" + modelData.day : "calendarBlank" + index
                        width: grid.cell
                        height: Math.min(44, grid.cell)

                        // The band of the range, behind the day.
                        Rectangle {
                            visible: dayCell.isDay && dayCell.modelData.band !== DateRangeCalendar.None
                            height: parent.height - 8
                            anchors.verticalCenter: parent.verticalCenter
                            x: dayCell.modelData.band === DateRangeCalendar.RightHalf ? parent.width / 2 : 0
                            width: dayCell.modelData.band === DateRangeCalendar.Full ? parent.width : parent.width / 2
                            color: "#DBEAFE"
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: Math.min(parent.width, parent.height) - 4
                            height: width
                            radius: width / 2
                            visible: dayCell.isDay && (dayCell.modelData.endpoint || dayCell.modelData.today)
                            color: dayCell.modelData.endpoint ? AppTheme.primary : "transparent"
                            border.width: dayCell.modelData.today ? 1.5 : 0
                            border.color: AppTheme.primary
                        }
                        Label {
                            anchors.centerIn: parent
                            visible: dayCell.isDay
                            text: dayCell.modelData.text ?? ""
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: dayCell.modelData.endpoint || dayCell.modelData.today ? Font.Bold : Font.Normal
                            color: dayCell.modelData.endpoint ? "#FFFFFF"
                                 : dayCell.modelData.disabled ? "#CBD5E1" : AppTheme.onSurface
                        }
                        TapHandler {
                            enabled: dayCell.isDay && !dayCell.modelData.disabled
                            onTapped: calendar.tapDay(dayCell.modelData.key)
                        }
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: "#E2E8F0"
            }

            // Footer: the choice, cancel, confirm.
            Item {
                width: parent.width
                height: 44

                Label {
                    objectName: "calendarChoice"
                    anchors.left: parent.left
                    anchors.right: buttons.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: calendar.footerText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppTheme.onSurface
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Button {
                        objectName: "calendarCancel"
                        text: qsTr("common.cancel")
                        flat: true
                        onClicked: picker.close()
                    }
                    Button {
                        id: confirm
                        objectName: "calendarConfirm"
                        text: qsTr("common.confirm")
                        // Drawn faded and ignoring taps until both days are chosen.
                        readonly property bool allowed: calendar.canConfirm
                        opacity: allowed ? 1 : 0.5
                        highlighted: true
                        onClicked: {
                            if (!allowed)
                                return
                            picker._confirmed = true
                            picker.close()
                        }
                    }
                }
            }
        }
    }
}
