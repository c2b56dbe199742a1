/*
 * Presents the lines of a purchase form to a view as a flat list and reports when a line is added,
 * removed or edited. The model deletes no line: taking one out cuts its connection and hands the
 * pointer back. Every change of the list sits between the matching begin and end calls, which
 * views need to stay in step.
 */
#include "purchase_lines_model.h"

#include "purchase_new_provider.h"

#include <algorithm>

namespace tillora {

PurchaseLinesModel::PurchaseLinesModel(QObject *parent) : QAbstractListModel(parent) {}

int PurchaseLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PurchaseLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    PurchaseFormItem *line = m_lines.at(index.row());
    switch (role) {
    case LineRole: return QVariant::fromValue(static_cast<QObject *>(line));
    case KeyRole: return line->key();
    default: return {};
    }
}

QHash<int, QByteArray> PurchaseLinesModel::roleNames() const
{
    return {{LineRole, "line"}, {KeyRole, "key"}};
}

void PurchaseLinesModel::insert(int row, PurchaseFormItem *line)
{
    // Clamped before the view is told, as both must use the same position: with 3 lines, row 7
    // becomes 3 and appends.
    row = std::clamp(row, 0, count());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.insert(row, line);
    connect(line, &PurchaseFormItem::changed, this, &PurchaseLinesModel::lineChanged);
    endInsertRows();
    emit countChanged();
}

PurchaseFormItem *PurchaseLinesModel::take(int row)
{
    if (row < 0 || row >= count())
        return nullptr;
    beginRemoveRows(QModelIndex(), row, row);
    PurchaseFormItem *line = m_lines.takeAt(row);
    // Otherwise later edits of the removed line would still call lineChanged().
    line->disconnect(this);
    endRemoveRows();
    emit countChanged();
    return line;
}

QList<PurchaseFormItem *> PurchaseLinesModel::takeAll()
{
    // With nothing to remove, neither a reset nor countChanged is sent.
    if (m_lines.isEmpty())
        return {};
    beginResetModel();
    QList<PurchaseFormItem *> lines;
    lines.swap(m_lines);
    for (PurchaseFormItem *line : lines)
        line->disconnect(this);
    endResetModel();
    emit countChanged();
    return lines;
}

void PurchaseLinesModel::lineChanged()
{
    // The row is looked up at each signal because earlier inserts and removals shift it.
    const auto row = m_lines.indexOf(static_cast<PurchaseFormItem *>(sender()));
    if (row < 0)
        return;
    const QModelIndex at = index(static_cast<int>(row));
    emit dataChanged(at, at);
}

} // namespace tillora
