/*
 * Runs the quick expense sheet: key presses build an amount as text, a category is chosen, and the
 * pair is saved through a backend. Buttons and hardware keys meet in the same press(), save() and
 * close(). save() starts the coroutine runSave(), which ends the sheet on success and leaves it
 * open on failure. Both ways out pass through finish(), after which further presses and saves are
 * ignored.
 */
#include "quick_expense_state.h"

#include "core/theme/category_styles.h"
#include "core/utils/app_audio.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "features/pos/widgets/numpad_state.h"
#include "platform/detached_task.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariantMap>

namespace tillora {

namespace {

// A function-local static is built on first use, so a factory can be set even during static
// initialisation.
QuickExpenseBackendFactory &backendFactory()
{
    static QuickExpenseBackendFactory factory;
    return factory;
}

// Without the expenses feature: nothing to choose, nothing saved.
class NoExpenseBackend final : public QuickExpenseBackend {
public:
    QList<ExpenseCategory> categories() const override { return {}; }
    QCoro::Task<QuickExpenseSaveResult> createExpense(QString, double, QString, QString fallbackError) override
    {
        // Hands the caller's fallback text back as the error, so runSave() takes its failure
        // branch and shows it.
        co_return QuickExpenseSaveResult{fallbackError, false};
    }
};

} // namespace

void setQuickExpenseBackendFactory(QuickExpenseBackendFactory factory)
{
    backendFactory() = std::move(factory);
}

std::unique_ptr<QuickExpenseBackend> createQuickExpenseBackend()
{
    // The first call fetches the stored factory, the second runs it. An unset factory or one
    // returning null both fall through to NoExpenseBackend, so the result is never null.
    if (backendFactory())
        if (std::unique_ptr<QuickExpenseBackend> backend = backendFactory()())
            return backend;
    return std::make_unique<NoExpenseBackend>();
}

QuickExpenseState::QuickExpenseState(std::unique_ptr<QuickExpenseBackend> backend, QString zone, QString language,
                                     Hooks hooks, bool registerKeys, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_zone(std::move(zone)), m_language(std::move(language)),
      m_hooks(std::move(hooks))
{
    // Empty hooks are filled with the app's own sound and toasts here, which lets runSave() call
    // them without testing.
    if (!m_hooks.playSound)
        m_hooks.playSound = [](const QString &name) { runDetached(AppAudio::play(name), QStringLiteral("sound")); };
    if (!m_hooks.successToast)
        m_hooks.successToast = [](const QString &text) { AppToast::instance().success(text); };
    if (!m_hooks.errorToast)
        m_hooks.errorToast = [](const QString &text) { AppToast::instance().error(text); };
    // The default is settled before changed goes out, so readers find a category already selected
    // when the backend's list arrives after construction.
    connect(m_backend.get(), &QuickExpenseBackend::changed, this, [this] {
        syncDefaultCategory();
        emit changed();
    });
    syncDefaultCategory();
    // The handler captures this, so it must be removed before the object goes; finish() and the
    // destructor both do so.
    if (registerKeys)
        m_keys = AppKeyFilter::instance().add([this](const QKeyEvent &event) { return handleKey(event); },
                                              KeyClaimantTier::Modal);
}

QuickExpenseState::~QuickExpenseState()
{
    // A save still running finds the sheet gone and drops its answer.
    m_keys.remove();
}

QString QuickExpenseState::currency() const
{
    return currencySymbol();
}

double QuickExpenseState::amount() const
{
    return numpad::entryValue(m_amountText);
}

QList<ExpenseCategory> QuickExpenseState::activeCategories() const
{
    QList<ExpenseCategory> active;
    for (const ExpenseCategory &category : m_backend->categories()) {
        if (!category.isArchived)
            active.append(category);
    }
    return active;
}

bool QuickExpenseState::isValid() const
{
    const double value = amount();
    // The upper limit is inclusive: exactly kMaxAmount is still valid.
    return value > 0 && value <= kMaxAmount && m_selected.has_value();
}

QString QuickExpenseState::saveLabel() const
{
    QString label = trParams("expenses.save");
    if (isValid())
        label += QStringLiteral(" · ") + formatMoney(amount(), figuresLanguageOf(m_language));
    return label;
}

void QuickExpenseState::syncDefaultCategory()
{
    // A choice already made stands, so a backend change does not replace the user's pick with the
    // first category.
    if (m_selected)
        return;
    const QList<ExpenseCategory> active = activeCategories();
    if (!active.isEmpty())
        m_selected = active.first().id;
}

void QuickExpenseState::press(const QString &key)
{
    if (isFinished())
        return;
    const QString next = numpad::applyKey(m_amountText, key);
    // Money has two decimals: a third one is refused here, so what is sent is what was typed.
    const qsizetype point = next.indexOf(QLatin1Char('.'));
    // Counts the characters after the point: "12.345" has size 6 and its point at 2, so 6 - 2 - 1
    // = 3 and the key is dropped, leaving "12.34".
    if (point >= 0 && next.size() - point - 1 > 2)
        return;
    if (next == m_amountText)
        return;
    m_amountText = next;
    emit changed();
}

void QuickExpenseState::selectCategory(const QString &id)
{
    // Only an id among the active categories is taken; an unknown or archived one leaves the
    // selection as it was.
    for (const ExpenseCategory &category : activeCategories()) {
        if (category.id == id) {
            m_selected = id;
            emit changed();
            return;
        }
    }
}

void QuickExpenseState::save()
{
    if (!canSave() || isFinished())
        return;
    // Set and announced before the coroutine starts, so the view shows the running save first.
    m_saving = true;
    emit changed();
    runDetached(runSave(), QStringLiteral("QuickExpense.save"));
}

QCoro::Task<void> QuickExpenseState::runSave()
{
    // Becomes null if the sheet is destroyed during the await. Everything the request needs is
    // read from members before that point.
    QPointer<QuickExpenseState> self(this);
    // The shop's wall clock written with "Z", as the expense dates of this shop are.
    const QString date = localNow(m_zone).toIsoString();
    QCoro::Task<QuickExpenseSaveResult> create =
        m_backend->createExpense(*m_selected, amount(), date, trParams("expenses.error"));
    const QuickExpenseSaveResult result = co_await std::move(create);
    // The order matters: self is tested first because isFinished() would otherwise touch a
    // destroyed object. A sheet closed meanwhile gets no sound and no toast.
    if (!self || isFinished())
        co_return;
    if (!result.error) {
        m_hooks.playSound(QStringLiteral("success"));
        m_hooks.successToast(trParams("expenses.success"));
        finish(true);
        co_return;
    }
    // After a failure the amount and category stay, so the user can try again.
    m_saving = false;
    emit changed();
    m_hooks.errorToast(*result.error);
}

void QuickExpenseState::close()
{
    // An empty result marks a sheet closed without a save, where runSave() passes true. A running
    // save is not cancelled here.
    finish(std::nullopt);
}

void QuickExpenseState::finish(std::optional<bool> result)
{
    // Nothing below runs when complete() refuses the result, so the key handler and the finished
    // signal are tied to the result that was taken.
    if (!m_result.complete(result))
        return;
    m_keys.remove();
    emit finished();
}

bool QuickExpenseState::handleKey(const QKeyEvent &event)
{
    if (isFinished())
        return false;
    // The keys get the same methods as callbacks, so their guards, such as the two-decimal limit,
    // hold for typed input too.
    return numpad::dispatchKey(
        event, [this] { save(); }, [this] { close(); }, [this](const QString &key) { press(key); });
}

QVariantList QuickExpenseState::qmlCategories() const
{
    QVariantList list;
    for (const ExpenseCategory &category : activeCategories()) {
        // The view gets the base colour of the resolved style, not the category's stored colour
        // value.
        const CategoryColorStyle style = categoryColorStyle(category.color);
        list.append(QVariantMap{{QStringLiteral("id"), category.id},
                                {QStringLiteral("name"), categoryDisplayName(category.name, category.slug)},
                                {QStringLiteral("color"), style.base}});
    }
    return list;
}

} // namespace tillora
