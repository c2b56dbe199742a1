#pragma once

#include "core/printing/receipt_print_flow.h"
#include "domain/store_info.h"
#include "domain/user_info.h"
#include "features/pos/widgets/payment_modal_state.h"

#include <QString>

#include <functional>
#include <optional>

namespace tillora {

class AuthProvider;

// The store a receipt is from: the session's store whose id is the active store id; none when
// no store matches (or there is no session).
std::optional<StoreInfo> activeStoreOf(const AuthProvider *auth);

// The printed receipt's shop name: the store's name, "TILLORA" without a store.
QString printedShopName(const std::optional<StoreInfo> &store);
// The chat message's shop name: the store's name, or nothing without a store (no stand-in name
// is sent to a customer).
QString messageShopName(const std::optional<StoreInfo> &store);

// The cash rows of a printed receipt: only a cash sale prints what was received and the change;
// a credit sale with part paid now prints neither, nor does any other tender.
struct PrintedCash {
    std::optional<double> cashReceived;
    std::optional<double> change;

    bool operator==(const PrintedCash &) const = default;
};
PrintedCash printedCash(const QString &method, const PaymentModalState::ReceiptSnapshot &receipt);

// The receipt of the dialog's sold cart, built afresh from its snapshot and the receipt number it
// holds now (provisional "T…" until the server's number has arrived). user: the tax labels.
ReceiptData paymentReceiptData(const PaymentModalState &state, const std::optional<StoreInfo> &store,
                               const std::optional<UserInfo> &user);

// What the success step's actions reach; each member has a working default.
struct PaymentReceiptDeps {
    // Where receipts print (the print service).
    ReceiptPrinting *printing = nullptr;
    // A failed direct print: default, the persistent snack bar with "printers.useSystemDialog".
    ReceiptPrintFlow::FailureNotice notice;
    // The interface language; default the current translation's.
    std::function<QString()> language;
    // Opens the chat; default openWhatsApp (its answer is not looked at).
    std::function<void(std::optional<QString> country, QString message, std::optional<QString> phone)> openChat;
    // Navigation carrying the current location as "returnTo"; default the app router's.
    std::function<void(const QString &target)> goWithReturn;
};

// Wires the success step's print, send and printer set-up actions of the dialog for as long as
// it lives. auth: the session the store, tax labels and country come from (may be null).
void installPaymentReceiptActions(PaymentModalState &state, AuthProvider *auth, PaymentReceiptDeps deps);

} // namespace tillora
