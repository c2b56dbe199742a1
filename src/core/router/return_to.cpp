/*
 * Keeps the way back inside the address itself: withReturnTo writes the current location into the
 * target's query, and backTargetOr reads it out again through returnToOf, so goBackOr needs no
 * history.
 */
#include "return_to.h"

#include "back_targets.h"
#include "route.h"

#include <QStringList>
#include <QUrl>

namespace tillora {

QString withReturnTo(const QString &target, const QString &current)
{
    QString rest = target;
    QString fragment;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = rest.mid(hash);
        rest.truncate(hash);
    }
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    const QString path = mark >= 0 ? rest.left(mark) : rest;
    QStringList items;
    if (mark >= 0) {
        for (const QString &item : rest.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            // Without "=", indexOf gives -1 and left(-1) returns the whole item as the name.
            const QString name = item.left(item.indexOf(QLatin1Char('=')));
            if (QUrl::fromPercentEncoding(name.toUtf8()) != QStringLiteral("returnTo"))
                items.append(item);
        }
    }
    // Encoding keeps the opener's own "?" and "&" inside one value: "/sales?x=1" opened from
    // "/pos?a=b" becomes "/sales?x=1&returnTo=%2Fpos%3Fa%3Db".
    items.append(QStringLiteral("returnTo=") + encodeComponent(current));
    return path + QLatin1Char('?') + items.join(QLatin1Char('&')) + fragment;
}

void ReturnToNavigation::goWithReturn(const QString &target)
{
    m_navigator.go(withReturnTo(target, m_navigator.currentLocation()));
}

QString ReturnToNavigation::backTargetOr(const QString &fallback) const
{
    return returnToOf(m_navigator.currentLocation()).value_or(fallback);
}

void ReturnToNavigation::goBackOr(const QString &fallback)
{
    m_navigator.go(backTargetOr(fallback));
}

} // namespace tillora
