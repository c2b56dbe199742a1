/*
 * Turns a keypad entry and a note into one QuickSaleResult, or into nothing when the sheet is
 * closed. Buttons and handleKey share press, confirm and close, and the last two meet in finish,
 * which settles the result. The amount is worked out from the entry text on each call, so no
 * second copy can go stale.
 */
#include "quick_sale_state.h"

#include "core/utils/money.h"
#include "features/pos/widgets/numpad_state.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tillora {

QuickSaleState::QuickSaleState(QString language, bool registerKeys, QObject *parent)
    : QObject(parent), m_language(std::move(language))
{
    if (registerKeys)
        m_keys = AppKeyFilter::instance().add([this](const QKeyEvent &event) { return handleKey(event); },
                                              KeyClaimantTier::Modal);
}

QString QuickSaleState::currency() const
{
    return currencySymbol();
}

double QuickSaleState::amount() const
{
    return numpad::entryValue(m_entry);
}

bool QuickSaleState::isValid() const
{
    const double value = amount();
    // 0 is refused, while 9999999 itself is still accepted.
    return value > 0 && value <= kMaxAmount;
}

QString QuickSaleState::confirmLabel() const
{
    QString label = QCoreApplication::translate("QuickSaleState", QT_TR_NOOP("pos.quickSaleAdd"));
    if (isValid())
        label += QStringLiteral(" · ") + formatMoney(amount(), m_language);
    return label;
}

void QuickSaleState::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit changed();
}

void QuickSaleState::setNoteFocused(bool focused)
{
    if (focused == m_noteFocused)
        return;
    m_noteFocused = focused;
    emit changed();
}

void QuickSaleState::press(const QString &key)
{
    if (isFinished())
        return;
    const QString next = numpad::applyKey(m_entry, key);
    // A key that leaves the entry as it was sends no signal.
    if (next == m_entry)
        return;
    m_entry = next;
    emit changed();
}

void QuickSaleState::confirm()
{
    if (!isValid())
        return;
    const QString trimmed = m_note.trimmed();
    // The note goes out trimmed: " gift " becomes "gift", and a note of blanks only counts as
    // none.
    finish(QuickSaleResult{amount(), trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)});
}

void QuickSaleState::close()
{
    finish(std::nullopt);
}

void QuickSaleState::finish(std::optional<QuickSaleResult> result)
{
    // A later confirm or close stops here, so finished is emitted once. The key handler is removed
    // before the signal, so its receivers run with this sheet's keys already released.
    if (!m_result.complete(std::move(result)))
        return;
    m_keys.remove();
    emit finished();
}

bool QuickSaleState::handleKey(const QKeyEvent &event)
{
    // Typing in the note is the note's.
    if (isFinished() || m_noteFocused)
        return false;
    return numpad::dispatchKey(
        event, [this] { confirm(); }, [this] { close(); }, [this](const QString &key) { press(key); });
}

} // namespace tillora
