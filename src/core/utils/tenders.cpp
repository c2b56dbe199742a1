/*
 * Keeps the fixed table of payment tenders and answers lookups in it by code. The table is built
 * once, on first use, and a hash from code to row index is then built from it; neither changes
 * afterwards, so a stored index stays right. An unknown code is handled differently by each
 * lookup: one throws, one falls back to the cash label and one derives a key from the code. The
 * codes offered on a screen come from crossing the table with what the market accepts, then adding
 * what the situation allows.
 */
#include "core/utils/tenders.h"

#include "core/utils/markets.h"

#include <QHash>

#include <stdexcept>

namespace tillora {

namespace {

// Row order is behaviour: tendersFor walks the rows from top to bottom, so moving one moves its
// button. Values follow the member order of Tender: code, label key, logo, tone, accent.
// QT_TR_NOOP only marks the key for the translation tools and leaves the string itself unchanged.
QList<Tender> buildTenders()
{
    using T = TenderTone;
    using A = TenderAccent;
    // clang-format off
    return {
        {"CASH", QT_TR_NOOP("payment.cash"), "", T::cash, A::emerald},
        {"BKASH", QT_TR_NOOP("payment.bkash"), "bkash_logo.png", T::wallet, A::pink},
        {"NAGAD", QT_TR_NOOP("payment.nagad"), "nagad_logo.webp", T::wallet, A::orange},
        {"UPI", QT_TR_NOOP("payment.upi"), "", T::wallet, A::violet},
        {"JAZZCASH", QT_TR_NOOP("payment.jazzcash"), "", T::wallet, A::red},
        {"EASYPAISA", QT_TR_NOOP("payment.easypaisa"), "", T::wallet, A::green},
        {"ESEWA", QT_TR_NOOP("payment.esewa"), "", T::wallet, A::green},
        {"KHALTI", QT_TR_NOOP("payment.khalti"), "", T::wallet, A::violet},
        {"LANKAQR", QT_TR_NOOP("payment.lankaqr"), "", T::wallet, A::orange},
        {"MBBOB", QT_TR_NOOP("payment.mbob"), "", T::wallet, A::violet},
        {"BML_PAY", QT_TR_NOOP("payment.bmlpay"), "", T::wallet, A::red},
        {"KBZPAY", QT_TR_NOOP("payment.kbzpay"), "", T::wallet, A::violet},
        {"WAVEPAY", QT_TR_NOOP("payment.wavepay"), "", T::wallet, A::orange},
        {"DUITNOW", QT_TR_NOOP("payment.duitnow"), "", T::wallet, A::red},
        {"TNG", QT_TR_NOOP("payment.tng"), "", T::wallet, A::violet},
        {"PAYNOW", QT_TR_NOOP("payment.paynow"), "", T::wallet, A::violet},
        {"NETS", QT_TR_NOOP("payment.nets"), "", T::card, A::green},
        {"QRIS", QT_TR_NOOP("payment.qris"), "", T::wallet, A::red},
        {"GOPAY", QT_TR_NOOP("payment.gopay"), "", T::wallet, A::green},
        {"OVO", QT_TR_NOOP("payment.ovo"), "", T::wallet, A::violet},
        {"PROMPTPAY", QT_TR_NOOP("payment.promptpay"), "", T::wallet, A::violet},
        {"TRUE_MONEY", QT_TR_NOOP("payment.truemoney"), "", T::wallet, A::orange},
        {"MADA", QT_TR_NOOP("payment.mada"), "", T::card, A::green},
        {"NAPS", QT_TR_NOOP("payment.naps"), "", T::card, A::green},
        {"KNET", QT_TR_NOOP("payment.knet"), "", T::card, A::green},
        {"THAWANI", QT_TR_NOOP("payment.thawani"), "", T::wallet, A::green},
        {"BENEFIT_PAY", QT_TR_NOOP("payment.benefitpay"), "", T::wallet, A::green},
        {"INTERAC", QT_TR_NOOP("payment.interac"), "", T::card, A::orange},
        {"EFTPOS", QT_TR_NOOP("payment.eftpos"), "", T::card, A::orange},
        {"CARD", QT_TR_NOOP("payment.card"), "", T::card, A::sky},
        {"APPLE_PAY", QT_TR_NOOP("payment.applepay"), "", T::wallet, A::violet},
        {"CONTACTLESS", QT_TR_NOOP("payment.contactless"), "", T::card, A::green},
        {"SPLIT", QT_TR_NOOP("payment.split"), "", T::split, A::slate},
        {"CREDIT", QT_TR_NOOP("customers.credit_sale"), "", T::credit, A::indigo},
    };
    // clang-format on
}

// Stores row indexes, not copies, so the table remains the one source of a tender's data. Codes
// must be unique: insert overwrites, so a repeated code would resolve to its last row.
const QHash<QString, qsizetype> &codeMap()
{
    static const QHash<QString, qsizetype> map = [] {
        QHash<QString, qsizetype> m;
        for (qsizetype i = 0; i < kTenders().size(); ++i)
            m.insert(kTenders()[i].code, i);
        return m;
    }();
    return map;
}

// Codes that depend on the situation rather than on the market alone. They are only candidates:
// tendersFor still drops one the market does not accept.
QStringList contextExtras(TenderContext context)
{
    switch (context) {
    case TenderContext::sale: return {QStringLiteral("CREDIT")};
    case TenderContext::purchase:
    case TenderContext::expense:
    case TenderContext::payment: return {QStringLiteral("SPLIT")};
    // Quick pay adds nothing, and without a default label the compiler can warn when a new context
    // is not handled here.
    case TenderContext::quickPay: break;
    }
    return {};
}

} // namespace

const QList<Tender> &kTenders()
{
    static const QList<Tender> rows = buildTenders();
    return rows;
}

// The reference points into the static table, so it stays valid for the rest of the run and
// callers need no copy.
const Tender &tender(const QString &code)
{
    const auto it = codeMap().constFind(code);
    if (it == codeMap().cend())
        throw std::invalid_argument(QStringLiteral("unknown tender: %1").arg(code).toStdString());
    return kTenders()[*it];
}

QString tenderLabelKey(const QString &code)
{
    const auto it = codeMap().constFind(code);
    return it == codeMap().cend() ? QStringLiteral("payment.cash") : kTenders()[*it].labelKey;
}

// Differs from tenderLabelKey only for unknown codes: "CHEQUE" gives "payment.cheque" here but
// "payment.cash" there.
QString paymentLabelKey(const QString &code)
{
    const auto it = codeMap().constFind(code);
    return it == codeMap().cend() ? QStringLiteral("payment.") + code.toLower() : kTenders()[*it].labelKey;
}

QStringList tendersFor(const std::optional<QString> &country, TenderContext context)
{
    const QStringList &accepted = marketFor(country).tenders;
    QStringList codes;
    for (const Tender &t : kTenders()) {
        // Credit and split are held back by tone even when the market accepts them, because
        // whether they apply depends on the context. Leaving them in would offer them everywhere,
        // and twice where the context adds them too.
        if (t.tone != TenderTone::credit && t.tone != TenderTone::split && accepted.contains(t.code))
            codes.append(t.code);
    }
    // With a market accepting CARD, CASH, SPLIT and CREDIT, a sale gets CASH, CARD, CREDIT, a
    // purchase gets CASH, CARD, SPLIT and quick pay just CASH, CARD.
    for (const QString &extra : contextExtras(context)) {
        if (accepted.contains(extra))
            codes.append(extra);
    }
    return codes;
}

} // namespace tillora
