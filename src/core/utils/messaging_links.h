#pragma once

#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>

namespace tillora {

class UrlLauncher;

// Receipts and due reminders reach customers through the messaging app: the app composes the text and opens the
// service's click-to-chat link, addressed to the customer when a number is known; the user sends it from there.

// The receipt text: Bengali for "bn", English for every other language; the total with formatTotal.
QString receiptMessage(const QString &language, const QString &receiptNumber, const QString &shopName, double total);
// The due reminder, in the same two languages.
QString reminderMessage(const QString &customerName, const QString &language, const QString &shopName,
                        double amountDue);

// A shop-entered phone number in the international digit form of the link, or none when no usable number can be
// made. A national number gets the calling code of the country's market; "+" and "00" numbers keep their own.
// The answer holds ASCII digits only, so nothing typed into a phone field can reach the link's address.
std::optional<QString> toWhatsAppNumber(const std::optional<QString> &phone, const std::optional<QString> &countryCode);

// The click-to-chat address: a fixed https base, the number when there is one, and the message as one
// percent-encoded query value ("%20" for a space, never "+").
QUrl whatsappLink(const QString &message, const std::optional<QString> &number);

// Opens the link for the message, addressed to what toWhatsAppNumber makes of the phone, in an external
// application. True when the launcher reports success; false when it reports failure, throws, or there is none.
// Never throws. Without a launcher argument, the one start-up kept.
QCoro::Task<bool> openWhatsApp(std::optional<QString> countryCode, QString message, std::optional<QString> phone);
QCoro::Task<bool> openWhatsApp(std::optional<QString> countryCode, QString message);
QCoro::Task<bool> openWhatsApp(UrlLauncher *launcher, std::optional<QString> countryCode, QString message,
                               std::optional<QString> phone);

} // namespace tillora
