#pragma once

#include <QString>
#include <QUrl>

#include <QCoroTask>

namespace tillora {

class UrlLauncher;

// The "tel" link of a typed phone number: every decimal digit of any script becomes its ASCII
// digit, "+" stays, everything else is dropped, so nothing typed can add to the link (no "#",
// "*", ";" or "?"). Empty when no digit or "+" is left.
QUrl phoneCallUrl(const QString &phone);

// Opens the phone's "tel" link through the launcher (the one start-up keeps when null). Answers
// whether something opened it; an empty link opens nothing. Never throws.
QCoro::Task<bool> callPhone(UrlLauncher *launcher, QString phone);
QCoro::Task<bool> callPhone(QString phone);

} // namespace tillora
