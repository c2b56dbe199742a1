#pragma once

#include "core/keyboard/app_key_filter.h"
#include "domain/expense.h"
#include "platform/completer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace tillora {

class Clock;

// The outcome of recording an expense: an error text (none on success) and whether it waits
// in the outbox.
struct QuickExpenseSaveResult {
    std::optional<QString> error;
    bool queued = false;
};

// What the quick expense sheet needs of the expenses state: the store's categories (cached,
// then from the server; changed() on every update) and recording one expense, online or
// through the outbox with its "offlineSyncId". The expenses feature's state holder answers
// it; tests use a double.
class QuickExpenseBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<ExpenseCategory> categories() const = 0;
    // Failures come back as the result's error (the server's message, else fallbackError).
    virtual QCoro::Task<QuickExpenseSaveResult> createExpense(QString categoryId, double amount, QString expenseDate,
                                                              QString fallbackError) = 0;

signals:
    void changed();
};

// The quick expense sheet: an amount on the keypad, one category, Save. Save is single-flight
// (button and Enter alike); an error keeps the sheet open with its input.
class QuickExpenseState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the sale screen.")
    Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)
    Q_PROPERTY(QString currencySymbol READ currency CONSTANT)
    Q_PROPERTY(QVariantList categories READ qmlCategories NOTIFY changed)
    Q_PROPERTY(QString selectedCategoryId READ selectedText NOTIFY changed)
    Q_PROPERTY(bool saving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool isValid READ isValid NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY changed)

public:
    static constexpr double kMaxAmount = 9999999;

    struct Hooks {
        std::function<void(const QString &)> playSound;        // AppAudio::play
        std::function<void(const QString &)> successToast;     // AppToast success
        std::function<void(const QString &)> errorToast;       // AppToast error
    };

    // The backend is owned by the sheet and released with it. zone: the shop's time zone.
    QuickExpenseState(std::unique_ptr<QuickExpenseBackend> backend, QString zone, QString language, Hooks hooks,
                      bool registerKeys = true, QObject *parent = nullptr);
    ~QuickExpenseState() override;

    const QString &amountText() const { return m_amountText; }
    QString displayText() const { return m_amountText.isEmpty() ? QStringLiteral("0") : m_amountText; }
    QString currency() const;
    double amount() const;
    // The categories offered: the backend's without the archived ones, in its order.
    QList<ExpenseCategory> activeCategories() const;
    const std::optional<QString> &selectedCategoryId() const { return m_selected; }
    bool isSaving() const { return m_saving; }
    bool isValid() const;
    bool canSave() const { return isValid() && !m_saving; }
    QString saveLabel() const;

    Q_INVOKABLE void press(const QString &key);
    Q_INVOKABLE void selectCategory(const QString &id);
    Q_INVOKABLE void save();
    Q_INVOKABLE void close();
    bool handleKey(const QKeyEvent &event);

    // true: saved; none: closed otherwise.
    Completer<std::optional<bool>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    void finished();

private:
    QCoro::Task<void> runSave();
    void syncDefaultCategory();
    void finish(std::optional<bool> result);
    QVariantList qmlCategories() const;
    QString selectedText() const { return m_selected.value_or(QString()); }

    std::unique_ptr<QuickExpenseBackend> m_backend;
    QString m_zone;
    QString m_language;
    Hooks m_hooks;
    QString m_amountText;
    std::optional<QString> m_selected;
    bool m_saving = false;
    Completer<std::optional<bool>> m_result;
    KeyHandlerRegistration m_keys;
};

// Where the app's quick expense sheet gets its backend: the expenses feature registers its
// factory at start-up. Without one the sheet offers no category and cannot save.
using QuickExpenseBackendFactory = std::function<std::unique_ptr<QuickExpenseBackend>()>;
void setQuickExpenseBackendFactory(QuickExpenseBackendFactory factory);
std::unique_ptr<QuickExpenseBackend> createQuickExpenseBackend();

} // namespace tillora
