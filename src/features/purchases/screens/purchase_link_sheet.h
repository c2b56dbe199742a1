#pragma once

#include "domain/smart_suggestion.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tillora {

// What the barcode-link sheet hands back to the screen that opened it.
struct LinkSheetActions {
    // The user chose to make a new product carrying the code (the sheet has closed).
    std::function<void(const QString &code)> createNew;
    // The code is now the barcode of the suggestion's product (the sheet has closed).
    std::function<void(const SmartSuggestion &suggestion)> linked;
};

// Shows the shared barcode-link sheet (SmartLinkSheet) for `code` over the window of `context`
// and finishes once it has closed, however it closed. A sheet whose context goes away closes
// with it. Without a window (or when the view cannot load) the failure is reported and it
// finishes at once.
QCoro::Task<void> showSmartLinkSheet(QObject *context, QString code, LinkSheetActions actions);

namespace detail {

// Takes the sheet's QML signals to the actions; a child of the sheet.
class LinkSheetRelay : public QObject {
    Q_OBJECT
public:
    LinkSheetRelay(QObject *sheet, LinkSheetActions actions, std::function<void()> finished);

public slots:
    void onLinked(const QString &productId, const QString &name);
    void onCreateNew(const QString &code);
    void onClosed();

private:
    LinkSheetActions m_actions;
    std::function<void()> m_finished;
};

} // namespace detail

} // namespace tillora
