/*
 * Turns support categories into their wire names and serves a fixed list of ticket topics, whole
 * or by category. The list is built once, at first use, from a local array whose rows each hold
 * one suffix for both translation keys. topicsForCategory filters that same list, so the table's
 * order carries through.
 */
#include "support_topics.h"

namespace tillora {

QString SupportCategoryWire::wire(SupportCategory category)
{
    // There is no default label, so a compiler that warns about unhandled enum values can point at
    // a category added later. The return after the switch answers for a value outside the enum.
    switch (category) {
    case SupportCategory::bug:
        return QStringLiteral("BUG");
    case SupportCategory::issue:
        return QStringLiteral("ISSUE");
    case SupportCategory::feature:
        return QStringLiteral("FEATURE");
    case SupportCategory::howto:
        return QStringLiteral("HOWTO");
    case SupportCategory::other:
        return QStringLiteral("OTHER");
    }
    return QStringLiteral("OTHER");
}

const QList<SupportTopic> &kSupportTopics()
{
    static const QList<SupportTopic> topics = [] {
        struct Row {
            // The part before the dot repeats the category, but nothing compares the two:
            // topicsForCategory goes by the category field alone.
            const char *id;
            SupportCategory category;
            // Joined to both prefixes below, so "bugPrinter" gives "support.subject.bugPrinter"
            // and "support.template.bugPrinter"; a new row needs both translations.
            const char *suffix;
        };
        const Row rows[] = {
            {"bug.sale-not-saving", SupportCategory::bug, "bugSaleNotSaving"},
            {"bug.printer", SupportCategory::bug, "bugPrinter"},
            {"bug.scanner", SupportCategory::bug, "bugScanner"},
            {"bug.sync", SupportCategory::bug, "bugSync"},
            {"bug.slow-or-crash", SupportCategory::bug, "bugSlowOrCrash"},
            {"bug.receipt-text", SupportCategory::bug, "bugReceiptText"},
            {"issue.login", SupportCategory::issue, "issueLogin"},
            {"issue.stock-wrong", SupportCategory::issue, "issueStockWrong"},
            {"issue.report-numbers", SupportCategory::issue, "issueReportNumbers"},
            {"issue.staff-access", SupportCategory::issue, "issueStaffAccess"},
            {"issue.customer-due", SupportCategory::issue, "issueCustomerDue"},
            {"issue.tax", SupportCategory::issue, "issueTax"},
            {"issue.shop-country", SupportCategory::issue, "issueShopCountry"},
            {"issue.shop-name", SupportCategory::issue, "issueShopName"},
            {"issue.owner-transfer", SupportCategory::issue, "issueOwnerTransfer"},
            {"issue.store-remove", SupportCategory::issue, "issueStoreRemove"},
            {"issue.account-delete", SupportCategory::issue, "issueAccountDelete"},
            {"howto.general", SupportCategory::howto, "howtoGeneral"},
            {"howto.setup", SupportCategory::howto, "howtoSetup"},
            {"feature.request", SupportCategory::feature, "featureRequest"},
            {"other.general", SupportCategory::other, "otherGeneral"},
        };
        QList<SupportTopic> list;
        for (const Row &row : rows)
            list.append({QString::fromLatin1(row.id), row.category,
                         QStringLiteral("support.subject.") + QLatin1String(row.suffix),
                         QStringLiteral("support.template.") + QLatin1String(row.suffix)});
        return list;
    }();
    return topics;
}

QList<SupportTopic> topicsForCategory(SupportCategory category)
{
    // Holds copies, so a caller may change its list without touching the shared table; it stays
    // empty when no row has the category.
    QList<SupportTopic> found;
    for (const SupportTopic &topic : kSupportTopics())
        if (topic.category == category)
            found.append(topic);
    return found;
}

} // namespace tillora
