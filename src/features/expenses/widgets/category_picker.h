#pragma once

#include "core/widgets/text_choice_state.h"
#include "domain/expense.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

// The picker's list: the active categories in list order whose display name or raw name, lower-
// cased, contains the trimmed, lower-cased search.
QList<ExpenseCategory> filterCategories(const QList<ExpenseCategory> &categories, const QString &search);

// The category picker dialog's state: the list given at opening (later changes are not
// followed), the search and the chosen id. Answers a category id, "__add__", "__manage__" or
// none.
class CategoryPickerState : public TextChoiceState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showCategoryPickerDialog.")
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    static inline const QString kAdd = QStringLiteral("__add__");
    static inline const QString kManage = QStringLiteral("__manage__");

    CategoryPickerState(QList<ExpenseCategory> categories, QString selectedId, QObject *parent = nullptr);

    QString search() const { return m_search; }
    void setSearch(const QString &text);
    // { id, name, color, isDefault, selected }
    QVariantList rows() const;

    Q_INVOKABLE void choose(const QString &choice) { answer(choice); }

signals:
    void changed();

private:
    QList<ExpenseCategory> m_categories;
    QString m_selectedId;
    QString m_search;
};

QCoro::Task<std::optional<QString>> showCategoryPickerDialog(QObject *context, QList<ExpenseCategory> categories,
                                                             QString selectedId);

} // namespace tillora
