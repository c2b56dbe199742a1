#pragma once

#include "core/widgets/guarded_form_state.h"
#include "platform/completer.h"
#include "domain/customer.h"
#include "features/customers/data/customers_api_service.h"
#include "platform/completer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The customer form's state: create a customer (no customer given) or edit one, with its name,
// phone and address as typed. Save needs a name that is not blank; a save running cannot be
// started twice. Closing with unsaved input asks first (the discard question); the close button
// stays usable while a save runs, and a save that ends after the dialog closed shows nothing.
// The view (CustomerFormDialog.qml) only shows this state and hands presses back.
class CustomerFormState : public GuardedFormState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showCustomerFormDialog.")
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool dirty READ isDirty NOTIFY changed)

public:
    CustomerFormState(std::optional<Customer> customer, HttpClient &client, QObject *parent = nullptr);

    bool isEdit() const { return m_customer.has_value(); }
    QString title() const;
    QString name() const { return m_name; }
    QString phone() const { return m_phone; }
    QString address() const { return m_address; }
    void setName(const QString &text);
    void setPhone(const QString &text);
    void setAddress(const QString &text);
    bool saving() const { return m_saving; }
    // A trimmed name and no save running; also when nothing changed.
    bool canSave() const { return !m_name.trimmed().isEmpty() && !m_saving; }
    // Create: any trimmed field not empty. Edit: a trimmed field differs from the customer's.
    bool isDirty() const override;

    // Save, or the keyboard's save action: nothing for a blank name or while saving.
    Q_INVOKABLE void submit();

    // true after a save; none when closed in any other way.
    Completer<std::optional<bool>> result() const { return m_result; }
    bool isFinished() const override { return m_result.isCompleted(); }

protected:
    void answer(const QVariant &result) override;

private:
    QCoro::Task<void> runSave();

    CustomersApiService m_api;
    std::optional<Customer> m_customer;
    QString m_name;
    QString m_phone;
    QString m_address;
    bool m_saving = false;
    Completer<std::optional<bool>> m_result;
};

// Opens the customer form over the window that holds `context`: edits `customer` when given,
// else creates one. Answers true after a save, none otherwise (or without a window to show it in).
QCoro::Task<std::optional<bool>> showCustomerFormDialog(QObject *context, std::optional<Customer> customer);
QCoro::Task<std::optional<bool>> showCustomerFormDialog(QObject *context);

} // namespace tillora
