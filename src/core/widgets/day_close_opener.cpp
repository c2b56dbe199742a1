/*
 * Keeps one opener function for the whole process, set by one caller and run by another, with a
 * reported error and an already finished task when it is empty.
 */
#include "core/widgets/day_close_opener.h"

#include "platform/error_reporter.h"

namespace tillora {

namespace {

DayCloseOpener &registeredDayCloseOpener()
{
    // Created on first use, so it exists however early an opener is registered.
    static DayCloseOpener opener;
    return opener;
}

QCoro::Task<void> noDayCloseSheet()
{
    co_return;
}

} // namespace

void setDayCloseOpener(DayCloseOpener opener)
{
    registeredDayCloseOpener() = std::move(opener);
}

QCoro::Task<void> openDayCloseSheet(QObject *context)
{
    if (const DayCloseOpener &opener = registeredDayCloseOpener())
        return opener(context);
    ErrorReporter::report(QStringLiteral("no day-close sheet was registered"), QStringLiteral("openDayCloseSheet"));
    return noDayCloseSheet();
}

} // namespace tillora
