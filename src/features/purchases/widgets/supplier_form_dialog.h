#pragma once

#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"
#include "platform/completer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace tillora {

class HttpClient;

// The supplier form's state: add a supplier (none given) or edit one, with its name, phone and
// notes as typed. Saving needs a name that is not blank and no save running. The answer is the
// supplier as the server saved it; a dialog closed in any other way (cancel, Escape, a tap
// outside, also while a save runs) answers none, and a save that ends after that shows nothing.
// The view (SupplierFormDialog.qml) shows this state and hands presses back.
class SupplierFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showSupplierFormDialog.")
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    // The market's sample number; empty without a known market.
    Q_PROPERTY(QString phoneHint READ phoneHint CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT)
    Q_PROPERTY(int phoneLimit READ phoneLimit CONSTANT)
    Q_PROPERTY(int notesLimit READ notesLimit CONSTANT)

public:
    static constexpr int kNameLimit = 255;
    static constexpr int kPhoneLimit = 30;
    static constexpr int kNotesLimit = 500;
    // The server's answer to a second supplier of the same name (with status 409).
    static constexpr const char *kDuplicateNameMessage = "A supplier with this name already exists.";

    SupplierFormState(std::optional<Supplier> supplier, std::optional<QString> country, HttpClient &client,
                      QObject *parent = nullptr);
    ~SupplierFormState() override;

    bool isEdit() const { return m_supplier.has_value(); }
    QString title() const;
    QString name() const { return m_name; }
    QString phone() const { return m_phone; }
    QString notes() const { return m_notes; }
    // Longer texts are cut at the field's limit.
    void setName(const QString &text);
    void setPhone(const QString &text);
    void setNotes(const QString &text);
    QString phoneHint() const { return m_phoneHint; }
    bool saving() const { return m_saving; }
    bool canSave() const { return !m_name.trimmed().isEmpty() && !m_saving; }
    int nameLimit() const { return kNameLimit; }
    int phoneLimit() const { return kPhoneLimit; }
    int notesLimit() const { return kNotesLimit; }

    // The save button and the save shortcut: nothing for a blank name or while saving.
    Q_INVOKABLE void submit();
    // Cancel (not while saving).
    Q_INVOKABLE void cancel();
    // Escape, back, a tap outside: closes without a result, also while saving.
    Q_INVOKABLE void dismiss();
    // The view is gone: late answers are dropped; the result, if none was given, is none.
    Q_INVOKABLE void viewGone();

    Completer<std::optional<Supplier>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

    // The server's "this name is taken" answer: status 409 with exactly that message.
    static bool isDuplicateName(std::exception_ptr error);

signals:
    void changed();
    // The view closes itself on this.
    void finished();

private:
    QCoro::Task<void> runSave();
    void finish(std::optional<Supplier> saved);
    void notify();

    PurchasesApiService m_api;
    std::optional<Supplier> m_supplier;
    QString m_name;
    QString m_phone;
    QString m_notes;
    QString m_phoneHint;
    bool m_saving = false;
    bool m_gone = false;
    Completer<std::optional<Supplier>> m_result;
};

// Opens the supplier form over the window that holds `context`: edits `supplier` when given, else
// adds one. `country` picks the phone hint. Answers the saved supplier, none otherwise (or without
// a window to show it in).
QCoro::Task<std::optional<Supplier>> showSupplierFormDialog(QObject *context, std::optional<QString> country,
                                                            std::optional<Supplier> supplier);
QCoro::Task<std::optional<Supplier>> showSupplierFormDialog(QObject *context, std::optional<QString> country);

} // namespace tillora
