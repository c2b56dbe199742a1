/*
 * Works out which page numbers the bar offers and where gaps are marked, and formats a number for
 * a language.
 */
#include "pagination_rules.h"

#include "core/utils/money.h"

namespace tillora {

PaginationRules::PaginationRules(QObject *parent)
    : QObject(parent)
{
}

QList<int> PaginationRules::pageItems(int page, int totalPages)
{
    QList<int> items;
    for (int i = 1; i <= totalPages; ++i) {
        // Page 5 of 10 gives 1, 0, 4, 5, 6, 0, 10: pages 2 and 3 share one mark.
        if (i == 1 || i == totalPages || (i >= page - 1 && i <= page + 1))
            items.append(i);
        else if (items.isEmpty() || items.last() != kEllipsis)
            items.append(kEllipsis);
    }
    return items;
}

QVariantList PaginationRules::items(int page, int totalPages)
{
    QVariantList out;
    for (int item : pageItems(page, totalPages))
        out.append(item);
    return out;
}

QString PaginationRules::pageText(int page, const QString &language)
{
    return formatNumber(page, language);
}

} // namespace tillora
