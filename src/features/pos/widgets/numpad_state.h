#pragma once

#include "core/keyboard/app_key_filter.h"
#include "platform/completer.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QKeyEvent;

namespace tillora {

// The keypad rules the numpad sheets share: what a key does to the typed text.
namespace numpad {
// The twelve keys, three to a row: "1" ... "9", ".", "0", "BACK".
QStringList keys();
// The key a key press stands for ("0"-"9", ".", "BACK", "ENTER", "ESCAPE"), or empty.
QString keyFor(const QKeyEvent &event);
// One key press on a sheet: Enter confirms, Escape closes, a keypad key is pressed. False when
// the press is none of the keypad's, so it goes on to whoever else listens.
template <typename Confirm, typename Close, typename Press>
bool dispatchKey(const QKeyEvent &event, Confirm confirm, Close close, Press press)
{
    const QString key = keyFor(event);
    if (key.isEmpty())
        return false;
    if (key == QLatin1String("ENTER"))
        confirm();
    else if (key == QLatin1String("ESCAPE"))
        close();
    else
        press(key);
    return true;
}
// "BACK" drops the last character; "." is added once; a digit replaces a lone "0".
QString applyKey(const QString &entry, const QString &key);
// The text read as a typed number; 0 for "", "." or anything that is not one.
double entryValue(const QString &entry);
// Whole values without decimals ("3"), others in their shortest form ("2.5"), after rounding
// to 3 decimals.
QString formatQuantity(double quantity);
} // namespace numpad

// The loose-good numpad: the quantity in the unit, or the money amount the customer wants,
// with the other figure live, presets that confirm at once, a line limit of 10000 units, and a
// warning (only) above the stock. Its view (SmartNumpadModal.qml) draws this state.
class NumpadState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the sale screen.")
    Q_PROPERTY(QString mode READ modeName NOTIFY changed)
    Q_PROPERTY(QString entry READ entry NOTIFY changed)
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)
    Q_PROPERTY(QString displaySuffix READ displaySuffix NOTIFY changed)
    Q_PROPERTY(QString secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(bool capHit READ capHit NOTIFY changed)
    Q_PROPERTY(QString capText READ capText CONSTANT)
    Q_PROPERTY(bool exceedsStock READ exceedsStock NOTIFY changed)
    Q_PROPERTY(QString overStockText READ overStockText CONSTANT)
    Q_PROPERTY(bool isValid READ isValid NOTIFY changed)
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString priceLine READ priceLine CONSTANT)
    Q_PROPERTY(QString byAmountLabel READ byAmountLabel CONSTANT)
    Q_PROPERTY(QString presetsHeading READ presetsHeading CONSTANT)
    Q_PROPERTY(QStringList presetLabels READ presetLabels CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)

public:
    enum class Mode { qty, amount };

    static constexpr double kLineLimit = 10000;

    struct Input {
        QString productName;
        QString unit;
        double stock = 0;
        double unitPrice = 0;
        std::optional<double> initialQuantity;
        QString language = QStringLiteral("en");
    };

    // registerKeys: take the keys through the application's key filter while open (tests
    // call handleKey themselves).
    explicit NumpadState(Input input, bool registerKeys = true, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    const QString &entry() const { return m_entry; }
    bool capHit() const { return m_capHit; }
    double calculatedQty() const;
    double calculatedAmount() const;
    bool isValid() const { return calculatedQty() > 0; }
    bool exceedsStock() const;
    bool isEdit() const { return m_input.initialQuantity.has_value(); }
    QList<double> presets() const;

    QString modeName() const { return m_mode == Mode::qty ? QStringLiteral("qty") : QStringLiteral("amount"); }
    // The entry in the language's digits ("0" while empty).
    QString displayText() const;
    QString displaySuffix() const;
    QString secondaryText() const;
    QString capText() const;
    QString overStockText() const;
    const QString &productName() const { return m_input.productName; }
    QString priceLine() const;
    QString byAmountLabel() const;
    QString presetsHeading() const;
    QStringList presetLabels() const;
    QString confirmLabel() const;

    // "qty" or "amount": empties the entry and clears the cap flag.
    Q_INVOKABLE void selectMode(const QString &mode);
    // A keypad key: "0"-"9", ".", "BACK" or "CLEAR".
    Q_INVOKABLE void press(const QString &key);
    // A preset chip: confirms its quantity at once.
    Q_INVOKABLE void selectPreset(int index);
    Q_INVOKABLE void confirm();
    // Closed without confirming (close button, Escape, a tap outside, the view gone).
    Q_INVOKABLE void close();

    // The sheet's keys: true when it took the key.
    bool handleKey(const QKeyEvent &event);

    // The confirmed quantity, or none; completed once.
    Completer<std::optional<double>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    void finished();

private:
    bool wouldExceedCap(const QString &candidate) const;
    QString unitName() const;
    void finish(std::optional<double> quantity);

    Input m_input;
    Mode m_mode = Mode::qty;
    QString m_entry;
    bool m_capHit = false;
    Completer<std::optional<double>> m_result;
    KeyHandlerRegistration m_keys;
};

} // namespace tillora
