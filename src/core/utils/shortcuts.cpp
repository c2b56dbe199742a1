/*
 * Holds the fixed table of keyboard shortcuts and serves it as a list in table order, as a hash by
 * id, and as the rows of one scope. The constant rows become ShortcutSpec values once, at first
 * use; the hash is built from that list, and shortcutKeys searches the hash. Callers get
 * references to the shared list and hash, which do not change after they are built.
 */
#include "shortcuts.h"

#include <stdexcept>

namespace tillora {

namespace {

// Plain character pointers let the table be a compile-time constant; the QString copies are made
// only when shortcutTable is first called.
struct Row {
    // Has to be unique over the whole table, not just within its scope: kShortcuts would keep only
    // the later of two rows with the same id, while the list would still show both.
    const char *id;
    const char *keys;
    const char *scope;
};

// A chord alone does not identify a row: "f1" stands for tender1 and for exactCash, and within
// "payment" both complete and newSale use "enter". The order of the rows is the order callers
// receive.
constexpr Row kRows[] = {
    {"palette", "mod+k", "global"},
    {"help", "mod+/ | ?", "global"},
    {"search", "/", "global"},
    {"new", "alt+n", "global"},
    {"save", "mod+s", "global"},
    {"submit", "mod+enter", "global"},
    {"print", "mod+p", "global"},
    {"close", "escape", "global"},
    {"back", "alt+arrowleft", "global"},
    {"refresh", "f5", "global"},

    {"navHome", "g h", "nav"},
    {"navPos", "g p", "nav"},
    {"navSales", "g s", "nav"},
    {"navCustomers", "g c", "nav"},
    {"navProducts", "g o", "nav"},
    {"navInventory", "g i", "nav"},
    {"navPurchases", "g u", "nav"},
    {"navExpenses", "g e", "nav"},
    {"navReports", "g r", "nav"},
    {"navActivity", "g a", "nav"},
    {"navSettings", "g t", "nav"},

    {"focusSearch", "f4", "posSearch"},
    {"resultMove", "arrowup | arrowdown", "posSearch"},
    {"addResult", "enter", "posSearch"},
    {"multiplier", "digits *", "posSearch"},
    {"clearSearch", "escape", "posSearch"},
    {"toCart", "mod+arrowdown | tab", "posSearch"},

    {"lineMove", "arrowup | arrowdown", "posCart"},
    {"lineEnds", "home | end", "posCart"},
    {"qtyUp", "+", "posCart"},
    {"qtyDown", "-", "posCart"},
    {"qtySet", "digits enter", "posCart"},
    {"qtyEdit", "enter", "posCart"},
    {"lineRemove", "delete | backspace", "posCart"},
    {"toSearch", "escape | f4", "posCart"},

    {"tender1", "f1", "posActions"},
    {"tender2", "f2", "posActions"},
    {"tender3", "f3", "posActions"},
    {"pay", "mod+enter", "posActions"},
    {"cart1", "alt+1", "posActions"},
    {"cart2", "alt+2", "posActions"},
    {"cart3", "alt+3", "posActions"},
    {"newCart", "alt+n", "posActions"},
    {"quickSale", "alt+q", "posActions"},
    {"quickExpense", "alt+x", "posActions"},
    {"receive", "alt+r", "posActions"},
    {"discount", "alt+i", "posActions"},
    {"discountMode", "alt+shift+i", "posActions"},
    {"customer", "alt+c", "posActions"},
    {"dayClose", "mod+shift+d", "posActions"},
    {"clearCart", "mod+shift+backspace", "posActions"},

    {"exactCash", "f1", "payment"},
    {"payTender2", "f2", "payment"},
    {"payTender3", "f3", "payment"},
    {"amount", "digits", "payment"},
    {"complete", "enter", "payment"},
    {"payCustomer", "alt+c", "payment"},
    {"stepBack", "escape", "payment"},
    {"newSale", "enter", "payment"},
    {"receiptPrint", "mod+p", "payment"},

    {"rowMove", "arrowup | arrowdown", "lists"},
    {"rowOpen", "enter", "lists"},
    {"periodPrev", "[", "lists"},
    {"periodNext", "]", "lists"},
};

} // namespace

const QList<ShortcutSpec> &shortcutTable()
{
    static const QList<ShortcutSpec> table = [] {
        QList<ShortcutSpec> rows;
        rows.reserve(std::size(kRows));
        // fromLatin1 reads one character per byte, so the rows have to stay within ASCII; a UTF-8
        // character in a literal would come out as several wrong ones.
        for (const Row &row : kRows)
            rows.append({QString::fromLatin1(row.id), QString::fromLatin1(row.keys), QString::fromLatin1(row.scope)});
        return rows;
    }();
    return table;
}

const QHash<QString, ShortcutSpec> &kShortcuts()
{
    static const QHash<QString, ShortcutSpec> byId = [] {
        QHash<QString, ShortcutSpec> map;
        // Going through shortcutTable means the list is complete first, whichever of the two is
        // asked for first. The hash holds copies and has no order of its own.
        for (const ShortcutSpec &row : shortcutTable())
            map.insert(row.id, row);
        return map;
    }();
    return byId;
}

QString shortcutKeys(const QString &id)
{
    const auto it = kShortcuts().constFind(id);
    if (it == kShortcuts().constEnd())
        throw std::invalid_argument("unknown shortcut: " + id.toStdString());
    return it->keys;
}

QList<ShortcutSpec> shortcutsIn(const QString &scope)
{
    QList<ShortcutSpec> rows;
    // The scope is compared exactly, upper and lower case included, so "poscart" finds no rows.
    for (const ShortcutSpec &row : shortcutTable()) {
        if (row.scope == scope)
            rows.append(row);
    }
    return rows;
}

} // namespace tillora
