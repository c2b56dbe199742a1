#pragma once

#include <QCoroTask>

#include <functional>

class QObject;

namespace tillora {

// Opens the count-the-drawer (day close) sheet over the window that holds `context`; completes when it closes.
using DayCloseOpener = std::function<QCoro::Task<void>(QObject *context)>;

// The sheet is the sale screen's; the reports screen opens it too and reaches it through here, so that the two
// features do not include each other. The start-up registers the sale screen's opener; an empty one unregisters.
void setDayCloseOpener(DayCloseOpener opener);

// Opens the sheet through the registered opener. With none registered it reports the fault and completes at once.
QCoro::Task<void> openDayCloseSheet(QObject *context);

} // namespace tillora
