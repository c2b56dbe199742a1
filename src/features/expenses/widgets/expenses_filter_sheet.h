#pragma once

#include "domain/expense.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

class ExpensesProvider;

// A stored range text ("YYYY-MM-DD") as a day; none for an empty or unreadable text.
std::optional<QDate> expenseRangeDay(const QString &text);
// The custom range as its field shows it: both days in "d MMM y" ("bn": Bengali, else
// English) joined by " – ", or tr("sales.date") unless both texts are days.
QString expenseRangeText(const QString &from, const QString &to, const QString &language);

// The category chips of the expense filters: "all" first (no colour), then every category that
// is not archived, in list order. Each is { id, label (as shown, in capitals), color (the dot's
// base colour; empty for "all"), selected }.
QVariantList expenseCategoryChips(const QList<ExpenseCategory> &categories, const QString &categoryFilter);

// What the expense filter controls (the filter button and its sheet, the custom range field)
// read from the screen's ExpensesProvider, and their calls back into it. It keeps no filter of
// its own: every value is the provider's, read again on each notification.
class ExpensesFilterState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::ExpensesProvider *provider READ provider WRITE setProvider NOTIFY changed)
    // A category is chosen: the filter button's dot (the range and the search never set it).
    Q_PROPERTY(bool categoryActive READ categoryActive NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    // Dark text: the start text is a day (even when the end is not).
    Q_PROPERTY(bool rangeActive READ rangeActive NOTIFY changed)
    // The picker's starting range: both days while both texts are days, else null.
    Q_PROPERTY(QVariant rangeStart READ rangeStart NOTIFY changed)
    Q_PROPERTY(QVariant rangeEnd READ rangeEnd NOTIFY changed)

public:
    explicit ExpensesFilterState(QObject *parent = nullptr);
    ~ExpensesFilterState() override;

    ExpensesProvider *provider() const { return m_provider; }
    void setProvider(ExpensesProvider *provider);
    bool categoryActive() const;
    QVariantList chips() const;
    QString rangeText() const;
    bool rangeActive() const;
    QVariant rangeStart() const;
    QVariant rangeEnd() const;

    Q_INVOKABLE void chooseCategory(const QString &id);
    // The range field's confirmed days (a cancelled picker gives null and changes nothing).
    Q_INVOKABLE void pickRange(const QVariant &start, const QVariant &end);
    // The "custom" preset's confirmed days: the preset becomes "custom" with them.
    Q_INVOKABLE void applyRange(const QVariant &start, const QVariant &end);
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    QPointer<ExpensesProvider> m_provider;
    QMetaObject::Connection m_listening;
};

} // namespace tillora
