#pragma once

#include "core/widgets/refresh.h"
#include "domain/customer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class CustomersProvider;
class UrlLauncher;

// What the customer directory page works out beside its CustomersProvider: the row texts and
// tones, the footer caption and pager label, the figure cards' texts, and the row actions
// (create, receive a payment, remind by message). The view (CustomersScreen.qml) only binds.
class CustomersScreenState : public QObject, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(tillora::Refreshable)
    QML_ELEMENT
    Q_PROPERTY(tillora::CustomersProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

public:
    using FormDialog = std::function<QCoro::Task<std::optional<bool>>(QObject *context)>;
    using PaymentSheet = std::function<QCoro::Task<std::optional<bool>>(QObject *context, Customer customer)>;

    explicit CustomersScreenState(QObject *parent = nullptr);
    ~CustomersScreenState() override;

    CustomersProvider *provider() const { return m_provider; }
    void setProvider(CustomersProvider *provider);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    // Tests replace the dialogs and the launcher.
    void setFormDialog(FormDialog dialog) { m_formDialog = std::move(dialog); }
    void setPaymentSheet(PaymentSheet sheet) { m_paymentSheet = std::move(sheet); }
    void setLauncher(UrlLauncher *launcher) { m_launcher = launcher; }

    // Row i: { id, name, initial, phone, due, tone ("rose", "green", "blue"), dueTone ("rose",
    // "green", "muted"), hasDue }.
    Q_INVOKABLE QVariantMap row(int index) const;
    // "SHOWING 5 OF 25 CUSTOMERS" as { text, parts }: parts are the caption's words with the
    // two numbers flagged for emphasis ({ text, strong }).
    Q_INVOKABLE QVariantList captionParts() const;
    Q_INVOKABLE QString caption() const;
    Q_INVOKABLE QString pagerLabel() const;
    // The three figure cards: { value, suffix, hint, tone, meterValue, meterMax }.
    Q_INVOKABLE QVariantMap figures() const;
    // "/customers/<id>" of a row.
    Q_INVOKABLE QString rowLocation(int index) const;

    // Pull-to-refresh and the header's refresh: the directory again, past the cached answers.
    QCoro::Task<void> refresh() override;
    Q_INVOKABLE void reloadFromServer();

    Q_INVOKABLE void openCreate();
    Q_INVOKABLE void receive(int index);
    Q_INVOKABLE void remind(int index);
    // The reminder's text and recipient for a customer (what remind hands to the messaging app).
    QString reminderText(const Customer &customer) const;

signals:
    void providerChanged();
    void viewChanged();

private:
    QCoro::Task<void> runCreate();
    QCoro::Task<void> runReceive(Customer customer);
    QCoro::Task<void> runRemind(Customer customer);
    std::optional<Customer> customerAt(int index) const;

    QPointer<CustomersProvider> m_provider;
    QPointer<QObject> m_view;
    FormDialog m_formDialog;
    PaymentSheet m_paymentSheet;
    UrlLauncher *m_launcher = nullptr;
};

} // namespace tillora
