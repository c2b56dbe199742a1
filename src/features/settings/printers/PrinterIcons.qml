pragma Singleton
import QtQuick

// The glyph of each transport, shared by the printers card and the set-up wizard (code points listed in
// core/theme/app_icons.h).
QtObject {
    function transport(name) {
        switch (name) {
        case "bluetooth": return 0xE05C // bluetooth
        case "usb": return 0xE356       // usb
        case "system": return 0xE11D    // monitor
        }
        return 0xE1AE                   // wifi
    }
}
