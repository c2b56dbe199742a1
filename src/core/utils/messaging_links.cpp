#include "messaging_links.h"

#include "core/utils/markets.h"
#include "core/utils/money.h"
#include "platform/url_launcher.h"

namespace tillora {

namespace {

// The messaging service's click-to-chat address; the number and the query follow it.
constexpr char kChatBase[] = "https://wa.me/";
constexpr int kMinimumDigits = 8;

std::optional<QString> atLeastEight(const QString &digits)
{
    if (digits.size() >= kMinimumDigits)
        return digits;
    return std::nullopt;
}

} // namespace

QString receiptMessage(const QString &language, const QString &receiptNumber, const QString &shopName, double total)
{
    const QString amount = formatTotal(total, language);
    if (language == QLatin1String("bn"))
        return shopName + QStringLiteral("\nরসিদ: ") + receiptNumber + QStringLiteral("\nমোট: ") + amount
             + QStringLiteral("\n\nধন্যবাদ! আবার আসবেন।");
    return shopName + QStringLiteral("\nReceipt: ") + receiptNumber + QStringLiteral("\nTotal: ") + amount
         + QStringLiteral("\n\nThank you for your purchase!");
}

QString reminderMessage(const QString &customerName, const QString &language, const QString &shopName,
                        double amountDue)
{
    const QString amount = formatTotal(amountDue, language);
    if (language == QLatin1String("bn"))
        return QStringLiteral("আসসালামু আলাইকুম ") + customerName + QStringLiteral(",\n\n") + shopName
             + QStringLiteral("-এ আপনার বাকি ") + amount
             + QStringLiteral("।\n\nসুবিধামতো পরিশোধ করলে ভালো হয়। ধন্যবাদ।");
    return QStringLiteral("Hello ") + customerName + QStringLiteral(",\n\nYour outstanding balance at ") + shopName
         + QStringLiteral(" is ") + amount + QStringLiteral(".\n\nPlease settle it whenever convenient. Thank you.");
}

std::optional<QString> toWhatsAppNumber(const std::optional<QString> &phone, const std::optional<QString> &countryCode)
{
    if (!phone || phone->isEmpty())
        return std::nullopt;
    const bool international = phone->trimmed().startsWith(QLatin1Char('+'));

    // Every decimal digit is kept, written as its ASCII digit (a number typed in Arabic-Indic or Bengali digits is
    // the same number); everything else goes.
    QString digits;
    for (const QChar c : *phone) {
        if (c.category() == QChar::Number_DecimalDigit)
            digits.append(QChar(u'0' + c.digitValue()));
    }
    if (digits.isEmpty())
        return std::nullopt;

    // "00" is the international call prefix, written for "+": the rest already carries its own country code, so
    // the shop's is never put in front of it.
    if (digits.startsWith(QLatin1String("00"))) {
        digits.remove(0, 2);
        return atLeastEight(digits);
    }
    if (international)
        return atLeastEight(digits);

    const Market *market = findMarket(countryCode);
    if (!market || market->phonePrefix.isEmpty())
        return atLeastEight(digits);
    const QString &prefix = market->phonePrefix;

    if (digits.startsWith(QLatin1Char('0'))) {
        // The national trunk zero gives way to the calling code; a lone "0" is no number at all.
        if (digits.size() == 1)
            return std::nullopt;
        return prefix + digits.mid(1);
    }
    if (digits.startsWith(prefix))
        return digits;
    if (digits.size() < kMinimumDigits)
        return std::nullopt;
    return prefix + digits;
}

QUrl whatsappLink(const QString &message, const std::optional<QString> &number)
{
    QByteArray link(kChatBase);
    if (number)
        link += QUrl::toPercentEncoding(*number); // digits already; encoded all the same
    link += "?text=";
    link += QUrl::toPercentEncoding(message);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QCoro::Task<bool> openWhatsApp(UrlLauncher *launcher, std::optional<QString> countryCode, QString message,
                               std::optional<QString> phone)
{
    if (!launcher)
        co_return false;
    const QUrl link = whatsappLink(message, toWhatsAppNumber(phone, countryCode));
    if (!link.isValid())
        co_return false;
    try {
        QCoro::Task<bool> launched = launcher->launch(link, UrlLauncher::Mode::ExternalApplication);
        co_return co_await launched;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> openWhatsApp(std::optional<QString> countryCode, QString message, std::optional<QString> phone)
{
    QCoro::Task<bool> opened =
        openWhatsApp(UrlLauncher::shared(), std::move(countryCode), std::move(message), std::move(phone));
    co_return co_await opened;
}

QCoro::Task<bool> openWhatsApp(std::optional<QString> countryCode, QString message)
{
    QCoro::Task<bool> opened =
        openWhatsApp(UrlLauncher::shared(), std::move(countryCode), std::move(message), std::nullopt);
    co_return co_await opened;
}

} // namespace tillora
