#pragma once

#include "core/db/app_database.h"
#include "core/keyboard/app_key_filter.h"
#include "core/network/shown_text.h"
#include "core/utils/debouncer.h"
#include "core/utils/tax.h"
#include "core/utils/tenders.h"
#include "domain/customer.h"
#include "domain/shop_tax.h"
#include "features/pos/data/pos_api_service.h"
#include "platform/completer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QKeyEvent;

namespace tillora {

class AuthProvider;
class CartProvider;
class DateTime;
class HttpClient;
class SaleSubmitter;

// The checkout dialog's state: it takes the active cart of the counter from choosing a tender
// to a recorded sale. Complete builds the sale payload, hands it to the outbox and, once the
// outbox has it, shows the success step with the provisional receipt number, which it
// replaces by the server's as soon as the row is delivered.
//
// A sale is recorded at most once per cart: completing is possible only from the method and
// details steps while nothing is submitting, and once the outbox accepted the sale the flow is
// on the success step and the sold cart is closed, whatever fails afterwards. A failed outbox
// write changes neither the step nor the cart.
//
// The customer belongs to this dialog: the cart's own customer id is neither read nor written.
// Lives from the moment the sale screen opens the dialog until it closes (closed()).
class PaymentModalState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sale screen opens the payment dialog.")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(Step step READ step NOTIFY changed)
    Q_PROPERTY(QString method READ method NOTIFY changed)
    Q_PROPERTY(QStringList methods READ methods CONSTANT)
    Q_PROPERTY(QStringList quickTenders READ quickTenders CONSTANT)
    Q_PROPERTY(QVariant shopCountry READ qmlShopCountry CONSTANT)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(double receivedAmount READ receivedAmount NOTIFY changed)
    Q_PROPERTY(QString receivedText READ receivedText NOTIFY changed)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(double discount READ discount NOTIFY changed)
    Q_PROPERTY(double change READ change NOTIFY changed)
    // The change box: shown once the received amount covers the total.
    Q_PROPERTY(bool changeShown READ isChangeShown NOTIFY changed)
    Q_PROPERTY(bool canComplete READ canComplete NOTIFY changed)
    Q_PROPERTY(QVariantList cashSuggestions READ qmlCashSuggestions NOTIFY changed)
    Q_PROPERTY(QString transactionId READ transactionId NOTIFY changed)
    // A wallet tender: the details step asks for its transaction id.
    Q_PROPERTY(bool transactionIdShown READ isTransactionIdShown NOTIFY changed)
    Q_PROPERTY(bool submitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool newCustomerForm READ isNewCustomerFormShown NOTIFY changed)
    Q_PROPERTY(bool creatingCustomer READ isCreatingCustomer NOTIFY changed)
    Q_PROPERTY(QString customerSearch READ customerSearch NOTIFY changed)
    Q_PROPERTY(QVariantList customers READ qmlFilteredCustomers NOTIFY changed)
    Q_PROPERTY(QVariant selectedCustomer READ qmlSelectedCustomer NOTIFY changed)
    Q_PROPERTY(QString newCustomerName READ newCustomerName NOTIFY changed)
    Q_PROPERTY(QString newCustomerPhone READ newCustomerPhone NOTIFY changed)
    Q_PROPERTY(QString receiptNumber READ receiptNumber NOTIFY changed)
    Q_PROPERTY(QString receiptDate READ receiptDate NOTIFY changed)
    Q_PROPERTY(bool pending READ isPending NOTIFY changed)
    Q_PROPERTY(bool savedOffline READ isSavedOffline NOTIFY changed)
    Q_PROPERTY(bool hasReceiptPrinter READ hasReceiptPrinter NOTIFY changed)
    Q_PROPERTY(double receiptTotal READ receiptTotal NOTIFY changed)
    Q_PROPERTY(QVariant receiptCash READ qmlReceiptCash NOTIFY changed)
    Q_PROPERTY(double receiptChange READ receiptChange NOTIFY changed)

public:
    // The steps of the dialog, in order.
    enum class Step { method, details, customer, success };
    Q_ENUM(Step)

    static constexpr std::chrono::milliseconds kCustomerSearchDelay{400};
    static constexpr int kMinCustomerQuery = 2;
    static const QString kCash;   // "CASH"
    static const QString kCredit; // "CREDIT"

    // How the sale screen opens the dialog.
    struct Options {
        // Opens at the details step with this tender chosen (the quick-pay buttons and keys).
        std::optional<QString> quickPayMethod;
        // Opens at the customer step.
        bool onCustomer = false;
    };

    // What the dialog calls around it; each has a working default.
    struct Hooks {
        // Adds the sale's points to the browse ranking (ProductScores::recordSold).
        std::function<void(const std::optional<QString> &storeId, const QStringList &productIds)> recordSold;
        // Plays a feedback sound (AppAudio::play).
        std::function<void(const QString &name)> playSound;
        // Whether a shown text field has the keyboard focus (isShownTextInputFocused: the
        // details step's amount field, hidden once the sale is done, keeps it until moved).
        std::function<bool()> isTextInputFocused;
        // Whether a default receipt printer is set; unset: it is taken to be.
        std::function<QCoro::Task<bool>()> hasDefaultReceiptPrinter;
        // The interface language ("en", "bn", ...); the current translation's by default.
        std::function<QString()> languageCode;
        // Where the customer search delay runs.
        TimerFactory *timers = nullptr;
        // Registers the key handler with the application's key filter (tests may call
        // handleKey themselves instead).
        bool registerKeys = true;
    };

    // One line of the receipt as sold.
    struct ReceiptLine {
        QString name;
        double quantity = 0;
        double unitPrice = 0;
        std::optional<double> listPrice;

        bool operator==(const ReceiptLine &) const = default;
    };
    // The cart as it was sold, for the success step and the receipt: the cart itself is closed.
    struct ReceiptSnapshot {
        QList<ReceiptLine> lines;
        double subtotal = 0;
        double discount = 0;
        double total = 0;
        TaxMode taxMode = TaxMode::none;
        QList<TaxBreakdownRow> taxBreakdown;
        std::optional<double> cash; // cash and credit sales only
        double change = 0;
    };

    // The cart must outlive the dialog's use of it (it is watched). auth and submitter may be
    // missing: no user means no market (the default tenders), no submitter means nothing can
    // be recorded (Complete fails with "payment.failed"). client: the HTTP client for the
    // customer requests.
    PaymentModalState(CartProvider &cart, AuthProvider *auth, SaleSubmitter *submitter, HttpClient &client,
                      Options options, Hooks hooks, QObject *parent = nullptr);
    // With the default hooks.
    PaymentModalState(CartProvider &cart, AuthProvider *auth, SaleSubmitter *submitter, HttpClient &client,
                      Options options, QObject *parent = nullptr);
    ~PaymentModalState() override;

    // ---- state
    bool isOpen() const { return m_open; }
    Step step() const { return m_step; }
    const QString &method() const { return m_method; }
    const QStringList &methods() const { return m_methods; }
    const QStringList &quickTenders() const { return m_quickTenders; }
    const std::optional<QString> &shopCountry() const { return m_shopCountry; }
    // The active cart's amount to pay, read afresh.
    double total() const;
    double receivedAmount() const { return m_received; }
    const QString &receivedText() const { return m_receivedText; }
    double subtotal() const;
    double discount() const;
    bool isChangeShown() const;
    // Received amount above the total, rounded to cents; 0 otherwise.
    double change() const;
    bool canComplete() const;
    QList<double> cashSuggestions() const;
    const QString &transactionId() const { return m_transactionId; }
    bool isTransactionIdShown() const;
    bool isSubmitting() const { return m_submitting; }
    QString errorText() const { return m_errorText.text(); }
    bool isNewCustomerFormShown() const { return m_newCustomerForm; }
    bool isCreatingCustomer() const { return m_creatingCustomer; }
    const QString &customerSearch() const { return m_customerSearch; }
    const QList<Customer> &customers() const { return m_customers; }
    QList<Customer> filteredCustomers() const;
    const std::optional<Customer> &selectedCustomer() const { return m_selectedCustomer; }
    const QString &newCustomerName() const { return m_newCustomerName; }
    const QString &newCustomerPhone() const { return m_newCustomerPhone; }
    const QString &lastCustomerQuery() const { return m_lastQuery; }
    const QString &receiptNumber() const { return m_receiptNumber; }
    const QString &receiptDate() const { return m_receiptDate; }
    bool isPending() const { return m_pending; }
    bool isSavedOffline() const { return m_savedOffline; }
    bool hasReceiptPrinter() const { return m_hasReceiptPrinter; }
    const ReceiptSnapshot &receipt() const { return m_receipt; }
    double receiptTotal() const { return m_receipt.total; }
    double receiptChange() const { return m_receipt.change; }

    // ---- method and details steps
    Q_INVOKABLE void selectMethod(const QString &code);
    // The received field was edited: a plain decimal number, anything else counts as 0.
    Q_INVOKABLE void setReceivedText(const QString &text);
    // A quick cash amount was picked.
    Q_INVOKABLE void pickCashAmount(double amount);
    Q_INVOKABLE void clearAmount();
    Q_INVOKABLE void setTransactionId(const QString &text);
    // "Change" on the selected customer's card.
    Q_INVOKABLE void changeCustomer();
    // The details step's Back button.
    Q_INVOKABLE void backToMethod();
    // Complete (button, or Enter in the received field): only while it can complete.
    Q_INVOKABLE void complete();

    // ---- customer step
    Q_INVOKABLE void setCustomerSearch(const QString &text);
    Q_INVOKABLE void chooseCustomer(const QString &customerId);
    Q_INVOKABLE void showNewCustomerForm();
    Q_INVOKABLE void hideNewCustomerForm();
    Q_INVOKABLE void setNewCustomerName(const QString &text);
    Q_INVOKABLE void setNewCustomerPhone(const QString &text);
    Q_INVOKABLE void saveNewCustomer();

    // ---- success step
    Q_INVOKABLE void newSale();
    Q_INVOKABLE void printReceipt();
    Q_INVOKABLE void sendReceipt();
    Q_INVOKABLE void setupPrinter();

    // The header's close button: not while submitting, and there is none on the success step.
    Q_INVOKABLE void headerClose();
    // The dialog's route was popped from outside (e.g. a sign-out redirect).
    Q_INVOKABLE void dismiss();

    // A tender's label key, and an amount as the dialog writes it.
    Q_INVOKABLE QString labelKeyFor(const QString &code) const { return tenderLabelKey(code); }
    Q_INVOKABLE QString formatAmount(double amount) const;
    // A customer's avatar letter: the first letter of the name in upper case, "?" for no name.
    Q_INVOKABLE static QString avatarLetter(const QString &name);
    // A customer row's second line: the phone, "No phone" when there is none.
    Q_INVOKABLE static QString phoneLine(const QVariant &phone);
    // formatMoney in the dialog's language (change, quick cash, the cash summary).
    Q_INVOKABLE QString formatMoneyAmount(double amount) const;

    // The dialog's key handler: true consumes the key.
    bool handleKey(const QKeyEvent &event);

    // Records the sale. overrideCash: the cash received to record instead of the typed amount.
    QCoro::Task<void> handleComplete();
    QCoro::Task<void> handleComplete(std::optional<double> overrideCash);
    QCoro::Task<void> fetchCustomers(QString query);
    QCoro::Task<void> handleCreateCustomer();

    // The receipt's date text: the language's numeric date and time with seconds; the fixed
    // pattern "M/d/yyyy, h:mm:ss a" when the language cannot be formatted.
    static QString formatReceiptDate(const QString &languageCode, const DateTime &shopLocalTime);
    // The error box's text for a failure: the server's "error" text when its answer has one,
    // else "payment.storageFull" when the device has no room left for it, else the usual error text with
    // "payment.failed" as the fallback.
    static QString errorMessage(const std::exception &error);
    // The same, written again whenever it is read, so the error box follows a language switch.
    static ShownText errorShown(std::exception_ptr error);

signals:
    void changed();
    // Once, when the dialog closes (any of its ways).
    void closed();
    // The success step's print action and printer set-up.
    void printReceiptRequested();
    void sendReceiptRequested();
    void printerSetupRequested();

private:
    void open();
    void close();
    void notify();
    void setCashReceived(double amount);
    void watchReceipt(qint64 rowId, std::optional<Completer<bool>> delivered);
    QCoro::Task<void> awaitDelivery(qint64 rowId, Completer<bool> delivered);
    QCoro::Task<void> lookUpPrinter();
    void runAfterSale(const char *what, const std::function<void()> &step);
    QString languageCode() const;
    bool cartHasLines() const;

    QVariant qmlShopCountry() const { return m_shopCountry ? QVariant(*m_shopCountry) : QVariant(); }
    QVariantList qmlCashSuggestions() const;
    QVariantList qmlFilteredCustomers() const;
    QVariant qmlSelectedCustomer() const;
    QVariant qmlReceiptCash() const;

    QPointer<CartProvider> m_cart;
    QPointer<AuthProvider> m_auth;
    QPointer<SaleSubmitter> m_submitter;
    PosApiService m_api;
    Options m_options;
    Hooks m_hooks;

    Step m_step = Step::method;
    QString m_method;
    QStringList m_methods;
    QStringList m_quickTenders;
    std::optional<QString> m_shopCountry;
    double m_received = 0;
    QString m_receivedText;
    QString m_transactionId;
    QString m_receiptNumber;
    QString m_receiptDate;
    bool m_pending = false;
    bool m_savedOffline = false;
    DbWatch m_receiptWatch;
    qint64 m_watchedRow = 0;
    ShownText m_errorText;
    bool m_submitting = false;
    bool m_newCustomerForm = false;
    bool m_creatingCustomer = false;
    QString m_customerSearch;
    std::optional<Customer> m_selectedCustomer;
    QList<Customer> m_customers;
    Debouncer m_customerSearchDelay;
    QString m_lastQuery;
    QString m_newCustomerName;
    QString m_newCustomerPhone;
    ReceiptSnapshot m_receipt;
    bool m_hasReceiptPrinter = true;
    KeyHandlerRegistration m_keys;
    bool m_open = false;
};

using PaymentStep = PaymentModalState::Step;

// The success step's cash summary: the cash received when above 0 (cash sales, and credit sales
// with part paid now); none otherwise.
std::optional<double> cashSummaryAmount(const PaymentModalState::ReceiptSnapshot &receipt);

} // namespace tillora
