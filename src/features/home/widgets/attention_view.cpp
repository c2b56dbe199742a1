/*
 * Turns the dashboard's attention rows into what a card can draw and what a tap on it does. QML
 * hands the rows over as maps; these are parsed into typed rows and kept in m_rows, and the card's
 * body, tone, count and row views are worked out from that list and the loaded flag each time they
 * are read. The one signal, changed, covers all these properties, so code that alters either
 * member must emit it. A tap goes the other way: its index picks a row, whose kind decides between
 * navigation and the drawer request.
 */
#include "attention_view.h"

#include "core/services/follow_language.h"
#include "core/theme/app_icons.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "features/home/utils/trend.h"

#include <QVariantMap>

namespace tillora {

namespace {

// The accent mixed into white: opaque tints, so a row looks the same on any background.
QColor tint(const QColor &accent, double share)
{
    // Each channel moves from white towards the accent by share: at 0.28 a channel of 0 becomes
    // 0.72 and a channel of 1 stays 1.
    return QColor::fromRgbF(1 - share * (1 - accent.redF()), 1 - share * (1 - accent.greenF()),
                            1 - share * (1 - accent.blueF()));
}

AttentionVisual visualOf(QRgb accent, char32_t icon)
{
    // QColor ignores the alpha of a QRgb here, so the accent is opaque whatever the top byte says.
    const QColor colour(accent);
    return {colour, tint(colour, 0.28), tint(colour, 0.07), icon};
}

} // namespace

QString attentionLabel(const AttentionRow &row, const QString &language)
{
    // Both texts are prepared before the switch, though a kind may use one or neither; a missing
    // value becomes 0 instead of leaving a gap in the sentence.
    const QString count = formatNumber(double(row.count.value_or(0)), language);
    const QString amount = formatTotal(row.amount.value_or(0), language);
    switch (row.kind) {
    case AttentionKind::unsynced:
        return trParams(QStringLiteral("home.attnUnsynced"), {{QStringLiteral("count"), count}});
    case AttentionKind::closeDay:
        return trParams(QStringLiteral("home.attnCloseDay"));
    case AttentionKind::customersDue:
        return trCount(QStringLiteral("home.attnDue"), double(row.count.value_or(0)),
                       {{QStringLiteral("amount"), amount}, {QStringLiteral("count"), count}});
    case AttentionKind::outOfStock:
        return trCount(QStringLiteral("home.attnOutOfStock"), double(row.count.value_or(0)), {{QStringLiteral("count"), count}});
    case AttentionKind::lowStock:
        return trCount(QStringLiteral("home.attnLowStock"), double(row.count.value_or(0)), {{QStringLiteral("count"), count}});
    case AttentionKind::supplierDue:
        return trParams(QStringLiteral("home.attnSupplierDue"), {{QStringLiteral("amount"), amount}});
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers
    // that check enum switches can point out a kind added later.
    return {};
}

AttentionVisual attentionVisual(AttentionKind kind)
{
    switch (kind) {
    case AttentionKind::unsynced:
        return visualOf(0xFF0284C7, icons::kRefresh); // sky, the pending chip's sync icon
    case AttentionKind::closeDay:
        return visualOf(0xFF0D9488, icons::kBanknote); // teal, the cash drawer
    case AttentionKind::customersDue:
        return visualOf(0xFFD97706, icons::kUsers); // amber
    case AttentionKind::outOfStock:
        return visualOf(0xFFDC2626, icons::kPackageX); // red
    case AttentionKind::lowStock:
        return visualOf(0xFFEA580C, icons::kTrendingDown); // orange, the stock card's low-stock icon
    case AttentionKind::supplierDue:
        return visualOf(0xFFE11D48, icons::kPackage); // rose
    }
    return {};
}

// The empty result carries meaning: openAttention takes it as the sign to run the drawer action,
// so a new kind without a page would open the drawer too.
std::optional<QString> attentionTarget(AttentionKind kind)
{
    switch (kind) {
    case AttentionKind::unsynced:
        return QStringLiteral("/sales");
    case AttentionKind::closeDay:
        return std::nullopt;
    case AttentionKind::customersDue:
        return QStringLiteral("/customers");
    case AttentionKind::outOfStock:
        return QStringLiteral("/inventory?filter=out");
    case AttentionKind::lowStock:
        return QStringLiteral("/inventory?filter=low");
    case AttentionKind::supplierDue:
        return QStringLiteral("/purchases");
    }
    return std::nullopt;
}

void openAttention(const AttentionRow &row, const HomeNavigation &navigation, const std::function<void()> &countDrawer)
{
    if (const std::optional<QString> target = attentionTarget(row.kind)) {
        // A missing navigation callback ends the tap here; the else belongs to the outer test, so
        // a row with a page never falls through to the drawer.
        if (navigation.goWithReturn)
            navigation.goWithReturn(*target);
    } else if (countDrawer) {
        countDrawer();
    }
}

std::optional<AttentionKind> attentionKindNamed(const QString &name)
{
    // Reverses attentionKindName by trying the kinds in turn, with an exact, case-sensitive match.
    // A kind missing from this list would have its rows dropped by setRowValues.
    for (AttentionKind kind : {AttentionKind::unsynced, AttentionKind::closeDay, AttentionKind::customersDue,
                               AttentionKind::outOfStock, AttentionKind::lowStock, AttentionKind::supplierDue}) {
        if (attentionKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

AttentionListState::AttentionListState(QObject *parent) : QObject(parent)
{
    // The rows' sentences and the count are written when read, in the interface language.
    followLanguage(this, &AttentionListState::changed);
}

void AttentionListState::setRows(const QList<AttentionRow> &rows)
{
    // Handing over equal rows again stays silent, so QML does not rebuild the card for nothing.
    if (rows == m_rows)
        return;
    m_rows = rows;
    emit changed();
}

QVariantList AttentionListState::rowValues() const
{
    QVariantList out;
    // An absent number is written as an invalid QVariant, which setRowValues reads back as absent;
    // a real 0 stays 0.
    for (const AttentionRow &row : m_rows)
        out.append(QVariantMap{{QStringLiteral("kind"), attentionKindName(row.kind)},
                               {QStringLiteral("count"), row.count ? QVariant(*row.count) : QVariant()},
                               {QStringLiteral("amount"), row.amount ? QVariant(*row.amount) : QVariant()}});
    return out;
}

void AttentionListState::setRowValues(const QVariantList &values)
{
    QList<AttentionRow> rows;
    for (const QVariant &value : values) {
        const QVariantMap map = value.toMap();
        // A row whose kind is missing or unknown is skipped, and the rows around it keep their
        // order.
        const std::optional<AttentionKind> kind = attentionKindNamed(map.value(QStringLiteral("kind")).toString());
        if (!kind)
            continue;
        AttentionRow row{*kind, std::nullopt, std::nullopt};
        const QVariant count = map.value(QStringLiteral("count"));
        const QVariant amount = map.value(QStringLiteral("amount"));
        // QML's undefined arrives as an invalid variant and its null as a null one; both mean no
        // value, where a plain toInt would give 0.
        if (count.isValid() && !count.isNull())
            row.count = count.toInt();
        if (amount.isValid() && !amount.isNull())
            row.amount = amount.toDouble();
        rows.append(row);
    }
    // The list is complete before it is stored, so one assignment from QML emits changed at most
    // once.
    setRows(rows);
}

void AttentionListState::setLoadedOnce(bool loaded)
{
    if (loaded == m_loadedOnce)
        return;
    m_loadedOnce = loaded;
    emit changed();
}

QString AttentionListState::body() const
{
    // Rows win over the loaded flag: they show even before the first load has ended. The flag only
    // decides what an empty list means.
    if (!m_rows.isEmpty())
        return QStringLiteral("rows");
    return m_loadedOnce ? QStringLiteral("allClear") : QStringLiteral("placeholder");
}

QColor AttentionListState::tone() const
{
    return m_rows.isEmpty() ? QColor(0xFF059669) : QColor(0xFFE11D48); // emerald : rose
}

QString AttentionListState::countText() const
{
    return m_rows.isEmpty() ? QString() : formatNumber(double(m_rows.size()), homeLanguage());
}

QVariantList AttentionListState::rowViews() const
{
    const QString language = homeLanguage();
    QVariantList out;
    for (const AttentionRow &row : m_rows) {
        const AttentionVisual look = attentionVisual(row.kind);
        // The views keep the order of m_rows, so a view's position is the index that open expects.
        out.append(QVariantMap{{QStringLiteral("kind"), attentionKindName(row.kind)},
                               {QStringLiteral("label"), attentionLabel(row, language)},
                               {QStringLiteral("accent"), look.accent},
                               {QStringLiteral("border"), look.border},
                               {QStringLiteral("fill"), look.fill},
                               {QStringLiteral("icon"), int(look.icon)}});
    }
    return out;
}

void AttentionListState::open(int index)
{
    // An index outside the current rows, such as one from a delegate drawn before the list shrank,
    // does nothing.
    if (index < 0 || index >= m_rows.size())
        return;
    openAttention(m_rows.at(index), m_navigation, [this] { emit countDrawerRequested(); });
}

} // namespace tillora
