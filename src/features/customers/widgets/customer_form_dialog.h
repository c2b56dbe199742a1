#pragma once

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
class CustomerFormState : public QObject {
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
    ~CustomerFormState() override;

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
    bool isDirty() const;

    // Save, or the keyboard's save action: nothing for a blank name or while saving.
    Q_INVOKABLE void submit();
    // The close button and Cancel: asks when dirty, closes without a result on "discard".
    Q_INVOKABLE void requestClose();
    // A tap outside, Escape, back: closes at once when clean, else asks as requestClose does.
    Q_INVOKABLE void dismiss();
    // The view is gone: late answers are dropped; the result, if none was given, is none.
    Q_INVOKABLE void viewGone();

    // Where the discard question is asked (the dialog view).
    void setView(QObject *view) { m_view = view; }

    // true after a save; none when closed in any other way.
    Completer<std::optional<bool>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    // The view closes itself on this.
    void finished();

private:
    QCoro::Task<void> runSave();
    QCoro::Task<void> askThenClose();
    void finish(std::optional<bool> saved);
    void notify();

    CustomersApiService m_api;
    std::optional<Customer> m_customer;
    QString m_name;
    QString m_phone;
    QString m_address;
    bool m_saving = false;
    bool m_asking = false;
    bool m_gone = false;
    QPointer<QObject> m_view;
    Completer<std::optional<bool>> m_result;
};

// Opens the customer form over the window that holds `context`: edits `customer` when given,
// else creates one. Answers true after a save, none otherwise (or without a window to show it in).
QCoro::Task<std::optional<bool>> showCustomerFormDialog(QObject *context, std::optional<Customer> customer);
QCoro::Task<std::optional<bool>> showCustomerFormDialog(QObject *context);

} // namespace tillora
