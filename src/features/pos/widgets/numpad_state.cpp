/*
 * Collects a quantity or a money amount as typed text and hands back one confirmed quantity, or
 * none. The text is the only figure stored: the mode says how to read it, and the other figure is
 * worked out from the unit price whenever it is asked for. Keys come from the application's key
 * filter through handleKey and dispatchKey to press, confirm or close. Confirming, picking a
 * preset and closing all end in finish, which completes the result once; from then on keys change
 * nothing.
 */
#include "numpad_state.h"

#include "core/utils/digits.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/units.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>

namespace tillora {

namespace numpad {

QStringList keys()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
            QStringLiteral("9"), QStringLiteral("."), QStringLiteral("0"), QStringLiteral("BACK")};
}

// The named keys are matched before the modifiers are looked at, so Ctrl+Enter still gives ENTER
// while Ctrl+5 gives nothing. Key releases give nothing either.
QString keyFor(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return {};
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return QStringLiteral("BACK");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("ENTER");
    case Qt::Key_Escape:
        return QStringLiteral("ESCAPE");
    default:
        break;
    }
    // Chords are shortcuts, not typing.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    // The text is read, not the key code, so a digit counts whichever physical key typed it.
    const QString text = event.text();
    if (text.size() == 1 && ((text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) || text[0] == QLatin1Char('.')))
        return text;
    return {};
}

// A leading "." is allowed and reads as 0 until a digit follows. A digit joins "0." as usual ("0."
// and 5 give "0.5"), and a key that is not handled leaves the text as it was.
QString applyKey(const QString &entry, const QString &key)
{
    if (key == QLatin1String("BACK"))
        return entry.isEmpty() ? entry : entry.chopped(1);
    if (key == QLatin1String("."))
        return entry.contains(QLatin1Char('.')) ? entry : entry + key;
    if (key.size() == 1 && key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9'))
        return entry == QLatin1String("0") ? key : entry + key;
    return entry;
}

double entryValue(const QString &entry)
{
    return parseDecimal(entry).value_or(0);
}

QString formatQuantity(double quantity)
{
    // Thousandths are rounded half away from zero: 2.34567 becomes 2345.67, then 2346, then 2.346.
    const double rounded = std::round(std::abs(quantity) * 1000) / 1000 * (quantity < 0 ? -1 : 1);
    return formatJsNumber(rounded);
}

} // namespace numpad

NumpadState::NumpadState(Input input, bool registerKeys, QObject *parent) : QObject(parent), m_input(std::move(input))
{
    // An edit starts from the present quantity as if it had been typed, so the next digit is
    // appended: 2.5 followed by 1 gives 2.51.
    if (m_input.initialQuantity)
        m_entry = numpad::formatQuantity(*m_input.initialQuantity);
    // The handler captures this, so it has to be gone before the object is; finish removes it as
    // soon as there is a result.
    if (registerKeys)
        m_keys = AppKeyFilter::instance().add([this](const QKeyEvent &event) { return handleKey(event); },
                                              KeyClaimantTier::Modal);
}

double NumpadState::calculatedQty() const
{
    const double entered = numpad::entryValue(m_entry);
    if (m_mode == Mode::qty)
        return entered;
    // An amount of 150 at a price of 60 is 2.5 units. Without a price the answer is 0 instead of a
    // division by zero, which keeps isValid false.
    return m_input.unitPrice > 0 ? entered / m_input.unitPrice : 0;
}

double NumpadState::calculatedAmount() const
{
    const double entered = numpad::entryValue(m_entry);
    return m_mode == Mode::amount ? entered : entered * m_input.unitPrice;
}

bool NumpadState::exceedsStock() const
{
    // The small margin absorbs floating-point noise from the division, so buying exactly the whole
    // stock raises no warning.
    return calculatedQty() > m_input.stock + 0.000001;
}

QList<double> NumpadState::presets() const
{
    return presetsFor(m_input.unit);
}

// The limit itself is allowed: 10000 units pass and 10001 do not. In amount mode at a price of 2,
// 20000 passes and 20001 is refused.
bool NumpadState::wouldExceedCap(const QString &candidate) const
{
    const double value = numpad::entryValue(candidate);
    if (m_mode == Mode::qty)
        return value > kLineLimit;
    // With no price there is no quantity to cap: the digit goes in, confirm stays disabled.
    if (!(m_input.unitPrice > 0))
        return false;
    return value / m_input.unitPrice > kLineLimit;
}

// Text other than "amount" selects the quantity mode.
void NumpadState::selectMode(const QString &mode)
{
    m_mode = mode == QLatin1String("amount") ? Mode::amount : Mode::qty;
    // The same digits would mean another figure in the new mode, such as 50 units against 50 in
    // money.
    m_entry.clear();
    m_capHit = false;
    emit changed();
}

void NumpadState::press(const QString &key)
{
    if (isFinished())
        return;
    if (key == QLatin1String("BACK") || key == QLatin1String("CLEAR")) {
        m_capHit = false;
        m_entry = key == QLatin1String("CLEAR") ? QString() : numpad::applyKey(m_entry, key);
    } else if (key == QLatin1String(".")) {
        // A point does not raise the value, so it skips the limit check and leaves the cap flag
        // alone.
        m_entry = numpad::applyKey(m_entry, key);
    } else if (key.size() == 1 && key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9')) {
        const QString candidate = numpad::applyKey(m_entry, key);
        // The digit is tried on a copy first. A refused one leaves the entry as it was and raises
        // the flag, and changed is still emitted so that the notice appears.
        if (wouldExceedCap(candidate)) {
            m_capHit = true;
        } else {
            m_capHit = false;
            m_entry = candidate;
        }
    } else {
        return;
    }
    emit changed();
}

// The preset goes straight to finish without passing through the entry, so it means units in
// either mode. An index outside the list does nothing.
void NumpadState::selectPreset(int index)
{
    const QList<double> all = presets();
    if (index < 0 || index >= all.size() || !(all[index] > 0))
        return;
    finish(all[index]);
}

// The result is in units in both modes, and a quotient is passed on unrounded. At 0 the sheet
// stays open.
void NumpadState::confirm()
{
    const double quantity = calculatedQty();
    if (quantity > 0)
        finish(quantity);
}

void NumpadState::close()
{
    finish(std::nullopt);
}

void NumpadState::finish(std::optional<double> quantity)
{
    // A second completion is turned down here, so the keys are released and finished is emitted
    // once. The result is set before the signal, so a listener can read it.
    if (!m_result.complete(quantity))
        return;
    m_keys.remove();
    emit finished();
}

// A digit refused by the limit still counts as taken and does not travel on to other handlers.
bool NumpadState::handleKey(const QKeyEvent &event)
{
    if (isFinished())
        return false;
    return numpad::dispatchKey(
        event, [this] { confirm(); }, [this] { close(); }, [this](const QString &key) { press(key); });
}

// The key is put together at run time, so translation tools cannot collect it from this line. A
// unit without a translation shows the key itself.
QString NumpadState::unitName() const
{
    return QCoreApplication::translate("NumpadState", (QStringLiteral("unit.") + m_input.unit).toUtf8().constData());
}

QString NumpadState::displaySuffix() const
{
    return m_mode == Mode::qty ? unitName() : currencySymbol();
}

QString NumpadState::secondaryText() const
{
    if (m_mode == Mode::qty)
        return QStringLiteral("≈ ") + formatMoney(calculatedAmount(), m_input.language);
    return QStringLiteral("≈ ") + digitsInLanguage(QString::number(calculatedQty(), 'f', 3), m_input.language) +
           QLatin1Char(' ') + unitName();
}

QString NumpadState::capText() const
{
    return trParams(QStringLiteral("pos.maxLineQuantity"),
                    {{QStringLiteral("max"), formatNumber(kLineLimit, m_input.language)}});
}

QString NumpadState::overStockText() const
{
    return trParams(QStringLiteral("pos.overStockNotice"),
                    {{QStringLiteral("count"), digitsInLanguage(numpad::formatQuantity(m_input.stock), m_input.language)},
                     {QStringLiteral("unit"), unitName()}});
}

QString NumpadState::priceLine() const
{
    return formatMoney(m_input.unitPrice, m_input.language) + QStringLiteral(" / ") + unitName() + QStringLiteral(" · ") +
           trParams(QStringLiteral("pos.stockLeft"),
                    {{QStringLiteral("count"), digitsInLanguage(numpad::formatQuantity(m_input.stock), m_input.language)},
                     {QStringLiteral("unit"), unitName()}});
}

QString NumpadState::byAmountLabel() const
{
    return trParams(QStringLiteral("pos.byAmount"), {{QStringLiteral("symbol"), currencySymbol()}});
}

QString NumpadState::presetsHeading() const
{
    return isEdit() ? trParams("pos.quickAmountsSet") : trParams("pos.quickAmountsAdd");
}

// Labels keep the order of presets, because a label's position is the index selectPreset expects.
QStringList NumpadState::presetLabels() const
{
    QStringList labels;
    const bool divisible = isDivisibleUnit(m_input.unit);
    for (double preset : presets()) {
        if (divisible) {
            // Both the figure and the unit come from the conversion, so the label must use
            // shown.unit and not the input's unit.
            const UnitQuantity shown = formatUnitQuantity(m_input.unit, preset);
            labels.append(digitsInLanguage(formatJsNumber(shown.quantity), m_input.language) + QLatin1Char(' ') +
                          QCoreApplication::translate("NumpadState",
                                                      (QStringLiteral("unit.") + shown.unit).toUtf8().constData()));
        } else {
            labels.append(digitsInLanguage(formatJsNumber(preset), m_input.language));
        }
    }
    return labels;
}

QString NumpadState::confirmLabel() const
{
    QString label = isEdit() ? trParams("pos.updateAmountBtn") : trParams("pos.addToCartBtn");
    if (isValid())
        label += QStringLiteral(" · ") + formatMoney(calculatedAmount(), m_input.language);
    return label;
}

QString NumpadState::displayText() const
{
    return digitsInLanguage(m_entry.isEmpty() ? QStringLiteral("0") : m_entry, m_input.language);
}

} // namespace tillora
