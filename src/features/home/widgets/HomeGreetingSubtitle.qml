import QtQuick
import Tillora

// The active store (when it has a name) and today's shop date, as pills that wrap.
Flow {
    id: subtitle
    objectName: "homeGreetingSubtitle"
    property HomeGreetingState greeting
    width: parent ? parent.width : implicitWidth
    spacing: 8
    GreetingPill {
        objectName: "greetingStorePill"
        visible: subtitle.greeting !== null && subtitle.greeting.storeName.length > 0
        icon: 0xE3E4 // store
        iconColor: "#2563EB"
        text: subtitle.greeting ? subtitle.greeting.storeName : ""
    }
    GreetingPill {
        objectName: "greetingDatePill"
        icon: 0xE063 // calendar
        iconColor: "#7C3AED"
        text: subtitle.greeting ? subtitle.greeting.dateText : ""
    }
}
