#pragma once

#include <QString>

class QKeyEvent;

namespace tillora {

// Qt 6.4 has no physical-key API. The position of a key is read from the native code the
// platform puts in the key event, through one table per platform family.
enum class ScanCodeTable {
    None,          // no usable native code (offscreen, minimal): the logical key stands in
    LinuxEvdev,    // xcb and Wayland: nativeScanCode() is the evdev code plus 8
    MacVirtualKey, // Cocoa: the ANSI virtual key code, a position code
};

// The table for a Qt platform plug-in name ("xcb", "wayland-egl", "cocoa", "offscreen").
ScanCodeTable scanCodeTableFor(const QString &platformName);

// The table key events are read with: chosen from the running platform at first use.
ScanCodeTable activeScanCodeTable();
// Replaces the table for the rest of the process (tests drive synthetic events with it).
void setActiveScanCodeTable(ScanCodeTable table);

// "a" to "z" for a letter position, "0" to "9" for a digit of the main row or the numeric
// keypad, else an empty text. Pure table look-up; 0 is never a position.
QString physicalKeyName(quint32 nativeCode, ScanCodeTable table);

struct PhysicalKey {
    enum Kind { Unknown, Letter, Digit };
    Kind kind = Unknown;
    QString name; // "a".."z" or "0".."9"; empty when Unknown
};

// The physical letter or digit of an event, read through `table`. When the event carries no
// native code (0), the logical key stands in: Qt::Key_A..Key_Z, Key_0..Key_9.
PhysicalKey physicalKeyOf(const QKeyEvent &event, ScanCodeTable table);

} // namespace tillora
