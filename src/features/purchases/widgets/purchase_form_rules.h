#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The translation key naming a purchase payment method: unpaid purchases carry "CREDIT",
// which the purchase tenders never offer, so it has a key of its own; every other code is
// named as the tender table names it.
QString purchasePaymentMethodLabelKey(const QString &code);
QString purchasePaymentMethodLabel(const QString &code);

// The vendor names offered under a vendor input: those whose lower-cased text holds the
// lower-cased input as typed (not trimmed), in the given order; all of them for no input.
QStringList filterVendorSuggestions(const QStringList &suggestions, const QString &text);

// The decisions of the purchase form pieces, for QML as the singleton "PurchaseFormRules".
class PurchaseFormRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int pickerDialogMaxWidth MEMBER m_pickerDialogMaxWidth CONSTANT)
    Q_PROPERTY(int pickerListMaxHeight MEMBER m_pickerListMaxHeight CONSTANT)
    Q_PROPERTY(double sheetMaxHeight MEMBER m_sheetMaxHeight CONSTANT)

public:
    static constexpr int kPickerDialogMaxWidth = 480;
    static constexpr int kPickerListMaxHeight = 450;
    // Of the window's height.
    static constexpr double kSheetMaxHeight = 0.92;

    explicit PurchaseFormRules(QObject *parent = nullptr);

    // Views translate the key with qsTr, so a language switch redraws the label.
    Q_INVOKABLE static QStringList filterVendorSuggestions(const QStringList &suggestions, const QString &text)
    {
        return tillora::filterVendorSuggestions(suggestions, text);
    }
    Q_INVOKABLE static QString paymentMethodLabelKey(const QString &code) { return purchasePaymentMethodLabelKey(code); }

private:
    int m_pickerDialogMaxWidth = kPickerDialogMaxWidth;
    int m_pickerListMaxHeight = kPickerListMaxHeight;
    double m_sheetMaxHeight = kSheetMaxHeight;
};

} // namespace tillora
