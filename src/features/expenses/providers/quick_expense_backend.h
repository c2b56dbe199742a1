#pragma once

#include <memory>

namespace tillora {

class HttpClient;
class Preferences;
class QuickExpenseBackend;

// The sale screen's quick expense sheet records through the expenses state: the store's
// categories, and one expense through the outbox (direct when there is none).
std::unique_ptr<QuickExpenseBackend> makeExpensesQuickBackend();
// The same on a given client and preferences (the app uses the shared ones).
std::unique_ptr<QuickExpenseBackend> makeExpensesQuickBackend(HttpClient &client, Preferences &preferences);

// Registers it as the sheet's backend at start-up; unregistered when the app's runtime goes.
void registerQuickExpenseBackend();
void unregisterQuickExpenseBackend();

} // namespace tillora
