#pragma once

#include "core/keyboard/app_key_filter.h"
#include "core/utils/debouncer.h"
#include "core/widgets/record_detail_flow.h"
#include "domain/customer.h"
#include "features/customers/data/customers_api_service.h"
#include "platform/completer.h"
#include "platform/timers.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

class QKeyEvent;
class QObject;

namespace tillora {

class HttpClient;

// The receive-payment sheet's state: a lump payment against a customer's due, for a given
// customer or one picked by search, recorded on the server at once (customer payments never go
// through the outbox).
//
// One series of attempts of one payment carries one `offlineSyncId`, renewed only after a
// success: a confirm after a failure sends the same id, and the server records it once. While a
// payment runs the sheet cannot be closed in any way (Escape, the close button, a tap outside,
// back): closing it then would lose the answer of a payment the server may already have
// recorded, and a new sheet would send it again under a new id.
//
// Amounts are keyed as text; at most two decimals are taken, and the amount checked and sent is
// rounded to cents. The view (ReceivePaymentSheet.qml) only shows this state and hands presses
// back.
class ReceivePaymentState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showReceivePaymentSheet.")
    Q_PROPERTY(bool lockedToCustomer READ lockedToCustomer CONSTANT)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool showBackArrow READ showBackArrow NOTIFY changed)
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString readout READ readout NOTIFY changed)
    Q_PROPERTY(int readoutPixelSize READ readoutPixelSize NOTIFY changed)
    Q_PROPERTY(QString currencySymbol READ currencySymbolText NOTIFY changed)
    Q_PROPERTY(bool showFullDue READ showFullDue NOTIFY changed)
    Q_PROPERTY(QString fullDueLabel READ fullDueLabel NOTIFY changed)
    Q_PROPERTY(bool overpay READ overpay NOTIFY changed)
    Q_PROPERTY(QString overDueText READ overDueText NOTIFY changed)
    Q_PROPERTY(QStringList methods READ methods CONSTANT)
    Q_PROPERTY(QString method READ method NOTIFY changed)
    Q_PROPERTY(bool valid READ isValid NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
    Q_PROPERTY(bool canClose READ canClose NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
    Q_PROPERTY(QVariantList pickerRows READ pickerRows NOTIFY changed)
    Q_PROPERTY(bool pickerLoading READ pickerLoading NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)

public:
    static constexpr double kMaxAmount = 9999999;
    static constexpr std::chrono::milliseconds kSearchDelay{300};
    static constexpr int kMinSearch = 2;
    static constexpr int kMaxDecimals = 2;

    using IdGenerator = std::function<QString()>;

    // Locked to `customer` when given, else the picker first. country: the organisation's
    // market (none without a signed-in user), for the payment methods. timers: the picker's
    // search delay. newId: the payment's retry-safe id (a random UUID v4 by default).
    ReceivePaymentState(std::optional<Customer> customer, std::optional<QString> country, HttpClient &client,
                        TimerFactory &timers, IdGenerator newId, QObject *parent = nullptr);
    ~ReceivePaymentState() override;

    bool lockedToCustomer() const { return m_locked; }
    bool hasCustomer() const { return m_customer.has_value(); }
    const std::optional<Customer> &customer() const { return m_customer; }
    QString title() const;
    QString subtitle() const;
    bool showBackArrow() const { return !m_locked && m_customer.has_value(); }
    QString amountText() const { return m_amountText; }
    QString readout() const;
    int readoutPixelSize() const;
    QString currencySymbolText() const;
    double due() const;
    bool showFullDue() const { return due() > 0; }
    QString fullDueLabel() const;
    // The amount read from the text and rounded to cents; 0 when it is not a number.
    double amount() const;
    bool overpay() const;
    QString overDueText() const;
    QStringList methods() const { return m_methods; }
    QString method() const { return m_method; }
    bool isValid() const;
    bool busy() const { return m_payment.busy(); }
    bool canConfirm() const { return isValid() && !busy(); }
    bool canClose() const { return !busy(); }
    QString confirmLabel() const;
    QString offlineSyncId() const { return m_payment.offlineSyncId(); }
    QVariantList pickerRows() const;
    const QList<Customer> &rows() const { return m_rows; }
    bool pickerLoading() const { return m_pickerLoading; }
    QString searchText() const { return m_searchText; }

    // The due as the amount field takes it: the shortest decimal text, no trailing ".0".
    static QString trimZero(double due);
    // The first character of a name as the avatar shows it ("?" for an empty name).
    static QString initialOf(const QString &name);

    // The keypad and the keyboard: "0"–"9", "." or "BACK".
    Q_INVOKABLE void handleNumpad(const QString &key);
    Q_INVOKABLE void fillFullDue();
    Q_INVOKABLE QString methodLabel(const QString &code) const;
    Q_INVOKABLE void selectMethod(const QString &code);
    // Nothing unless valid and not busy.
    Q_INVOKABLE void confirm();
    // The picker.
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void selectRow(int index);
    Q_INVOKABLE void clearSelection();
    // Close button, Escape, a tap outside, back: answers whether the sheet may close (never
    // while busy); when it may, the sheet finishes with no result.
    Q_INVOKABLE bool requestClose();
    // The view is gone: late answers are dropped and the timer stops.
    Q_INVOKABLE void viewGone();

    // The keys of the sheet while it is open: claims the keys it acts on.
    bool handleKey(const QKeyEvent &event);
    // Registers handleKey with the app-wide filter (modal tier) until the sheet finishes.
    void listenToKeys();

    // true after a recorded payment; none when closed in any other way.
    Completer<std::optional<bool>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

    // The picker's first search (the view calls it when shown).
    Q_INVOKABLE void startPicker();

signals:
    void changed();
    // The view closes itself on this.
    void finished();

private:
    QCoro::Task<void> runSearch(QString query);
    QCoro::Task<void> runPayment();
    void finish(std::optional<bool> paid);
    void notify();

    CustomersApiService m_api;
    Debouncer m_search;
    RecordedPayment m_payment;
    bool m_locked = false;
    std::optional<Customer> m_customer;
    QString m_amountText;
    QString m_method = QStringLiteral("CASH");
    QStringList m_methods;
    QList<Customer> m_rows;
    bool m_pickerLoading = true;
    QString m_searchText;
    int m_searchGeneration = 0;
    bool m_gone = false;
    KeyHandlerRegistration m_keys;
    Completer<std::optional<bool>> m_result;
};

// Opens the receive-payment sheet in the window that holds `context`: a centred dialog from a
// window width of 640, else a bottom sheet. Answers true after a recorded payment, none when it
// was closed in any other way (or when there is no window to show it in).
QCoro::Task<std::optional<bool>> showReceivePaymentSheet(QObject *context, std::optional<Customer> customer);

} // namespace tillora
