/*
 * Runs two dialogs over one provider: a list of active and archived categories, and the editor
 * that creates or changes one. The list holds a copy of the categories and never edits it in
 * place; after an edit, archive or restore it loads the whole list again. Slow work runs in
 * detached coroutines that hold their state through a QPointer and check m_gone after the await,
 * since a dialog can close first. The editor answers through a Completer that is completed once,
 * and the list dialog's coroutine ends when its view is destroyed.
 */
#include "manage_categories.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/category_styles.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/widgets/app_toast.h"
#include "features/expenses/providers/expenses_provider.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QVariantMap>

namespace tillora {

const QStringList &categoryColorKeys()
{
    static const QStringList keys{QStringLiteral("slate"),   QStringLiteral("amber"),   QStringLiteral("sky"),
                                  QStringLiteral("violet"),  QStringLiteral("emerald"), QStringLiteral("orange"),
                                  QStringLiteral("rose"),    QStringLiteral("indigo"),  QStringLiteral("lime"),
                                  QStringLiteral("fuchsia"), QStringLiteral("teal"),    QStringLiteral("cyan")};
    return keys;
}

// Asked anew by add, edit, archive and restore, not stored when the dialog opens.
bool canManageCategories()
{
    return signedInAsOwnerOrAdmin();
}

// ---- the edit dialog

CategoryEditState::CategoryEditState(ExpensesProvider *provider, std::optional<ExpenseCategory> initial, QObject *parent)
    : QObject(parent), m_provider(provider), m_initial(std::move(initial))
{
    if (m_initial) {
        m_name = m_initial->name.left(kMaxName);
        // A stored key outside the table is kept as it is unless another is tapped.
        m_color = m_initial->color;
    }
}

CategoryEditState::~CategoryEditState()
{
    // QPointers to this object clear only in the QObject destructor, which runs after this one;
    // the flag covers the time between.
    m_gone = true;
}

void CategoryEditState::setName(const QString &text)
{
    const QString kept = text.left(kMaxName);
    if (kept == m_name) {
        // Text past the limit is cut to what is already held, so m_name does not change, yet the
        // field shows the longer text and must be told.
        if (kept != text)
            emit changed(); // the field hands back the kept text
        return;
    }
    m_name = kept;
    notify();
}

void CategoryEditState::setColor(const QString &key)
{
    if (key == m_color || m_busy)
        return;
    m_color = key;
    notify();
}

void CategoryEditState::submit()
{
    if (m_busy || m_gone || isFinished())
        return;
    // A name of spaces only counts as empty, as runSave sends the trimmed name.
    if (m_name.trimmed().isEmpty()) {
        AppToast::instance().error(tr("expenses.nameRequired"));
        return;
    }
    if (!m_provider)
        return;
    runDetached(runSave(), QStringLiteral("CategoryEditState.submit"));
}

QCoro::Task<void> CategoryEditState::runSave()
{
    // Name and colour are copied before the await, so typing during the save does not alter the
    // request, and both pointers are weak because either object may go away meanwhile.
    QPointer<CategoryEditState> self(this);
    QPointer<ExpensesProvider> provider = m_provider;
    m_busy = true;
    notify();
    const QString name = m_name.trimmed();
    const QString color = m_color;
    std::optional<ExpenseCategory> created;
    bool done = false;
    if (m_initial) {
        const QString id = m_initial->id;
        QCoro::Task<bool> call = provider->updateCategory(id, name, color);
        done = co_await std::move(call);
    } else {
        QCoro::Task<std::optional<ExpenseCategory>> call = provider->createCategory(name, color);
        created = co_await std::move(call);
        done = created.has_value();
    }
    // dismiss does not wait for a running save, so the answer may already be given; the request is
    // not recalled, but its outcome shows no toast.
    if (!self || self->m_gone || self->isFinished())
        co_return;
    m_busy = false;
    notify();
    if (!done) {
        // The provider's own message comes first; the general text covers a missing one and a
        // provider that has gone.
        const std::optional<QString> reason = provider ? provider->lastError() : std::nullopt;
        AppToast::instance().error(reason.value_or(tr("expenses.error")));
        co_return;
    }
    AppToast::instance().success(m_initial ? tr("common.saved") : tr("expenses.categoryCreated"));
    // After an update this is nullopt, the same answer as a cancel; only a create hands back a
    // category.
    finish(created);
}

void CategoryEditState::dismiss()
{
    finish(std::nullopt);
}

void CategoryEditState::viewGone()
{
    m_gone = true;
    // A view destroyed without an answer must still complete the result, or showCategoryEditDialog
    // would wait for ever.
    if (!isFinished())
        m_result.complete(std::nullopt);
}

void CategoryEditState::finish(std::optional<ExpenseCategory> created)
{
    if (isFinished())
        return;
    // Completed before the signal: if finished() leads to the view being destroyed, viewGone finds
    // the answer given and leaves it alone.
    m_result.complete(created);
    emit finished();
}

void CategoryEditState::notify()
{
    if (!m_gone)
        emit changed();
}

QCoro::Task<std::optional<ExpenseCategory>> showCategoryEditDialog(QObject *context, ExpensesProvider *provider,
                                                                   std::optional<ExpenseCategory> initial)
{
    auto *state = new CategoryEditState(provider, std::move(initial));
    QObject *view = openDialogView(context, QStringLiteral("features/expenses/widgets/CategoryEditDialog.qml"), state,
                                   QStringLiteral("showCategoryEditDialog"));
    if (!view)
        co_return std::nullopt;
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const Completer<std::optional<ExpenseCategory>> answer = state->result();
    const std::optional<ExpenseCategory> created = co_await answer;
    co_return created;
}

// ---- the manage dialog

ManageCategoriesState::ManageCategoriesState(ExpensesProvider *provider, QObject *parent)
    : QObject(parent), m_provider(provider),
      m_editDialog([](QObject *context, ExpensesProvider *p, std::optional<ExpenseCategory> initial) {
          return showCategoryEditDialog(context, p, std::move(initial));
      })
{
}

ManageCategoriesState::~ManageCategoriesState()
{
    m_gone = true;
}

void ManageCategoriesState::setShowArchived(bool on)
{
    if (on == m_showArchived)
        return;
    m_showArchived = on;
    notify();
}

QVariantList ManageCategoriesState::rowsOf(bool archived) const
{
    const QString language = interfaceLanguage();
    QVariantList rows;
    for (const ExpenseCategory &c : m_categories) {
        if (c.isArchived != archived)
            continue;
        // A missing count is read as 0, and 0 gives an empty text; 3 becomes the counted text in
        // capitals, with the number formatted for the interface language.
        const qint64 count = c.expenseCount.value_or(0);
        rows.append(QVariantMap{
            {QStringLiteral("id"), c.id},
            {QStringLiteral("name"), categoryDisplayName(c.name, c.slug)},
            {QStringLiteral("color"), c.color},
            {QStringLiteral("isDefault"), c.isDefault},
            {QStringLiteral("isArchived"), c.isArchived},
            {QStringLiteral("count"),
             count > 0 ? trCount(QStringLiteral("expenses.entryCount"), double(count),
                                 {{QStringLiteral("count"), formatNumber(double(count), language)}})
                             .toUpper()
                       : QString()}});
    }
    return rows;
}

QVariantList ManageCategoriesState::activeRows() const
{
    return rowsOf(false);
}

QVariantList ManageCategoriesState::archivedRows() const
{
    return rowsOf(true);
}

QString ManageCategoriesState::activeLabel() const
{
    // The number comes from the same rows the view shows, so the two agree.
    return trParams(QStringLiteral("expenses.activeCategoriesCount"),
                    {{QStringLiteral("count"), QString::number(activeRows().size())}});
}

QString ManageCategoriesState::archivedLabel() const
{
    return trParams(QStringLiteral("expenses.archivedCategoriesCount"),
                    {{QStringLiteral("count"), QString::number(archivedRows().size())}});
}

std::optional<ExpenseCategory> ManageCategoriesState::find(const QString &id) const
{
    // Returns a copy, so the caller's category outlives a load that replaces m_categories.
    for (const ExpenseCategory &c : m_categories)
        if (c.id == id)
            return c;
    return std::nullopt;
}

void ManageCategoriesState::load()
{
    if (m_gone || !m_provider)
        return;
    runDetached(runLoad(), QStringLiteral("ManageCategoriesState.load"));
}

QCoro::Task<void> ManageCategoriesState::runLoad()
{
    QPointer<ManageCategoriesState> self(this);
    // Loads can overlap: if load 1 answers after load 2 has started, 1 no longer equals
    // m_generation and its answer is dropped, with m_loading left to load 2.
    const int generation = ++m_generation;
    std::optional<QList<ExpenseCategory>> answer;
    try {
        QCoro::Task<QList<ExpenseCategory>> call = m_provider->fetchAllCategories();
        answer = co_await std::move(call);
    } catch (...) {
        // Caught here so that the lines below still run: after a failure the former list stays and
        // m_loading is cleared.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ManageCategoriesState.load"));
    }
    // Only the newest load stores its answer; an older one changes nothing.
    if (!self || self->m_gone || self->m_generation != generation)
        co_return;
    if (answer)
        m_categories = std::move(*answer);
    m_loading = false;
    notify();
}

void ManageCategoriesState::add()
{
    if (m_gone || !canManageCategories())
        return;
    runDetached(runEdit(std::nullopt), QStringLiteral("ManageCategoriesState.add"));
}

void ManageCategoriesState::edit(const QString &id)
{
    if (m_gone || !canManageCategories())
        return;
    // The id is looked up in the held list; an unknown or archived one opens nothing.
    if (const std::optional<ExpenseCategory> c = find(id); c && !c->isArchived)
        runDetached(runEdit(*c), QStringLiteral("ManageCategoriesState.edit"));
}

QCoro::Task<void> ManageCategoriesState::runEdit(std::optional<ExpenseCategory> initial)
{
    QPointer<ManageCategoriesState> self(this);
    QCoro::Task<std::optional<ExpenseCategory>> dialog =
        m_editDialog(m_view ? m_view.data() : this, m_provider.data(), std::move(initial));
    // The dialog's answer is ignored, because an update and a cancel both give nullopt; the list
    // is loaded again in either case.
    co_await std::move(dialog);
    if (self && !self->m_gone)
        self->load();
}

void ManageCategoriesState::archive(const QString &id)
{
    if (m_gone || m_busy || !canManageCategories())
        return;
    if (const std::optional<ExpenseCategory> c = find(id); c && !c->isArchived)
        runDetached(runArchive(*c, false), QStringLiteral("ManageCategoriesState.archive"));
}

void ManageCategoriesState::restore(const QString &id)
{
    if (m_gone || m_busy || !canManageCategories())
        return;
    if (const std::optional<ExpenseCategory> c = find(id); c && c->isArchived)
        runDetached(runArchive(*c, true), QStringLiteral("ManageCategoriesState.restore"));
}

// Takes the category by value, since the caller's copy is gone while the request is still running.
QCoro::Task<void> ManageCategoriesState::runArchive(ExpenseCategory category, bool restoring)
{
    QPointer<ManageCategoriesState> self(this);
    QPointer<ExpensesProvider> provider = m_provider;
    if (!provider)
        co_return;
    // A notice only: it asks nothing and the archive request follows at once.
    if (!restoring && category.expenseCount.value_or(0) > 0)
        AppToast::instance().success(tr("expenses.archiveWarning"));
    m_busy = true;
    notify();
    bool done = false;
    if (restoring) {
        QCoro::Task<bool> call = provider->restoreCategory(category.id);
        done = co_await std::move(call);
    } else {
        QCoro::Task<bool> call = provider->archiveCategory(category.id);
        done = co_await std::move(call);
    }
    if (!self || self->m_gone)
        co_return;
    m_busy = false;
    notify();
    if (done)
        AppToast::instance().success(restoring ? tr("expenses.restoredSuccess") : tr("expenses.archivedSuccess"));
    else
        AppToast::instance().error((provider ? provider->lastError() : std::nullopt).value_or(tr("expenses.error")));
    // Loads after a failure too, so the rows again show what the provider holds.
    load();
}

void ManageCategoriesState::viewGone()
{
    m_gone = true;
}

void ManageCategoriesState::notify()
{
    if (!m_gone)
        emit changed();
}

QCoro::Task<void> showManageCategoriesDialog(QObject *context, ExpensesProvider *provider)
{
    auto *state = new ManageCategoriesState(provider);
    QObject *view = openDialogView(context, QStringLiteral("features/expenses/widgets/ManageCategoriesDialog.qml"),
                                   state, QStringLiteral("showManageCategoriesDialog"));
    if (!view)
        co_return;
    state->setView(view);
    QPointer<QObject> guard(view);
    state->load();
    // Completes when the dialog has gone.
    Completer<bool> closed;
    // viewGone comes first, so a load or archive still waiting sees m_gone when it resumes. The
    // lambda's copy of closed shares its completion with the one awaited below.
    QObject::connect(view, &QObject::destroyed, [state, closed]() mutable {
        state->viewGone();
        closed.complete(true);
    });
    co_await closed;
}

} // namespace tillora
