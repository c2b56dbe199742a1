#pragma once

#include "core/keyboard/page_actions.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The keyboard highlight of a list screen: Down and Up move it over the rows shown, Enter opens
// the highlighted row. The host tells it how many rows it shows (`rowCount`), opens a row on
// `openRow`, merges `rowActions` into its PageActionBinding and calls resetActiveRow() whenever
// its list changes.
//   RowCursor { id: cursor; rowCount: list.count; onOpenRow: index => open(list.at(index)) }
//   PageActionBinding { actions: Object.assign({ newItem: ... }, cursor.rowActions) }
class RowCursor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount NOTIFY rowCountChanged)
    // -1 while no row is active.
    Q_PROPERTY(int activeRow READ activeRow NOTIFY activeRowChanged)
    Q_PROPERTY(bool hasActiveRow READ hasActiveRow NOTIFY activeRowChanged)
    // { rowDown, rowUp, rowOpen }, rowOpen null while no row is active.
    Q_PROPERTY(QJSValue rowActions READ rowActions NOTIFY activeRowChanged)

public:
    explicit RowCursor(QObject *parent = nullptr);

    int rowCount() const { return m_rowCount; }
    // A shorter list keeps the cursor (only a list change resets it); opening checks the count.
    void setRowCount(int count);
    int activeRow() const { return m_activeRow; }
    bool hasActiveRow() const { return m_activeRow >= 0; }

    // The same actions for C++ hosts; rowOpen has no callback while no row is active.
    PageActionBinding::ActionMap rowActionMap();
    QJSValue rowActions();

    // +1 or -1: onto the first row when none is active, else along the rows without wrapping.
    // An empty list clears the cursor.
    Q_INVOKABLE void step(int delta);
    // Opens the active row when it is still one of the rows shown.
    Q_INVOKABLE void open();
    Q_INVOKABLE void resetActiveRow();

signals:
    void rowCountChanged();
    void activeRowChanged();
    void openRow(int index);

private:
    void setActiveRow(int row);

    int m_rowCount = 0;
    int m_activeRow = -1;
    QJSValue m_actionsFactory;
};

} // namespace tillora
