#pragma once

#include "core/widgets/text_controller.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// One purchase line of a payment split over the lines: what it still owes and the amount typed
// for it. The text lives in its own controller, which the row view binds both ways.
class AllocationRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PaymentAllocationController.")
    Q_PROPERTY(QString purchaseItemId READ purchaseItemId CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(double due READ due CONSTANT)
    Q_PROPERTY(bool settled READ settled CONSTANT)
    Q_PROPERTY(QString dueText READ dueText CONSTANT)
    Q_PROPERTY(tillora::TextController *controller READ controller CONSTANT)
    Q_PROPERTY(double amount READ amount NOTIFY changed)
    Q_PROPERTY(bool exceedsDue READ exceedsDue NOTIFY changed)

public:
    AllocationRow(const StockPurchaseItem &item, QObject *parent = nullptr);

    QString purchaseItemId() const { return m_id; }
    QString productName() const { return m_name; }
    // Total minus paid to 2 decimals, never below 0.
    double due() const { return m_due; }
    // Nothing left to pay on it (at most half a cent): no amount box.
    bool settled() const { return m_due <= 0.005; }
    // "Due ৳40" or "Fully paid", in the interface language.
    QString dueText() const;
    TextController *controller() const { return m_text; }
    // The trimmed text as a finite number above 0; anything else counts as 0.
    double amount() const;
    // More than half a cent above the line's due.
    bool exceedsDue() const { return amount() > m_due + 0.005; }

    // Writes the due with exactly two decimals; the view then drops its cursor and any text
    // still being composed.
    void fill();
    // Stops listening to the text and releases it.
    void release();

signals:
    void changed();
    // The text was replaced by fill(), not typed.
    void filled();

private:
    QString m_id;
    QString m_name;
    double m_due;
    TextController *m_text;
};

// A payment split over a purchase's lines: one row per line in item order, checked against
// each line's due and against the purchase's outstanding amount when it was made (the header
// due). Every change of a row's text notifies. Rows and dues never change after construction.
class PaymentAllocationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the payment form.")
    Q_PROPERTY(QVariantList rows READ rowObjects CONSTANT)
    Q_PROPERTY(double headerDue READ headerDue CONSTANT)
    Q_PROPERTY(int owingLineCount READ owingLineCount CONSTANT)
    Q_PROPERTY(bool canPickProducts READ canPickProducts CONSTANT)
    Q_PROPERTY(double allocatedTotal READ allocatedTotal NOTIFY changed)
    Q_PROPERTY(bool hasRowError READ hasRowError NOTIFY changed)
    Q_PROPERTY(bool exceedsHeaderDue READ exceedsHeaderDue NOTIFY changed)
    Q_PROPERTY(bool isValid READ isValid NOTIFY changed)

public:
    PaymentAllocationController(const QList<StockPurchaseItem> &items, double headerDue, QObject *parent = nullptr);
    ~PaymentAllocationController() override;

    // A copy of the rows.
    QList<AllocationRow *> rows() const { return m_rows; }
    QVariantList rowObjects() const;
    double headerDue() const { return m_headerDue; }
    // Rows owing more than half a cent.
    int owingLineCount() const;
    // More than one line owes: splitting is worth offering.
    bool canPickProducts() const { return owingLineCount() > 1; }
    // The rows' amounts summed in row order, to 2 decimals.
    double allocatedTotal() const;
    bool hasRowError() const;
    bool exceedsHeaderDue() const { return allocatedTotal() > m_headerDue + 0.005; }
    bool isValid() const;

    // Every row of the line gets its full due.
    Q_INVOKABLE void fillRow(const QString &purchaseItemId);
    // The rows with more than half a cent, in row order, their amounts as typed (not rounded).
    QList<PurchasePaymentAllocationInput> toPayload() const;
    // Stops listening to every row and releases their texts; the rows read as empty afterwards.
    void dispose();

signals:
    void changed();

private:
    QList<AllocationRow *> m_rows;
    double m_headerDue;
    bool m_disposed = false;
};

} // namespace tillora
