/*
 * Compares each item list with the quantities of the one before to find the row a scan added or
 * raised. Every update replaces the remembered quantities and uses up the by-hand marks, so a mark
 * must be set before the list with its change arrives. A hit sets the highlight, starts its timer
 * and signals the page.
 */
#include "scan_session_state.h"

#include "core/utils/parse_decimal.h"
#include "platform/timers.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace tillora {

ScanSessionState::ScanSessionState(QObject *parent) : ScanSessionState(TimerFactory::system(), parent) {}

// The factory is held by reference and must outlive this object.
ScanSessionState::ScanSessionState(TimerFactory &timers, QObject *parent) : QObject(parent), m_timers(timers) {}

ScanSessionState::~ScanSessionState() = default;

QString ScanSessionState::update(const QList<ScanSessionRow> &rows)
{
    const QHash<QString, double> previous = m_seen;
    m_seen.clear();
    for (const ScanSessionRow &row : rows)
        m_seen.insert(row.key, row.quantity); // a repeated key keeps the later quantity
    if (!m_started) {
        // The list the page opens with highlights nothing.
        m_started = true;
        m_byHand.clear();
        return QString();
    }
    const ScanSessionRow *scanned = nullptr;
    // The first match in list order wins: from a=1, b=2 to a=1, b=3, c=1 it is b, and c is not
    // reported. Lowered or removed rows never match.
    for (const ScanSessionRow &row : rows) {
        if (m_byHand.contains(row.key))
            continue;
        const auto before = previous.constFind(row.key);
        if (before == previous.constEnd() || row.quantity > *before) {
            scanned = &row;
            break;
        }
    }
    m_byHand.clear();
    if (!scanned)
        return QString();

    m_highlighted = scanned->key;
    m_recentName = scanned->name;
    ++m_counter;
    // One timer serves all highlights, so a second hit after 1000 ms keeps the highlight until
    // 2600 ms.
    if (!m_timer)
        m_timer = m_timers.create(TimerFactory::Mode::SingleShot);
    m_timer->start(kHighlight, [this] {
        m_highlighted.clear();
        m_recentName.clear();
        emit highlightChanged();
    });
    emit highlightChanged();
    emit scrollRequested(scanned->key);
    return scanned->key;
}

QString ScanSessionState::updateFrom(const QVariantList &items)
{
    QList<ScanSessionRow> rows;
    rows.reserve(items.size());
    for (const QVariant &item : items) {
        const QVariantMap map = item.toMap();
        rows.append({map.value(QStringLiteral("key")).toString(), map.value(QStringLiteral("name")).toString(),
                     map.value(QStringLiteral("quantity")).toDouble()});
    }
    return update(rows);
}

void ScanSessionState::markByHand(const QString &key)
{
    m_byHand.insert(key);
}

std::optional<double> ScanSessionState::typedQuantity(const QString &text)
{
    const std::optional<double> value = parseDecimal(text);
    if (!value || *value <= 0)
        return std::nullopt;
    // Rounded on the typed digits, so "1.0005" gives 1.001 (its double lies just below).
    const QString digits = text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    double rounded = *value;
    // Up to three decimals the parsed value stands. Beyond that the fourth decimal decides:
    // "1.0005" keeps "1.000", sees 5 and gives (1000 + 1) / 1000.
    if (point >= 0 && digits.size() - point - 1 > 3) {
        const QString kept = digits.left(point + 4);
        rounded = kept.toDouble();
        if (digits.at(point + 4).digitValue() >= 5)
            rounded = (std::round(rounded * 1000.0) + 1.0) / 1000.0;
        else
            rounded = std::round(rounded * 1000.0) / 1000.0;
    }
    // A positive entry can still round to nothing, as "0.0004" does.
    if (rounded <= 0)
        return std::nullopt;
    return rounded;
}

double ScanSessionState::acceptTypedQuantity(const QString &text)
{
    return typedQuantity(text).value_or(0);
}

QString ScanSessionState::quantityEditText(double quantity)
{
    if (quantity == std::floor(quantity) && std::abs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3".
    return QString::number(quantity, 'g', 15);
}

// A height of 800 gives 272, while 500 gives 170 and is raised to 192.
double ScanSessionState::paneHeight(double screenHeight)
{
    return std::clamp(screenHeight * 0.34, 192.0, 384.0);
}

} // namespace tillora
