/*
 * Names payment methods and narrows vendor names for the purchase form. The functions keep no
 * state, and the QML singleton forwards to them.
 */
#include "purchase_form_rules.h"

#include "core/utils/tenders.h"

#include <QCoreApplication>

namespace tillora {

QString purchasePaymentMethodLabelKey(const QString &code)
{
    if (code == QLatin1String("CREDIT"))
        return QStringLiteral(QT_TR_NOOP("purchases.credit"));
    return tenderLabelKey(code);
}

QString purchasePaymentMethodLabel(const QString &code)
{
    // The key is looked up as it is: the app's translator maps keys to texts.
    return QCoreApplication::translate("PurchaseFormRules", purchasePaymentMethodLabelKey(code).toUtf8().constData());
}

QStringList filterVendorSuggestions(const QStringList &suggestions, const QString &text)
{
    if (text.isEmpty())
        return suggestions;
    // The match may sit anywhere in the name: "RA" becomes "ra" and keeps "Rahim" and "Karim
    // Traders" but drops "Bina".
    const QString needle = text.toLower();
    QStringList out;
    for (const QString &name : suggestions) {
        if (name.toLower().contains(needle))
            out.append(name);
    }
    return out;
}

PurchaseFormRules::PurchaseFormRules(QObject *parent) : QObject(parent) {}

} // namespace tillora
