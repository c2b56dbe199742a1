/*
 * Turns a key event's native code into the letter or digit at that physical position, through one
 * look-up table per platform family. The active table is chosen from the platform name at first
 * use and then cached, unless a caller has set one. physicalKeyOf picks the native field that
 * suits the table, looks the code up and sorts the name into letter or digit; the logical key is
 * used only when the code is 0.
 */
#include "physical_keys.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>

#include <atomic>

namespace tillora {

namespace {

// evdev codes (linux/input-event-codes.h); xkb, and so Qt on xcb and Wayland, adds 8.
constexpr quint32 kEvdevOffset = 8;

// The offset is added while building, so look-ups use the native scan code as it arrives: row 16,
// "q", is stored under 24.
QHash<quint32, QString> buildEvdevTable()
{
    struct Row {
        quint32 code;
        const char *name;
    };
    static constexpr Row rows[] = {
        // clang-format off
        // main row digits
        {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
        {10, "9"}, {11, "0"},
        // letters
        {16, "q"}, {17, "w"}, {18, "e"}, {19, "r"}, {20, "t"}, {21, "y"}, {22, "u"}, {23, "i"},
        {24, "o"}, {25, "p"}, {30, "a"}, {31, "s"}, {32, "d"}, {33, "f"}, {34, "g"}, {35, "h"},
        {36, "j"}, {37, "k"}, {38, "l"}, {44, "z"}, {45, "x"}, {46, "c"}, {47, "v"}, {48, "b"},
        {49, "n"}, {50, "m"},
        // numeric keypad digits
        {71, "7"}, {72, "8"}, {73, "9"}, {75, "4"}, {76, "5"}, {77, "6"}, {79, "1"}, {80, "2"},
        {81, "3"}, {82, "0"},
        // clang-format on
    };
    QHash<quint32, QString> table;
    for (const Row &row : rows)
        table.insert(row.code + kEvdevOffset, QString::fromLatin1(row.name));
    return table;
}

// Carbon's kVK_ANSI_* codes. kVK_ANSI_A is 0, which a synthetic event also carries, so it is
// left out: an event with code 0 falls back to its logical key.
QHash<quint32, QString> buildMacTable()
{
    // These codes are stored unchanged, with no offset as in the evdev table.
    struct Row {
        quint32 code;
        const char *name;
    };
    static constexpr Row rows[] = {
        // clang-format off
        {0x01, "s"}, {0x02, "d"}, {0x03, "f"}, {0x04, "h"}, {0x05, "g"}, {0x06, "z"}, {0x07, "x"}, {0x08, "c"},
        {0x09, "v"}, {0x0B, "b"}, {0x0C, "q"}, {0x0D, "w"}, {0x0E, "e"}, {0x0F, "r"}, {0x10, "y"}, {0x11, "t"},
        {0x12, "1"}, {0x13, "2"}, {0x14, "3"}, {0x15, "4"}, {0x16, "6"}, {0x17, "5"}, {0x19, "9"}, {0x1A, "7"},
        {0x1C, "8"}, {0x1D, "0"}, {0x1F, "o"}, {0x20, "u"}, {0x22, "i"}, {0x23, "p"}, {0x25, "l"}, {0x26, "j"},
        {0x28, "k"}, {0x2D, "n"}, {0x2E, "m"},
        // numeric keypad digits
        {0x52, "0"}, {0x53, "1"}, {0x54, "2"}, {0x55, "3"}, {0x56, "4"}, {0x57, "5"}, {0x58, "6"}, {0x59, "7"},
        {0x5B, "8"}, {0x5C, "9"},
        // clang-format on
    };
    QHash<quint32, QString> table;
    for (const Row &row : rows)
        table.insert(row.code, QString::fromLatin1(row.name));
    return table;
}

const QHash<quint32, QString> &evdevTable()
{
    // Built on the first call and only read afterwards, so the returned reference stays valid
    // while the program runs.
    static const QHash<quint32, QString> table = buildEvdevTable();
    return table;
}

const QHash<quint32, QString> &macTable()
{
    static const QHash<quint32, QString> table = buildMacTable();
    return table;
}

// -1: not chosen yet.
std::atomic<int> g_activeTable{-1};

PhysicalKey classify(const QString &name)
{
    if (name.isEmpty())
        return {};
    // The first character decides, which is enough because every table name is a single letter or
    // digit.
    const QChar c = name.at(0);
    return {c.isDigit() ? PhysicalKey::Digit : PhysicalKey::Letter, name};
}

} // namespace

ScanCodeTable scanCodeTableFor(const QString &platformName)
{
    // The prefix test takes in variants such as "wayland-egl", while "xcb" has to match exactly.
    if (platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland")))
        return ScanCodeTable::LinuxEvdev;
    if (platformName == QLatin1String("cocoa"))
        return ScanCodeTable::MacVirtualKey;
    return ScanCodeTable::None;
}

ScanCodeTable activeScanCodeTable()
{
    int table = g_activeTable.load();
    if (table < 0) {
        // Needs the QGuiApplication to exist: before that the platform name is empty, and None
        // would be cached for later calls.
        table = static_cast<int>(scanCodeTableFor(QGuiApplication::platformName()));
        g_activeTable.store(table);
    }
    return static_cast<ScanCodeTable>(table);
}

void setActiveScanCodeTable(ScanCodeTable table)
{
    g_activeTable.store(static_cast<int>(table));
}

QString physicalKeyName(quint32 nativeCode, ScanCodeTable table)
{
    // Code 0 means the event carries no native code, so it is turned away before any table is
    // asked.
    if (nativeCode == 0)
        return {};
    switch (table) {
    // value() gives an empty string for a code the table lacks, which classify() turns into
    // Unknown.
    case ScanCodeTable::LinuxEvdev: return evdevTable().value(nativeCode);
    case ScanCodeTable::MacVirtualKey: return macTable().value(nativeCode);
    case ScanCodeTable::None: break;
    }
    return {};
}

PhysicalKey physicalKeyOf(const QKeyEvent &event, ScanCodeTable table)
{
    // Cocoa reports its key code as the native virtual key; the scan code is the fallback.
    quint32 code = 0;
    switch (table) {
    case ScanCodeTable::LinuxEvdev: code = event.nativeScanCode(); break;
    case ScanCodeTable::MacVirtualKey:
        code = event.nativeVirtualKey() != 0 ? event.nativeVirtualKey() : event.nativeScanCode();
        break;
    case ScanCodeTable::None: break;
    }
    // A nonzero code settles the result. Code 24 in the evdev table gives "q" even where the
    // layout types "a" there, and a code missing from the table gives Unknown without trying the
    // logical key.
    if (code != 0)
        return classify(physicalKeyName(code, table));

    const int key = event.key();
    // Qt numbers these keys in sequence, so the distance from Key_A gives the letter: Key_C is 2
    // away, and 'a' + 2 is "c". The name is lower-case with or without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {PhysicalKey::Letter, QString(QChar(u'a' + (key - Qt::Key_A)))};
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return {PhysicalKey::Digit, QString(QChar(u'0' + (key - Qt::Key_0)))};
    return {};
}

} // namespace tillora
