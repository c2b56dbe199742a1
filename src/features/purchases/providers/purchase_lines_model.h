#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class PurchaseFormItem;

// The lines of the new-purchase form as the form's views list them. The form changes its line
// list only through this model, which tells the views row by row: a line added at the top
// creates one card, and a keystroke in a line reports that one row, so the other cards (and the
// field being typed in) stay as they are.
class PurchaseLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The new-purchase form owns its lines.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { LineRole = Qt::UserRole + 1, KeyRole };

    explicit PurchaseLinesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<PurchaseFormItem *> &lines() const { return m_lines; }
    int count() const { return static_cast<int>(m_lines.size()); }

    void insert(int row, PurchaseFormItem *line);
    void append(PurchaseFormItem *line) { insert(count(), line); }
    // The line taken out of the list (the caller releases it); null for a row out of range.
    PurchaseFormItem *take(int row);
    // Empties the list; the lines are the caller's to release.
    QList<PurchaseFormItem *> takeAll();

signals:
    void countChanged();

private:
    void lineChanged();

    QList<PurchaseFormItem *> m_lines;
};

} // namespace tillora
