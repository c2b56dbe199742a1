/*
 * Turns a typed phone number into a "tel" link and hands it to the launcher, folding each way the
 * launch can fail into false.
 */
#include "supplier_contact.h"

#include "platform/url_launcher.h"

#include <QChar>

namespace tillora {

QUrl phoneCallUrl(const QString &phone)
{
    QString dialled;
    // Code points, not UTF-16 units: a digit outside the first plane is one character.
    for (const char32_t c : phone.toUcs4()) {
        // Bengali digits mixed with ASCII work too: "০১৭-25" becomes "01725", the hyphen falling
        // through both tests.
        if (c == U'+')
            dialled.append(QLatin1Char('+'));
        else if (QChar::category(c) == QChar::Number_DecimalDigit && QChar::digitValue(c) >= 0)
            dialled.append(QLatin1Char(char('0' + QChar::digitValue(c))));
    }
    if (dialled.isEmpty())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(dialled);
    return url;
}

QCoro::Task<bool> callPhone(UrlLauncher *launcher, QString phone)
{
    const QUrl url = phoneCallUrl(phone);
    if (!launcher || url.isEmpty())
        co_return false;
    try {
        QCoro::Task<bool> launched = launcher->launch(url, UrlLauncher::Mode::PlatformDefault);
        const bool opened = co_await std::move(launched);
        co_return opened;
    } catch (...) {
        // A launcher that throws counts as nothing opened, so callers have only one failure to
        // handle.
        co_return false;
    }
}

QCoro::Task<bool> callPhone(QString phone)
{
    return callPhone(UrlLauncher::shared(), std::move(phone));
}

} // namespace tillora
