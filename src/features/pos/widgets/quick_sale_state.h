#pragma once

#include "core/keyboard/app_key_filter.h"
#include "features/pos/screens/pos_screen_presenter.h"
#include "platform/completer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QKeyEvent;

namespace tillora {

// The quick sale sheet: an amount typed on the keypad and an optional note, for a sale without
// a catalogue product. It only collects the entry; the sale screen turns it into a cart line.
class QuickSaleState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the sale screen.")
    Q_PROPERTY(QString entry READ entry NOTIFY changed)
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)
    Q_PROPERTY(QString currencySymbol READ currency CONSTANT)
    Q_PROPERTY(bool isValid READ isValid NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    // While the note field has the focus the keys are the field's.
    Q_PROPERTY(bool noteFocused READ noteFocused WRITE setNoteFocused NOTIFY changed)

public:
    static constexpr double kMaxAmount = 9999999;

    explicit QuickSaleState(QString language, bool registerKeys = true, QObject *parent = nullptr);

    const QString &entry() const { return m_entry; }
    QString displayText() const { return m_entry.isEmpty() ? QStringLiteral("0") : m_entry; }
    QString currency() const;
    double amount() const;
    bool isValid() const;
    QString confirmLabel() const;
    const QString &note() const { return m_note; }
    void setNote(const QString &note);
    bool noteFocused() const { return m_noteFocused; }
    void setNoteFocused(bool focused);

    Q_INVOKABLE void press(const QString &key);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void close();
    bool handleKey(const QKeyEvent &event);

    Completer<std::optional<QuickSaleResult>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    void finished();

private:
    void finish(std::optional<QuickSaleResult> result);

    QString m_language;
    QString m_entry;
    QString m_note;
    bool m_noteFocused = false;
    Completer<std::optional<QuickSaleResult>> m_result;
    KeyHandlerRegistration m_keys;
};

} // namespace tillora
