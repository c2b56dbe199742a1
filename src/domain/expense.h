#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

// The short form of a category embedded in an expense. No key is required.
struct ExpenseCategoryRef {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString color MEMBER color CONSTANT)
    Q_PROPERTY(QVariant slug READ qmlSlug CONSTANT)

public:
    QString name;
    QString color = QStringLiteral("slate"); // a colour key of the expense screens
    std::optional<QString> slug;

    // "id", "isDefault" and "isArchived" are checked, not kept.
    static ExpenseCategoryRef fromJson(const QJsonObject &json);

    bool operator==(const ExpenseCategoryRef &) const = default;

private:
    QVariant qmlSlug() const { return gadgetValue(slug); }
};

// One recorded expense. Its date stays the text the server wrote.
struct Expense {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariant userName READ qmlUserName CONSTANT)
    Q_PROPERTY(QString categoryId MEMBER categoryId CONSTANT)
    Q_PROPERTY(QVariant category READ qmlCategory CONSTANT)
    Q_PROPERTY(double amount MEMBER amount CONSTANT)
    Q_PROPERTY(QString paymentMethod MEMBER paymentMethod CONSTANT)
    Q_PROPERTY(QVariant notes READ qmlNotes CONSTANT)
    Q_PROPERTY(QString expenseDate MEMBER expenseDate CONSTANT)

public:
    QString id;
    std::optional<QString> userName;
    QString categoryId;
    std::optional<ExpenseCategoryRef> category;
    double amount = 0;
    QString paymentMethod = QStringLiteral("CASH"); // tender code
    std::optional<QString> notes;
    QString expenseDate;

    // Only "id" is required; "storeId", "userId" and "createdAt" are checked, not kept.
    static Expense fromJson(const QJsonObject &json);

    bool operator==(const Expense &) const = default;

private:
    QVariant qmlUserName() const { return gadgetValue(userName); }
    QVariant qmlCategory() const { return gadgetValue(category); }
    QVariant qmlNotes() const { return gadgetValue(notes); }
};

// A category of the store's expense category list.
struct ExpenseCategory {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString color MEMBER color CONSTANT)
    Q_PROPERTY(QVariant slug READ qmlSlug CONSTANT)
    Q_PROPERTY(bool isDefault MEMBER isDefault CONSTANT)
    Q_PROPERTY(bool isArchived MEMBER isArchived CONSTANT)
    Q_PROPERTY(QVariant expenseCount READ qmlExpenseCount CONSTANT)

public:
    QString id;
    QString name;
    QString color = QStringLiteral("slate");
    std::optional<QString> slug;
    bool isDefault = false;
    bool isArchived = false;
    std::optional<qint64> expenseCount; // none when the server did not count

    // Only "id" is required; "storeId" and "sortOrder" are checked, not kept.
    static ExpenseCategory fromJson(const QJsonObject &json);

    bool operator==(const ExpenseCategory &) const = default;

private:
    QVariant qmlSlug() const { return gadgetValue(slug); }
    QVariant qmlExpenseCount() const { return gadgetValue(expenseCount); }
};

// The figures above the expense list.
struct ExpenseSummary {
    Q_GADGET
    Q_PROPERTY(double total MEMBER total CONSTANT)
    Q_PROPERTY(qint64 count MEMBER count CONSTANT)

public:
    double total = 0;
    qint64 count = 0;

    static ExpenseSummary fromJson(const QJsonObject &json);

    bool operator==(const ExpenseSummary &) const = default;
};

} // namespace tillora
