/*
 * Moves a highlight over a list's rows and offers the moves as keyboard actions, as a C++ map or a
 * JavaScript object. Both forms lead back to step() and open(), and row changes go through
 * setActiveRow(), which signals real changes only. The row count can shrink under the highlight,
 * so step() and open() check against it when used.
 */
#include "row_cursor.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>

namespace tillora {

RowCursor::RowCursor(QObject *parent)
    : QObject(parent)
{
}

void RowCursor::setRowCount(int count)
{
    count = std::max(0, count);
    if (count == m_rowCount)
        return;
    m_rowCount = count;
    emit rowCountChanged();
}

void RowCursor::setActiveRow(int row)
{
    if (row == m_activeRow)
        return;
    m_activeRow = row;
    emit activeRowChanged();
}

void RowCursor::step(int delta)
{
    if (m_rowCount <= 0) {
        resetActiveRow();
        return;
    }
    // With 3 rows, no active row goes to 0 for either direction, and row 2 plus 1 is clamped back
    // to 2 without a signal. A row 5 left from a longer list moves to 2 on a step up.
    const int next = hasActiveRow() ? std::clamp(m_activeRow + delta, 0, m_rowCount - 1) : 0;
    setActiveRow(next);
}

void RowCursor::open()
{
    if (hasActiveRow() && m_activeRow < m_rowCount)
        emit openRow(m_activeRow);
}

void RowCursor::resetActiveRow()
{
    setActiveRow(-1);
}

PageActionBinding::ActionMap RowCursor::rowActionMap()
{
    PageActionBinding::ActionMap map;
    map.emplace_back(PageActionKind::rowDown, [this] { step(1); });
    map.emplace_back(PageActionKind::rowUp, [this] { step(-1); });
    // Decided when the map is built: a host has to ask for a new map once a row becomes active or
    // the cursor is reset.
    map.emplace_back(PageActionKind::rowOpen,
                     hasActiveRow() ? PageActionBinding::Callback([this] { open(); }) : PageActionBinding::Callback());
    return map;
}

QJSValue RowCursor::rowActions()
{
    // An object not tied to a JavaScript engine has none, and the property then reads as
    // undefined.
    QJSEngine *engine = qjsEngine(this);
    if (!engine)
        return QJSValue(QJSValue::UndefinedValue);
    // The factory is evaluated once and kept; later reads just call it.
    if (!m_actionsFactory.isCallable()) {
        m_actionsFactory = engine->evaluate(QStringLiteral(
            "(function (cursor, open) { return { rowDown: function () { cursor.step(1) },"
            " rowUp: function () { cursor.step(-1) }, rowOpen: open ? function () { cursor.open() } : null } })"));
    }
    // Returns a new object on each read, with rowOpen fixed by the state at that moment;
    // activeRowChanged makes bindings read it again.
    return m_actionsFactory.call({engine->newQObject(this), QJSValue(hasActiveRow())});
}

} // namespace tillora
