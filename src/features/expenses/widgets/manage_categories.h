#pragma once

#include "domain/expense.h"
#include "platform/completer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class ExpensesProvider;

// The twelve colour keys of expense categories, in the swatch's order.
const QStringList &categoryColorKeys();

// Who may add, edit, archive and restore categories: an owner or an admin.
bool canManageCategories();

// The category edit dialog's state: a new category (no `initial`) or a renamed / recoloured one.
// The view (CategoryEditDialog.qml) only binds.
class CategoryEditState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showCategoryEditDialog.")
    Q_PROPERTY(bool isEditing READ isEditing CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QStringList colorKeys READ colorKeys CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    static constexpr int kMaxName = 100;

    CategoryEditState(ExpensesProvider *provider, std::optional<ExpenseCategory> initial, QObject *parent = nullptr);
    ~CategoryEditState() override;

    bool isEditing() const { return m_initial.has_value(); }
    QString name() const { return m_name; }
    // At most 100 characters are kept.
    void setName(const QString &text);
    QString color() const { return m_color; }
    void setColor(const QString &key);
    QStringList colorKeys() const { return categoryColorKeys(); }
    bool busy() const { return m_busy; }
    bool canSave() const { return !m_busy && !m_name.trimmed().isEmpty(); }

    Q_INVOKABLE void submit();
    // A tap outside or Escape: closes without a result.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void viewGone();

    // The created category (adding); none otherwise.
    Completer<std::optional<ExpenseCategory>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    void finished();

private:
    QCoro::Task<void> runSave();
    void finish(std::optional<ExpenseCategory> created);
    void notify();

    QPointer<ExpensesProvider> m_provider;
    std::optional<ExpenseCategory> m_initial;
    QString m_name;
    QString m_color = QStringLiteral("slate");
    bool m_busy = false;
    bool m_gone = false;
    Completer<std::optional<ExpenseCategory>> m_result;
};

QCoro::Task<std::optional<ExpenseCategory>> showCategoryEditDialog(QObject *context, ExpensesProvider *provider,
                                                                   std::optional<ExpenseCategory> initial);

// The manage-categories dialog's state: every category (archived ones too), loaded on open and
// after each change; only the newest load counts. Row actions are for owners and admins, checked
// again here before the provider is called.
class ManageCategoriesState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showManageCategoriesDialog.")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool showArchived READ showArchived WRITE setShowArchived NOTIFY changed)
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
    Q_PROPERTY(QVariantList activeRows READ activeRows NOTIFY changed)
    Q_PROPERTY(QVariantList archivedRows READ archivedRows NOTIFY changed)
    Q_PROPERTY(QString activeLabel READ activeLabel NOTIFY changed)
    Q_PROPERTY(QString archivedLabel READ archivedLabel NOTIFY changed)

public:
    using EditDialog = std::function<QCoro::Task<std::optional<ExpenseCategory>>(
        QObject *context, ExpensesProvider *provider, std::optional<ExpenseCategory> initial)>;

    explicit ManageCategoriesState(ExpensesProvider *provider, QObject *parent = nullptr);
    ~ManageCategoriesState() override;

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    bool showArchived() const { return m_showArchived; }
    void setShowArchived(bool on);
    bool canManage() const { return canManageCategories(); }
    const QList<ExpenseCategory> &categories() const { return m_categories; }
    QVariantList activeRows() const;
    QVariantList archivedRows() const;
    QString activeLabel() const;
    QString archivedLabel() const;
    void setEditDialog(EditDialog dialog) { m_editDialog = std::move(dialog); }
    void setView(QObject *view) { m_view = view; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void add();
    Q_INVOKABLE void edit(const QString &id);
    Q_INVOKABLE void archive(const QString &id);
    Q_INVOKABLE void restore(const QString &id);
    Q_INVOKABLE void viewGone();

signals:
    void changed();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runEdit(std::optional<ExpenseCategory> initial);
    QCoro::Task<void> runArchive(ExpenseCategory category, bool restore);
    std::optional<ExpenseCategory> find(const QString &id) const;
    QVariantList rowsOf(bool archived) const;
    void notify();

    QPointer<ExpensesProvider> m_provider;
    QPointer<QObject> m_view;
    EditDialog m_editDialog;
    QList<ExpenseCategory> m_categories;
    bool m_loading = true;
    bool m_busy = false;
    bool m_showArchived = false;
    int m_generation = 0;
    bool m_gone = false;
};

QCoro::Task<void> showManageCategoriesDialog(QObject *context, ExpensesProvider *provider);

} // namespace tillora
