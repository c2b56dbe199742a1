/*
 * Works out the tile sizes, status colours and capped texts of the support views. The free
 * functions hold the rules on plain values, and the SupportViewRules methods wrap them for QML,
 * unpacking a variant or wire string and packing the answer into a size or map. No state is kept
 * between calls.
 */
#include "support_view_rules.h"

#include "core/theme/app_icons.h"
#include "core/utils/i18n_params.h"

#include <QCoreApplication>

#include <algorithm>

namespace tillora {

QSizeF attachmentTileSize(std::optional<qint64> width, std::optional<qint64> height)
{
    constexpr double side = 120;
    if (!width || !height || *width < 1 || *height < 1)
        return QSizeF(side, side);
    // The clamps keep a tile's short side at 60 or more: 4000 × 1000 has ratio 4, taken as 2, and
    // gives 120 × 60, while 300 × 400 has ratio 0.75 and gives 90 × 120.
    const double ratio = double(*width) / double(*height);
    if (ratio >= 1)
        return QSizeF(side, side / std::min(ratio, 2.0));
    return QSizeF(side * std::max(ratio, 0.5), side);
}

StatusTone ticketStatusTone(TicketStatus status)
{
    switch (status.value()) {
    case TicketStatus::Value::Open:
        return {QStringLiteral("#E0F2FE"), QStringLiteral("#0369A1"), QStringLiteral("#7DD3FC")}; // sky
    case TicketStatus::Value::InProgress:
        return {QStringLiteral("#FEF3C7"), QStringLiteral("#B45309"), QStringLiteral("#FCD34D")}; // amber
    case TicketStatus::Value::WaitingOnCustomer:
        return {QStringLiteral("#EDE9FE"), QStringLiteral("#6D28D9"), QStringLiteral("#C4B5FD")}; // violet
    case TicketStatus::Value::Resolved:
        return {QStringLiteral("#DCFCE7"), QStringLiteral("#15803D"), QStringLiteral("#86EFAC")}; // green
    // Closed leaves the switch for the slate tone below, which also answers a value that matches
    // no case.
    case TicketStatus::Value::Closed:
        break;
    }
    return {QStringLiteral("#F1F5F9"), QStringLiteral("#475569"), QStringLiteral("#CBD5E1")}; // slate
}

CappedText capEditedText(const QString &before, const QString &after, int cursor, int cap)
{
    if (after.size() <= cap)
        return {after, cursor};
    // The edit is what lies between the common start and the common end of the two texts.
    qsizetype prefix = 0;
    const qsizetype shortest = std::min(before.size(), after.size());
    while (prefix < shortest && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // Stopping at shortest - prefix keeps a character from counting in both ends: from "aa" to
    // "aaa" the prefix takes 2, the suffix 0, and one "a" is the insertion.
    while (suffix < shortest - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    // With "abcd" edited to "abXYZcd" and a cap of 5, both ends take 2, room is 1, and the result
    // is "abXcd" with the cursor at 3. The floor of 0 matters when the ends alone exceed the cap,
    // as left() returns the whole string for a negative length.
    const qsizetype room = std::max<qsizetype>(0, cap - (prefix + suffix));
    QString kept = inserted.left(room);
    // Never split a surrogate pair at the cut.
    if (!kept.isEmpty() && kept.size() < inserted.size() && kept.back().isHighSurrogate())
        kept.chop(1);
    QString text = after.left(prefix) + kept + after.right(suffix);
    if (text.size() > cap)
        text = before.left(cap); // the old text was already over (never here from the fields)
    // The minimum keeps the cursor inside the text when the fallback above has shortened it.
    return {text, int(std::min<qsizetype>(prefix + kept.size(), text.size()))};
}

int SupportViewRules::imagePlus() const { return int(icons::kImagePlus); }
int SupportViewRules::imageOff() const { return int(icons::kImageOff); }
int SupportViewRules::send() const { return int(icons::kSend); }
int SupportViewRules::headset() const { return int(icons::kHeadset); }

QString SupportViewRules::messageCount(int count) const
{
    return trCount(QStringLiteral("support.messageCount"), count, {{QStringLiteral("count"), QString::number(count)}});
}

QSizeF SupportViewRules::tileSize(const QVariant &attachment) const
{
    // A variant holding no attachment gets the square tile of unknown dimensions.
    if (!attachment.canConvert<SupportAttachment>())
        return attachmentTileSize(std::nullopt, std::nullopt);
    const SupportAttachment a = attachment.value<SupportAttachment>();
    return attachmentTileSize(a.width, a.height);
}

QVariantMap SupportViewRules::statusTone(const QString &wire) const
{
    const TicketStatus status = TicketStatus::fromWire(wire);
    const StatusTone tone = ticketStatusTone(status);
    // The label is translated at each call, so a map fetched earlier keeps its old language.
    return {{QStringLiteral("fill"), tone.fill},
            {QStringLiteral("text"), tone.text},
            {QStringLiteral("border"), tone.border},
            {QStringLiteral("label"), QCoreApplication::translate("tillora", status.labelKey().toUtf8().constData())}};
}

QVariantMap SupportViewRules::capText(const QString &before, const QString &after, int cursor) const
{
    const CappedText capped = capEditedText(before, after, cursor, kMaxMessageLength);
    return {{QStringLiteral("text"), capped.text},
            {QStringLiteral("cursor"), capped.cursor},
            {QStringLiteral("changed"), capped.text != after}};
}

} // namespace tillora
