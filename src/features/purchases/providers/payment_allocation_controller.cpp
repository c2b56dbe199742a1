/*
 * Splits a payment over purchase lines and checks it as the user types. Each row turns its own
 * text into an amount, and its changed signal is passed on by the controller, so totals and checks
 * are computed afresh on every read instead of being stored. Comparisons allow half a cent, which
 * keeps binary rounding noise from failing an exact payment. After disposal the rows remain but
 * have no text, so they count as 0.
 */
#include "payment_allocation_controller.h"

#include "core/services/translations.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"

#include <QCoreApplication>

#include <cmath>

namespace tillora {

AllocationRow::AllocationRow(const StockPurchaseItem &item, QObject *parent)
    : QObject(parent), m_id(item.id), m_name(item.productName), m_due(item.due()), m_text(new TextController(this))
{
    connect(m_text, &TextController::textChanged, this, &AllocationRow::changed);
}

QString AllocationRow::dueText() const
{
    if (settled())
        return QCoreApplication::translate("tillora", "purchases.itemFullyPaid");
    return QCoreApplication::translate("tillora", "purchases.itemDue") + QLatin1Char(' ') +
           formatMoney(m_due, interfaceLanguage());
}

double AllocationRow::amount() const
{
    if (!m_text)
        return 0;
    // Text such as "abc" or "-3" counts as 0, and the finite check keeps infinity and NaN out of
    // the sums.
    const std::optional<double> value = parseDecimal(m_text->text().trimmed());
    return value && std::isfinite(*value) && *value > 0 ? *value : 0.0;
}

void AllocationRow::fill()
{
    if (!m_text)
        return;
    // Always two decimals, a trailing zero too ("40.50").
    m_text->setText(QString::number(m_due, 'f', 2));
    // Sent after the text is set, so a listener already finds the new text.
    emit filled();
}

void AllocationRow::release()
{
    if (!m_text)
        return;
    // Disconnecting first keeps the deletion from reaching this row as a change. The null pointer
    // then makes amount() return 0 and a second release() do nothing.
    disconnect(m_text, nullptr, this, nullptr);
    delete m_text;
    m_text = nullptr;
}

PaymentAllocationController::PaymentAllocationController(const QList<StockPurchaseItem> &items, double headerDue,
                                                         QObject *parent)
    : QObject(parent), m_headerDue(headerDue)
{
    m_rows.reserve(items.size());
    for (const StockPurchaseItem &item : items) {
        auto *row = new AllocationRow(item, this);
        connect(row, &AllocationRow::changed, this, &PaymentAllocationController::changed);
        m_rows.append(row);
    }
}

PaymentAllocationController::~PaymentAllocationController()
{
    // The rows are children, deleted later by the QObject destructor, so they are still alive
    // here.
    dispose();
}

QVariantList PaymentAllocationController::rowObjects() const
{
    QVariantList out;
    out.reserve(m_rows.size());
    for (AllocationRow *row : m_rows)
        out.append(QVariant::fromValue<QObject *>(row));
    return out;
}

int PaymentAllocationController::owingLineCount() const
{
    int count = 0;
    for (const AllocationRow *row : m_rows)
        count += row->due() > 0.005 ? 1 : 0;
    return count;
}

double PaymentAllocationController::allocatedTotal() const
{
    double sum = 0;
    for (const AllocationRow *row : m_rows)
        sum += row->amount();
    // Rounded once, after adding: 0.1 + 0.2 gives 0.30000000000000004 in binary and comes out as
    // 0.3.
    return toTwoDecimals(sum);
}

bool PaymentAllocationController::hasRowError() const
{
    for (const AllocationRow *row : m_rows) {
        if (row->exceedsDue())
            return true;
    }
    return false;
}

bool PaymentAllocationController::isValid() const
{
    // Each line can fit while the sum does not: dues of 60 and 50 filled in full make 110, too
    // much for a header due of 100.
    const double total = allocatedTotal();
    return total > 0.005 && !hasRowError() && total <= m_headerDue + 0.005;
}

void PaymentAllocationController::fillRow(const QString &purchaseItemId)
{
    if (m_disposed)
        return;
    for (AllocationRow *row : m_rows) {
        if (row->purchaseItemId() == purchaseItemId)
            row->fill();
    }
    // Also when the text already read so: the view redraws either way.
    emit changed();
}

QList<PurchasePaymentAllocationInput> PaymentAllocationController::toPayload() const
{
    QList<PurchasePaymentAllocationInput> out;
    for (const AllocationRow *row : m_rows) {
        const double amount = row->amount();
        // Leaves out untouched lines. isValid() is not consulted, so the caller has to ask it
        // first.
        if (amount > 0.005)
            out.append({row->purchaseItemId(), amount});
    }
    return out;
}

void PaymentAllocationController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    for (AllocationRow *row : m_rows) {
        // Cut before the release, so that disposing does not notify the view.
        disconnect(row, nullptr, this, nullptr);
        row->release();
    }
}

} // namespace tillora
