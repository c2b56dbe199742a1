/*
 * Holds the state behind the day summary card and the layout card. Each state copies the stored
 * values when it is made; a change then goes to the member, the changed signal and the shared
 * preferences, in that order. If no preferences object exists, the cards start from defaults and
 * keep changes in memory only. The layout lists decide which ids are offered, and the label tables
 * supply their translation keys.
 */
#include "device_pref_cards.h"

#include "core/services/day_summary_prefs.h"
#include "core/services/follow_language.h"
#include "core/services/pos_layout_prefs.h"
#include "core/utils/day_summary.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>

namespace tillora {

// --- Day summary ---------------------------------------------------------------------------------------------------

DaySummaryCardState::DaySummaryCardState(QObject *parent)
    : QObject(parent), m_closingTime(QString::fromLatin1(kDefaultClosingTime))
{
    if (DaySummaryPrefs *prefs = DaySummaryPrefs::shared()) {
        m_enabled = prefs->isEnabled();
        m_closingTime = prefs->closingTime();
    }
}

void DaySummaryCardState::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
    if (DaySummaryPrefs *prefs = DaySummaryPrefs::shared())
        prefs->setEnabled(enabled);
}

QVariantMap DaySummaryCardState::pickerStart() const
{
    // A stored time that does not parse falls back to the default. The result is then dereferenced
    // unchecked, so kDefaultClosingTime must itself stay parseable.
    std::optional<ClockTime> start = parseClockTime(m_closingTime);
    if (!start)
        start = parseClockTime(QString::fromLatin1(kDefaultClosingTime));
    return {{QStringLiteral("hour"), start->hour}, {QStringLiteral("minute"), start->minute}};
}

void DaySummaryCardState::chooseTime(int hour, int minute)
{
    // 23:59 is the latest time accepted; 24:00 is ignored without a signal, and the previous time
    // stays.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return;
    m_closingTime = ClockTime{hour, minute}.toString();
    emit changed();
    if (DaySummaryPrefs *prefs = DaySummaryPrefs::shared())
        prefs->setClosingTime(m_closingTime);
}

// --- Layout cards --------------------------------------------------------------------------------------------------

namespace {

// Holds translation keys, not finished texts, so the tables can be constexpr. An id must match the
// one in the layout list exactly.
struct LabelRow {
    const char *id;
    const char *name;
    const char *description;
};

// Names and descriptions by layout id; "shop" has its texts although the card does not offer it.
constexpr LabelRow kPosLabels[] = {
    {"grid", QT_TR_NOOP("pos.layoutGrid"), QT_TR_NOOP("pos.layoutGridDesc")},
    {"counter", QT_TR_NOOP("pos.layoutCounter"), QT_TR_NOOP("pos.layoutCounterDesc")},
    {"cart", QT_TR_NOOP("pos.layoutCart"), QT_TR_NOOP("pos.layoutCartDesc")},
    {"big", QT_TR_NOOP("pos.layoutBig"), QT_TR_NOOP("pos.layoutBigDesc")},
    {"shop", QT_TR_NOOP("pos.layoutShop"), QT_TR_NOOP("pos.layoutShopDesc")},
};
constexpr LabelRow kMobileLabels[] = {
    {"bar", QT_TR_NOOP("pos.layoutBar"), QT_TR_NOOP("pos.layoutBarDesc")},
    {"drawer", QT_TR_NOOP("pos.layoutDrawer"), QT_TR_NOOP("pos.layoutDrawerDesc")},
};

// N is deduced, so tables of different lengths work without passing a count. An id without a row
// keeps null keys, for which translate gives an empty text.
template <std::size_t N>
LayoutChoice choiceFor(const QString &id, const LabelRow (&labels)[N])
{
    for (const LabelRow &row : labels) {
        if (id == QLatin1String(row.id))
            return {id, row.name, row.description};
    }
    return {id, nullptr, nullptr};
}

const QString kShop = QStringLiteral("shop");

} // namespace

QList<LayoutChoice> offeredPosLayouts()
{
    // Built once, on the first call. That holds across language switches because the list carries
    // keys, and options() translates them at each read.
    static const QList<LayoutChoice> offered = [] {
        QList<LayoutChoice> out;
        for (const PosLayoutSpec &spec : kPosLayouts) {
            if (spec.id != kShop)
                out.append(choiceFor(spec.id, kPosLabels));
        }
        return out;
    }();
    return offered;
}

QList<LayoutChoice> offeredMobileLayouts()
{
    QList<LayoutChoice> out;
    for (const MobileLayoutSpec &spec : kMobileLayouts)
        out.append(choiceFor(spec.id, kMobileLabels));
    return out;
}

int layoutOptionsPerRow(double bodyWidth)
{
    // The limit is inclusive: a body exactly kLayoutPairFrom wide already gets two columns.
    return bodyWidth >= kLayoutPairFrom ? 2 : 1;
}

double layoutOptionWidth(double bodyWidth)
{
    const double width = std::max(0.0, bodyWidth);
    // Two columns share what is left after one gap: with a gap of 10, a paired width of 410 gives
    // (410 - 10) / 2 = 200 each. A negative width counts as 0.
    return layoutOptionsPerRow(width) == 2 ? (width - kLayoutOptionGap) / 2 : width;
}

LayoutCardState::LayoutCardState(QObject *parent) : QObject(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &LayoutCardState::changed);
    reload();
}

void LayoutCardState::setMobile(bool mobile)
{
    if (m_mobile == mobile)
        return;
    m_mobile = mobile;
    // The selection is reloaded before the signal, so the view never reads the new list with the
    // other mode's selection.
    reload();
    emit changed();
}

// Emits nothing itself; a caller with a view attached has to signal the change.
void LayoutCardState::reload()
{
    PosLayoutPrefs *prefs = PosLayoutPrefs::shared();
    if (prefs)
        m_selected = m_mobile ? prefs->mobileLayout() : prefs->layout();
    else
        m_selected = m_mobile ? kDefaultMobileLayout : kDefaultPosLayout;
}

// If the stored layout is "shop", which is not offered, no option is marked as selected.
QVariantList LayoutCardState::options() const
{
    QVariantList out;
    const QList<LayoutChoice> offered = m_mobile ? offeredMobileLayouts() : offeredPosLayouts();
    for (const LayoutChoice &choice : offered) {
        out.append(QVariantMap{
            {QStringLiteral("id"), choice.id},
            {QStringLiteral("name"), QCoreApplication::translate("tillora", choice.nameKey)},
            {QStringLiteral("description"), QCoreApplication::translate("tillora", choice.descriptionKey)},
            {QStringLiteral("selected"), choice.id == m_selected},
        });
    }
    return out;
}

void LayoutCardState::select(const QString &layoutId)
{
    m_selected = layoutId;
    emit changed();
    if (PosLayoutPrefs *prefs = PosLayoutPrefs::shared()) {
        // The current mode picks which of the two stored layouts is overwritten; the other stays
        // as it was.
        if (m_mobile)
            prefs->setMobileLayout(layoutId);
        else
            prefs->setLayout(layoutId);
    }
}

} // namespace tillora
