#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

enum class TenderTone { cash, wallet, card, credit, split };
enum class TenderAccent { emerald, pink, orange, violet, red, green, sky, slate, indigo };
// Where tenders are offered: each situation adds its own extras (credit at a sale, split
// payments elsewhere).
enum class TenderContext { sale, purchase, expense, payment, quickPay };

// A way of paying, with the wire code that sales, purchases, expenses and payments carry.
struct Tender {
    Q_GADGET
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(QString labelKey MEMBER labelKey CONSTANT)
    Q_PROPERTY(QString logo MEMBER logo CONSTANT)
public:
    QString code;
    QString labelKey; // translation key
    QString logo;     // image file name under assets/images/; empty when none
    TenderTone tone;
    TenderAccent accent;
};

// Every tender the app knows, in its fixed order (the order buttons are offered in).
const QList<Tender> &kTenders();

// The tender of that exact (case-sensitive) code; throws std::invalid_argument
// "unknown tender: <code>" for any other.
const Tender &tender(const QString &code);
// Its label key, or "payment.cash" for an unknown code.
QString tenderLabelKey(const QString &code);
// The translation key a payment-method code is shown by: the tender's own key for a code of the
// table (so "BML_PAY" reads "payment.bmlpay"), else "payment." and the code in lower case.
QString paymentLabelKey(const QString &code);

// The tender codes to offer for the market of the country (the default market when unknown):
// the market's tenders other than credit and split, in table order, then the context's extras
// the market accepts.
QStringList tendersFor(const std::optional<QString> &country, TenderContext context);

} // namespace tillora
