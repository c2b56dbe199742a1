#pragma once

#include "domain/date_time.h"
#include "domain/support_ticket.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tillora {

// One message of a thread as drawn: whether a day separator goes above it, and whether it
// continues the previous message's group (same side, same day, less than five minutes later).
struct ThreadItem {
    SupportMessage message;
    bool startsDay = false;
    bool grouped = false;
};

// Messages closer than this (and not earlier than their predecessor) on one side are grouped.
inline constexpr qint64 kGroupWindowMicros = 300LL * 1000 * 1000;

// The entries of a thread in server order. Creation times are compared on their UTC fields as
// they are, never converted to the device's zone.
QList<ThreadItem> threadItems(const QList<SupportMessage> &messages);
// The gap above a bubble: none after a day separator, 2 when grouped, else 10.
int threadGap(const ThreadItem &item);

// "bn" in the Bengali interface, else "en": the language of the thread's dates.
QString supportDateLanguage(const QString &interfaceLanguage);

// "Today", "Yesterday", "Tue, 4 Mar" this year, "4 Mar 2023" before. t's UTC fields against
// now's local fields (now is a UTC-based instant read in the device's zone).
QString supportDayLabel(const DateTime &t, const QDateTime &now, const QString &language);
// The locale's short hour and minute of t's UTC fields ("9:05 AM").
QString supportTimeLabel(const DateTime &t, const QString &language);
// "4 Mar 2024".
QString supportDayOnly(const DateTime &t, const QString &language);

} // namespace tillora
