#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The decisions of the filter sheet and the multi-select pickers' add bar. QML reaches them as
// the singleton "PickerRules".
class PickerRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int filterDialogFrom MEMBER m_filterDialogFrom CONSTANT)
    Q_PROPERTY(int filterDialogMaxWidth MEMBER m_filterDialogMaxWidth CONSTANT)
    Q_PROPERTY(double filterSheetMaxHeight MEMBER m_filterSheetMaxHeight CONSTANT)

public:
    // Filters open in a centred dialog from this window width, else in a bottom sheet.
    static constexpr int kFilterDialogFrom = 1024;
    static constexpr int kFilterDialogMaxWidth = 420;
    // Of the window's height.
    static constexpr double kFilterSheetMaxHeight = 0.9;

    explicit PickerRules(QObject *parent = nullptr);

    Q_INVOKABLE static bool filterUsesDialog(double windowWidth) { return windowWidth >= kFilterDialogFrom; }
    // "ADD 3 SELECTED": the add bar's label with the count in decimal, upper-cased.
    Q_INVOKABLE static QString addSelectedLabel(int count);

private:
    int m_filterDialogFrom = kFilterDialogFrom;
    int m_filterDialogMaxWidth = kFilterDialogMaxWidth;
    double m_filterSheetMaxHeight = kFilterSheetMaxHeight;
};

} // namespace tillora
