/*
 * Builds the expense records from JSON. Each fromJson reads its keys through a JsonReader, and
 * Expense hands its nested category object to ExpenseCategoryRef. Keys whose result is not kept
 * are read for the type check: a wrong type throws and rejects the whole record, while a missing
 * key with a fallback passes.
 */
#include "expense.h"

#include "json_reader.h"

namespace tillora {

ExpenseCategoryRef ExpenseCategoryRef::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    ExpenseCategoryRef ref;
    r.str(QStringLiteral("id"), QString());
    ref.name = r.str(QStringLiteral("name"), QString());
    // The fallback covers a missing or null colour only; an empty text is kept as it came.
    ref.color = r.str(QStringLiteral("color"), QStringLiteral("slate"));
    ref.slug = r.strOrNull(QStringLiteral("slug"));
    r.flag(QStringLiteral("isDefault"), false);
    r.flag(QStringLiteral("isArchived"), false);
    return ref;
}

Expense Expense::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    Expense e;
    e.id = r.str(QStringLiteral("id"));
    r.str(QStringLiteral("storeId"), QString());
    r.str(QStringLiteral("userId"), QString());
    e.userName = r.strOrNull(QStringLiteral("userName"));
    e.categoryId = r.str(QStringLiteral("categoryId"), QString());
    // A missing or null category stays empty, but an error inside a present one rejects the whole
    // expense.
    if (const auto category = r.objOrNull(QStringLiteral("category")))
        e.category = ExpenseCategoryRef::fromJson(*category);
    e.amount = r.dbl(QStringLiteral("amount"), 0);
    e.paymentMethod = r.str(QStringLiteral("paymentMethod"), QStringLiteral("CASH"));
    e.notes = r.strOrNull(QStringLiteral("notes"));
    e.expenseDate = r.str(QStringLiteral("expenseDate"), QString());
    r.str(QStringLiteral("createdAt"), QString());
    return e;
}

ExpenseCategory ExpenseCategory::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    ExpenseCategory c;
    c.id = r.str(QStringLiteral("id"));
    r.str(QStringLiteral("storeId"), QString());
    c.name = r.str(QStringLiteral("name"), QString());
    c.color = r.str(QStringLiteral("color"), QStringLiteral("slate"));
    c.slug = r.strOrNull(QStringLiteral("slug"));
    c.isDefault = r.flag(QStringLiteral("isDefault"), false);
    c.isArchived = r.flag(QStringLiteral("isArchived"), false);
    r.integer(QStringLiteral("sortOrder"), 0);
    c.expenseCount = r.integerOrNull(QStringLiteral("expenseCount"));
    return c;
}

ExpenseSummary ExpenseSummary::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    ExpenseSummary s;
    s.total = r.dbl(QStringLiteral("total"), 0);
    // A fraction is cut off toward zero, in a number or in numeric text: "12.9" gives 12.
    s.count = r.integer(QStringLiteral("count"), 0);
    return s;
}

} // namespace tillora
