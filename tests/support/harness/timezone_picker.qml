import QtQuick
import QtQuick.Controls
import Tillora

// The time-zone picker of a Nepalese shop, automatic zone selected.
Rectangle {
    color: "#F8FAFC"
    TimezonePickerSheet {
        id: sheet
        selectedZoneId: ""
        automaticZone: "Asia/Kathmandu"
        countryZoneIds: ["Asia/Kathmandu"]
        otherZoneIds: ["Asia/Dhaka", "Asia/Kolkata", "Asia/Karachi", "Asia/Singapore", "Europe/London"]
        onSelected: zone => { sheet.selectedZoneId = zone }
    }
    Component.onCompleted: sheet.open()
}
