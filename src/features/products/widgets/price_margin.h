#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// Profit per unit and margin on cost. Nothing is rounded here: callers format as they need.
struct Margin {
    double profit = 0;
    double percent = 0;
    bool isLoss = false;
    bool isZero = false;
};

// None when either price is not above 0: there is no margin to show then.
std::optional<Margin> computeMargin(double cost, double selling);

// The chip of a margin: "+13%", "0%" or "-20%" (a loss under half a percent reads "-0%").
QString marginChipText(const Margin &margin);
QColor marginChipColor(const Margin &margin);

// What the price field starts with: nothing for 0 (its hint shows), else the number as
// typed by hand ("250", "12.5").
QString priceInputInitialText(double value);
// The typed text as a price; 0 for text that is not a number ("", ".").
double priceInputValue(const QString &text);

// The rules of the price field and the margin chip. QML reaches them as "PriceRules".
class PriceRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Digits with at most one point: no sign, no grouping, no comma.
    Q_PROPERTY(QString decimalPattern READ decimalPattern CONSTANT)

public:
    static constexpr QRgb kLossColor = 0xEF4444;
    static constexpr QRgb kZeroColor = 0xF59E0B;
    static constexpr QRgb kProfitColor = 0x2EBA7C;

    explicit PriceRules(QObject *parent = nullptr);

    static QString decimalPattern() { return QStringLiteral("^\\d*\\.?\\d*$"); }

    // { profit, percent, isLoss, isZero }, or null when there is no margin.
    Q_INVOKABLE static QVariant margin(double cost, double selling);
    // For a map made by margin().
    Q_INVOKABLE static QString chipText(const QVariantMap &margin);
    Q_INVOKABLE static QColor chipColor(const QVariantMap &margin);
    Q_INVOKABLE static QString initialText(double value) { return priceInputInitialText(value); }
    Q_INVOKABLE static double valueOf(const QString &text) { return priceInputValue(text); }
    // The active currency's symbol, shown in front of a price.
    Q_INVOKABLE static QString symbol();
};

} // namespace tillora
