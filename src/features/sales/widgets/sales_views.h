#pragma once

#include "domain/payment_details.h"
#include "domain/sale.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// What the sales history's pieces and the sale's on-screen receipt draw, worked out in one place
// so the views only lay it out.

// The label of a filter option: the translation of "sales." + the option.
QString salesFilterLabel(const QString &value);

// One sale card of the history grid. Keys: voided, accent, surface, border (transparent when
// none), tile, icon, amountCaption, amount, amountColor, struck, receipt ("#" + number), time,
// methodCaption, method, pill, pillColor, pillText, strip, ink, muted, rule. A voided card's
// colours are already desaturated.
QVariantMap historyCardFace(const Sale &sale, const QString &language);

// The store a receipt is headed with: the active store's, or "TILLORA" alone.
struct ReceiptStore {
    QString name;
    std::optional<QString> address;
    std::optional<QString> phone;

    bool operator==(const ReceiptStore &) const = default;
};
// The session's active store as a receipt header.
ReceiptStore activeReceiptStore();

// One label/value row of the receipt's payment or totals block. tone: "" (dark), "green",
// "red", "accent", "voided" (grey and struck through).
struct ReceiptRow {
    QString label;
    QString value;
    bool mono = false;
    QString tone;
    bool strong = false; // the total: bold, larger, under a thin rule

    bool operator==(const ReceiptRow &) const = default;
};

struct ReceiptLine {
    QString name;
    std::optional<QString> listPrice; // struck through before the unit price
    QString unitLine;                 // "৳10.00 x 2"
    QString total;
    bool struck = false;

    bool operator==(const ReceiptLine &) const = default;
};

// Everything the receipt card shows, in order. The card adds nothing up: every amount is the
// sale's as the server sent it.
struct ReceiptCard {
    QString storeName;
    std::optional<QString> address;
    std::optional<QString> phoneLine; // "Tel: ..."
    QString receiptCaption;
    QString receiptNumber;
    QString date;
    bool voided = false;
    QString badge;
    QList<ReceiptLine> lines;
    QList<ReceiptRow> payment; // empty: no payment block
    QList<ReceiptRow> totals;  // subtotal, discount (above 0), total, method

    QVariantMap toVariant() const;
};

ReceiptCard receiptCard(const Sale &sale, const ReceiptStore &store, const QString &language,
                        const PaymentDetails &details, const QString &methodLabel);

// The dashed rule: floor(width / 9) dashes (none under 9).
int dashCount(double width);

// The same for views, in the interface's language:
//   SalesViews.card(sale), SalesViews.label("today"), SalesViews.dateOptions, SalesViews.dashes(w)
class SalesViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList dateOptions READ dateOptions CONSTANT)
    Q_PROPERTY(QStringList statusOptions READ statusOptions CONSTANT)

public:
    explicit SalesViews(QObject *parent = nullptr) : QObject(parent) {}

    static QStringList dateOptions();
    static QStringList statusOptions();

    Q_INVOKABLE QVariantMap card(const tillora::Sale &sale) const;
    Q_INVOKABLE QString label(const QString &value) const { return salesFilterLabel(value); }
    Q_INVOKABLE int dashes(double width) const { return dashCount(width); }
};

} // namespace tillora
