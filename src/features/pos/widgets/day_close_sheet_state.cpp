/*
 * Runs one day-close sheet from its opening to its end. The constructor fixes the shop day and
 * starts load, which fills m_state; the figures shown are then worked out on each read from
 * m_state and the two field texts, so one changed signal refreshes them together. runSave sends
 * the close and ends the sheet through close, which completes m_result, the value
 * showDayCloseSheet waits for. Both coroutines can resume after the sheet is gone or finished, so
 * they check for that before touching members.
 */
#include "day_close_sheet_state.h"

#include "core/network/error_text.h"
#include "platform/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/utils/day_summary.h"
#include "core/utils/focus_utils.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/shop_time.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "platform/dialog_host.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace tillora {

namespace {

// QT_TR_NOOP only marks the keys for translation; the text is looked up by trParams at the time of
// use, in the language of that moment.
const char *const kSaveFailedKey = QT_TR_NOOP("dayClose.saveFailed");
const char *const kSavedKey = QT_TR_NOOP("dayClose.saved");

// What both fields take: digits and at most one point, no sign.
bool isAmountText(const QString &text)
{
    // An empty text and a lone point also match, as both occur while typing. Whether a text is a
    // number is left to parseDecimal.
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d*$"));
    return pattern.match(text).hasMatch();
}

// 500.0 -> "500", 500.5 -> "500.5".
QString trimZeros(double value)
{
    // The limit keeps the cast to qint64 in range. Larger whole values fall through to the general
    // format.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written "0.3".
    return QString::number(value, 'g', 15);
}

// The amount comes without regard to direction; inflow alone picks the sign in the text, so an
// expense of 50 is passed as 50 and shown with a minus.
QVariantMap ledgerRow(const char *key, double amount, bool inflow, const QString &text)
{
    return {{QStringLiteral("labelKey"), QString::fromLatin1(key)},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("inflow"), inflow},
            {QStringLiteral("zero"), amount == 0},
            // "+" or the minus sign U+2212, a blank, the amount.
            {QStringLiteral("text"), (inflow ? QStringLiteral("+ ") : QStringLiteral("\u2212 ")) + text}};
}

} // namespace

DayCloseSheetState::DayCloseSheetState(std::unique_ptr<DayCloseApiService> api, AuthProvider *auth, QString language,
                                       Hooks hooks, QObject *parent)
    : QObject(parent), m_api(std::move(api)), m_language(figuresLanguageOf(language)), m_hooks(std::move(hooks))
{
    // Missing hooks get their defaults here, so the rest of the class can call them unchecked;
    // calling an empty std::function would throw.
    if (!m_hooks.successToast)
        m_hooks.successToast = [](const QString &text) { AppToast::instance().success(text); };
    if (!m_hooks.errorToast)
        m_hooks.errorToast = [](const QString &text) { AppToast::instance().error(text); };
    if (!m_hooks.isTextInputFocused)
        m_hooks.isTextInputFocused = [] { return tillora::isTextInputFocused(); };
    // Date and range come from the same zone and are not worked out again, so a sheet left open
    // past midnight still closes the day it was opened on.
    const QString zone = signedInShopZone(auth);
    m_businessDate = shopDateKey(localNow(zone));
    m_range = todayRange(zone);
    // The handler captures this, so the registration must not outlive the object; close and the
    // destructor both remove it.
    if (m_hooks.registerKeys)
        m_keys = AppKeyFilter::instance().add([this](const QKeyEvent &event) { return handleKey(event); },
                                              KeyClaimantTier::Modal);
    // The returned task is dropped on purpose: a QCoro task starts at once and carries on without
    // being awaited.
    load();
}

DayCloseSheetState::~DayCloseSheetState()
{
    m_keys.remove();
    // Lets a waiting caller resume even when the sheet is destroyed without close having run.
    m_result.complete(true);
}

QString DayCloseSheetState::money(double amount) const
{
    return formatTotal(amount, m_language);
}

QString DayCloseSheetState::currency() const
{
    return currencySymbol();
}

QCoro::Task<void> DayCloseSheetState::load()
{
    QPointer<DayCloseSheetState> self(this);
    try {
        QCoro::Task<DayCloseState> call = m_api->getDayClose(m_businessDate, m_range.first, m_range.second);
        DayCloseState state = co_await std::move(call);
        if (!self || self->m_finished)
            co_return;
        self->m_state = std::move(state);
    } catch (const std::exception &error) {
        // Reported before the guard, so a failure is recorded even if the sheet has gone in the
        // meantime.
        ErrorReporter::report(error, QStringLiteral("DayCloseSheet.load"));
        if (!self || self->m_finished)
            co_return;
        self->m_loadError = writeErrorMessage(error, trParams(kSaveFailedKey));
    }
    // Success and failure both arrive here, so loading ends either way. The rows have their own
    // signal and would not refresh on changed alone.
    self->m_loading = false;
    emit self->rowsChanged();
    emit self->changed();
}

QVariantList DayCloseSheetState::rows() const
{
    // Until the figures arrive, or if loading failed, a default breakdown is used, so the list
    // still has its rows.
    const CashBreakdown b = m_state ? m_state->breakdown : CashBreakdown();
    QVariantList list{ledgerRow("dayClose.cashSales", b.cashSales, true, money(b.cashSales))};
    // Shown only when there is such cash: the list has four rows without it and five with it.
    if (b.cashOnCredit > 0)
        list.append(ledgerRow("dayClose.cashOnCredit", b.cashOnCredit, true, money(b.cashOnCredit)));
    list.append(ledgerRow("dayClose.cashCollections", b.cashCollections, true, money(b.cashCollections)));
    list.append(ledgerRow("dayClose.cashExpenses", b.cashExpenses, false, money(b.cashExpenses)));
    list.append(ledgerRow("dayClose.cashPurchases", b.cashPurchases, false, money(b.cashPurchases)));
    return list;
}

double DayCloseSheetState::openingFloat() const
{
    // An empty field counts 0; the suggestion is only its hint.
    return parseDecimal(m_floatText).value_or(0);
}

std::optional<double> DayCloseSheetState::counted() const
{
    return parseDecimal(m_countedText);
}

double DayCloseSheetState::expected() const
{
    if (!m_state)
        return 0;
    const CashBreakdown &b = m_state->breakdown;
    // The typed float is part of the sum, so editing that field also moves the expected cash and
    // the verdict.
    return expectedCash(
        CashParts{openingFloat(), b.cashSales, b.cashOnCredit, b.cashCollections, b.cashExpenses, b.cashPurchases});
}

double DayCloseSheetState::difference() const
{
    // Counted less expected: 1480 counted against 1500 expected gives -20. A count that does not
    // parse enters as 0.
    return toMoney(counted().value_or(0) - expected());
}

QString DayCloseSheetState::expectedText() const
{
    return money(expected());
}

QString DayCloseSheetState::openingFloatHint() const
{
    if (m_state && m_state->suggestedOpeningFloat > 0)
        return trimZeros(m_state->suggestedOpeningFloat);
    return QStringLiteral("0");
}

QString DayCloseSheetState::verdictKind() const
{
    // Without this an untouched field would be judged as a count of 0.
    if (m_countedText.isEmpty())
        return {};
    switch (differenceKind(difference())) {
    case DifferenceKind::Exact:
        return QStringLiteral("exact");
    case DifferenceKind::Short:
        return QStringLiteral("short");
    case DifferenceKind::Over:
        break;
    }
    return QStringLiteral("over");
}

QString DayCloseSheetState::verdictText() const
{
    const QString kind = verdictKind();
    if (kind.isEmpty())
        return {};
    if (kind == QLatin1String("exact"))
        return trParams("dayClose.exact");
    // The wording carries the direction, so the sign is dropped: a difference of -20 is quoted as
    // 20.
    const TrParams amount{{QStringLiteral("amount"), money(std::abs(difference()))}};
    return kind == QLatin1String("short") ? trParams(QStringLiteral("dayClose.short"), amount)
                                          : trParams(QStringLiteral("dayClose.over"), amount);
}

bool DayCloseSheetState::canSave() const
{
    // Asking for m_state means that nothing can be saved before the day has loaded or after
    // loading failed.
    return counted().has_value() && m_state && !m_state->close && !m_saving && !m_finished;
}

QString DayCloseSheetState::savedExpectedText() const
{
    // isAlreadyClosed must come first here and in the accessors below: it proves that both m_state
    // and its close hold a value before they are dereferenced.
    return isAlreadyClosed() ? money(m_state->close->expectedCash) : QString();
}

QString DayCloseSheetState::savedCountedText() const
{
    return isAlreadyClosed() ? money(m_state->close->countedCash) : QString();
}

QString DayCloseSheetState::savedDifferenceText() const
{
    return isAlreadyClosed() ? money(m_state->close->difference) : QString();
}

bool DayCloseSheetState::isSavedShort() const
{
    return isAlreadyClosed() && differenceKind(m_state->close->difference) == DifferenceKind::Short;
}

QString DayCloseSheetState::savedUserName() const
{
    return isAlreadyClosed() ? m_state->close->userName.value_or(QString()) : QString();
}

QString DayCloseSheetState::editOpeningFloat(const QString &text)
{
    if (m_finished || !isAmountText(text))
        return m_floatText;
    m_floatText = text;
    emit changed();
    return m_floatText;
}

QString DayCloseSheetState::editCounted(const QString &text)
{
    if (m_finished || !isAmountText(text))
        return m_countedText;
    // 9999999 itself is accepted and 10000000 is refused, leaving the earlier text in place.
    if (!text.isEmpty() && parseDecimal(text).value_or(0) > kMaxCount)
        return m_countedText;
    m_countedText = text;
    emit changed();
    return m_countedText;
}

void DayCloseSheetState::save()
{
    if (!canSave())
        return;
    runSave();
}

QCoro::Task<void> DayCloseSheetState::runSave()
{
    // Checked again because runSave is public and can be called without save.
    if (!canSave())
        co_return;
    // Set before the request goes out: canSave turns false, so a second click or Enter cannot send
    // the close twice.
    m_saving = true;
    emit changed();
    QPointer<DayCloseSheetState> self(this);
    // Read before the wait. canSave has just shown that the count parses, so the fallback 0 is not
    // reached.
    const double countedCash = counted().value_or(0);
    try {
        QCoro::Task<DayCloseRecord> call =
            m_api->createDayClose(m_businessDate, m_range.first, m_range.second, openingFloat(), countedCash);
        co_await std::move(call);
        if (!self || self->m_finished)
            co_return;
        self->m_hooks.successToast(trParams(kSavedKey));
        self->close();
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("DayCloseSheet.save"));
        if (!self || self->m_finished)
            co_return;
        // Clearing the flag allows another try; the typed texts are untouched. After a success it
        // stays set, as the sheet closes.
        self->m_saving = false;
        emit self->changed();
        self->m_hooks.errorToast(writeErrorMessage(error, trParams(kSaveFailedKey)));
    }
}

void DayCloseSheetState::close()
{
    if (m_finished)
        return;
    // Set before the signal, so a slot of finished that calls close again returns at once and the
    // signal goes out once.
    m_finished = true;
    m_keys.remove();
    emit finished();
    m_result.complete(true);
}

bool DayCloseSheetState::handleKey(const QKeyEvent &event)
{
    // A held key repeats its press: only the first one counts (a held Enter would send the
    // close again after every refusal).
    if (m_finished || event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    // While a field holds the focus the keys are the field's (Enter in the count does not save).
    if (m_hooks.isTextInputFocused())
        return false;
    switch (event.key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key counts as handled even when save refuses, for example while the day is still
        // loading.
        save();
        return true;
    default:
        return false;
    }
}

QCoro::Task<void> showDayCloseSheet(QObject *context)
{
    const QString language = Translations::currentLocale();
    // The empty hooks select the real toasts and focus check, and leave registerKeys at true.
    auto *state = new DayCloseSheetState(std::make_unique<DayCloseApiService>(), AuthProvider::shared(), language, {});
    // Taken before the view opens, so the wait below does not have to read state, which may be
    // gone once the sheet has closed.
    const Completer<bool> closed = state->result();
    if (!openDialogView(context, QStringLiteral("features/pos/widgets/DayCloseSheet.qml"), state,
                        QStringLiteral("DayCloseSheet")))
        co_return;
    co_await closed;
}

} // namespace tillora
