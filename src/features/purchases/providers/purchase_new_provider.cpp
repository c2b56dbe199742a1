/*
 * Holds the new-purchase form: its lines, supplier fields, payment choices and the save that turns
 * them into one purchase payload. A line emits its own signals when a text changes, and the form
 * answers by telling its listeners, so totals and warnings are worked out again from the current
 * texts. Supplier names, duplicate-invoice answers and saves arrive through coroutines, which
 * check that the form is still there before they touch it. A draft kept outside any form carries
 * the fields, the lines and the pending save id over to the next form that is constructed. Call
 * dispose() when the form closes; changes are ignored after it.
 */
#include "purchase_new_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/http_types.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/active_store.h"
#include "core/utils/debouncer.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/shop_time.h"
#include "core/utils/supplier_name.h"
#include "domain/json_reader.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"
#include "platform/timers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tillora {

// Static, so the draft outlives the form that stashed it and waits for the next constructor to
// take it.
std::optional<QVariantMap> PurchaseNewProvider::s_draft;
// Shared by all forms in the process and only counted up, so a restored line gets a fresh key and
// never reuses that of a line still waiting to be deleted.
int PurchaseNewProvider::s_nextKey = 0;

namespace {

const QString kPaid = QStringLiteral("PAID");
const QString kUnpaid = QStringLiteral("UNPAID");
const QString kCash = QStringLiteral("CASH");

// Prices and stock as the line's fields show them.
QString numStr(double value)
{
    return formatJsNumber(value);
}

// Blank or unreadable text counts as 0, so a half-typed line adds nothing to a total instead of
// spoiling it.
double numberOrZero(const QString &text)
{
    return parseDecimal(text).value_or(0);
}

// Stock may have gone below zero.
double signedOrZero(const QString &text)
{
    return parseDecimal(text, true).value_or(0);
}

// Both texts read as numbers and differ by more than a rounding step.
bool textsDiffer(const QString &a, const QString &b)
{
    // An empty side means there is nothing to compare yet, so no difference is shown while a field
    // is still blank.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const std::optional<double> x = parseDecimal(a);
    const std::optional<double> y = parseDecimal(b);
    if (!x || !y)
        return false;
    // The comparison is on values, not spelling: "10" and "10.00" are 0 apart and count as equal,
    // while "10" and "10.5" are 0.5 apart and count as different.
    return std::abs(*x - *y) > 0.001;
}

QString draftText(const QVariantMap &map, const QString &key)
{
    return map.value(key).toString();
}

} // namespace

// ---- PurchaseFormItem ----

PurchaseFormItem::PurchaseFormItem(int key, Fields fields, QObject *parent)
    : QObject(parent), m_key(key), m_fields(std::move(fields))
{
}

// Reads the map that toDraft() writes, so the key strings of the two must stay in step. A text
// that is absent comes back empty. The key is passed in because a draft does not store one.
PurchaseFormItem *PurchaseFormItem::fromDraft(int key, const QVariantMap &draft, QObject *parent)
{
    Fields fields;
    fields.productId = draftText(draft, QStringLiteral("productId"));
    fields.productName = draftText(draft, QStringLiteral("productName"));
    fields.currentCostPrice = draftText(draft, QStringLiteral("currentCostPrice"));
    fields.currentSellingPrice = draftText(draft, QStringLiteral("currentSellingPrice"));
    fields.currentStock = draftText(draft, QStringLiteral("currentStock"));
    // A draft without this entry restores with stock updating on, the same value fillFrom() sets
    // for a newly picked product.
    fields.updateStock = draft.value(QStringLiteral("updateStock"), true).toBool();
    fields.quantityText = draftText(draft, QStringLiteral("quantity"));
    fields.unitCostText = draftText(draft, QStringLiteral("unitCost"));
    fields.sellingPriceText = draftText(draft, QStringLiteral("sellingPrice"));
    return new PurchaseFormItem(key, std::move(fields), parent);
}

// Stores the typed texts as they stand rather than parsed numbers, so an unfinished entry returns
// exactly as the user left it.
QVariantMap PurchaseFormItem::toDraft() const
{
    return {
        {QStringLiteral("productId"), m_fields.productId},
        {QStringLiteral("productName"), m_fields.productName},
        {QStringLiteral("currentCostPrice"), m_fields.currentCostPrice},
        {QStringLiteral("currentSellingPrice"), m_fields.currentSellingPrice},
        {QStringLiteral("currentStock"), m_fields.currentStock},
        {QStringLiteral("updateStock"), m_fields.updateStock},
        {QStringLiteral("quantity"), m_fields.quantityText},
        {QStringLiteral("unitCost"), m_fields.unitCostText},
        {QStringLiteral("sellingPrice"), m_fields.sellingPriceText},
    };
}

// Shared by the three text setters, which pass a pointer to the field they own. Writing the same
// text again emits nothing, which also stops a two-way bound field from echoing its value back
// forever. The value is stored before either signal goes out, so listeners read the new text.
void PurchaseFormItem::setText(QString Fields::*field, const QString &text)
{
    if (m_fields.*field == text)
        return;
    m_fields.*field = text;
    emit changed();
    // The form connects to this signal, not to changed(), to refresh what it derives from the
    // lines.
    emit textsChanged();
}

void PurchaseFormItem::setQuantityText(const QString &text)
{
    setText(&Fields::quantityText, text);
}

void PurchaseFormItem::setUnitCostText(const QString &text)
{
    setText(&Fields::unitCostText, text);
}

void PurchaseFormItem::setSellingPriceText(const QString &text)
{
    setText(&Fields::sellingPriceText, text);
}

// Not rounded here: quantity "3" at cost "2.5" gives 7.5, and a blank quantity or cost gives 0.
// Rounding to money happens once, on the sum, in save().
double PurchaseFormItem::lineTotal() const
{
    return numberOrZero(m_fields.quantityText) * numberOrZero(m_fields.unitCostText);
}

// Without a picked product there is no known cost to differ from, so a free line never asks for a
// cost update. The form's hasCostChange() is built on this answer.
bool PurchaseFormItem::costDiffers() const
{
    if (m_fields.productId.isEmpty())
        return false;
    return textsDiffer(m_fields.unitCostText, m_fields.currentCostPrice);
}

bool PurchaseFormItem::sellingDiffers() const
{
    return textsDiffer(m_fields.sellingPriceText, m_fields.currentSellingPrice);
}

QString PurchaseFormItem::stockText() const
{
    return formatNumber(signedOrZero(m_fields.currentStock), Translations::figuresLanguage());
}

// Stock on hand plus the typed quantity: stock "-2" with quantity "5" shows 3, and a blank
// quantity shows the present stock. It does not look at updateStock.
QString PurchaseFormItem::stockAfterText() const
{
    return formatNumber(signedOrZero(m_fields.currentStock) + numberOrZero(m_fields.quantityText.trimmed()),
                        Translations::figuresLanguage());
}

QString PurchaseFormItem::costWasText() const
{
    return formatMoney(signedOrZero(m_fields.currentCostPrice), Translations::figuresLanguage());
}

QString PurchaseFormItem::sellingWasText() const
{
    return formatMoney(signedOrZero(m_fields.currentSellingPrice), Translations::figuresLanguage());
}

QString PurchaseFormItem::lineTotalText() const
{
    return formatMoney(lineTotal(), Translations::figuresLanguage());
}

// Puts a product into an existing line. The typed quantity stays, while cost and selling price are
// overwritten with the product's own and stock updating is switched back on.
void PurchaseFormItem::fillFrom(const Product &product)
{
    // The fields first, then the texts: a listener woken by a text sees the new product.
    m_fields.productId = product.id;
    m_fields.productName = product.name;
    m_fields.currentCostPrice = numStr(product.costPrice);
    m_fields.currentSellingPrice = numStr(product.sellingPrice);
    m_fields.currentStock = numStr(product.stock);
    m_fields.updateStock = true;
    // Emitted here because the setters below stay silent when the new product happens to have the
    // same prices as the texts already shown.
    emit changed();
    // Starting from the product's present cost makes costDiffers() false until the user edits the
    // field.
    setUnitCostText(m_fields.currentCostPrice);
    setSellingPriceText(m_fields.currentSellingPrice);
}

// Emits changed() but not textsChanged(), so the form does not hear of it from the line;
// toggleUpdateStock() notifies for that reason.
void PurchaseFormItem::setUpdateStock(bool on)
{
    if (m_fields.updateStock == on)
        return;
    m_fields.updateStock = on;
    emit changed();
}

// Sorts lines into three groups: those without a product are skipped silently, those with a
// product but an unusable quantity or cost are counted as invalid, and the rest become payload
// items. The caller must check invalidCount, because the items alone do not show that a line was
// left out.
PurchaseLines validatePurchaseItems(const QList<PurchaseFormItem *> &lines)
{
    PurchaseLines out;
    for (const PurchaseFormItem *line : lines) {
        if (line->productId().isEmpty() || line->productName().isEmpty())
            continue;
        const std::optional<double> quantity = parseDecimal(line->quantityText().trimmed());
        const std::optional<double> unitCost = parseDecimal(line->unitCostText().trimmed());
        // Quantity must be above 0, but a cost of 0 is accepted, so free goods can be recorded.
        // Quantity "0" at cost "5" is invalid; quantity "1" at cost "0" passes.
        if (!quantity || *quantity <= 0 || !unitCost || *unitCost < 0) {
            ++out.invalidCount;
            continue;
        }
        OrderedJson item = OrderedJson::object();
        item.insert(QStringLiteral("productId"), line->productId());
        item.insert(QStringLiteral("productName"), line->productName());
        item.insert(QStringLiteral("quantity"), *quantity);
        item.insert(QStringLiteral("unitCost"), *unitCost);
        const QString selling = line->sellingPriceText().trimmed();
        // The selling price is optional: when blank or unreadable the key is omitted and the line
        // still counts as valid.
        if (const std::optional<double> price = parseDecimal(selling); !selling.isEmpty() && price)
            item.insert(QStringLiteral("sellingPrice"), *price);
        item.insert(QStringLiteral("updateStock"), line->updateStock());
        out.items.append(item);
    }
    return out;
}

// ---- PurchaseNewProvider ----

PurchaseNewProvider::PurchaseNewProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                                         QObject *parent)
    : PurchaseNewProvider(database, std::move(shopTimeZone), submitter, ApiClient::client(), Preferences::shared(),
                          TimerFactory::system(), parent)
{
}

// Order matters here: the line model must exist before a draft or a blank line is added to it, and
// the text signals are connected after the fields are filled.
PurchaseNewProvider::PurchaseNewProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                                         HttpClient &client, Preferences &preferences, TimerFactory &timers,
                                         QObject *parent)
    : QObject(parent), m_api(client), m_database(database), m_zone(std::move(shopTimeZone)), m_submitter(submitter),
      m_preferences(preferences),
      m_duplicateTimer(std::make_unique<Debouncer>(std::chrono::milliseconds(kDuplicateDelayMs), timers)),
      m_vendorName(new TextController(this)), m_vendorPhone(new TextController(this)),
      m_invoiceNumber(new TextController(this)), m_paidAmount(new TextController(this)),
      m_notes(new TextController(this)), m_lines(new PurchaseLinesModel(this))
{
    // The draft is used at most once, whatever opened this form.
    std::optional<QVariantMap> draft = std::exchange(s_draft, std::nullopt);
    // Either way the form ends up with at least one line, which removeItem() then preserves.
    if (draft) {
        restore(*draft);
    } else {
        m_purchaseDate = todayText();
        track(newLine({}));
    }
    // A restored draft brings its own id and keeps it; a fresh form, or a draft without one, gets
    // a new id here.
    if (m_directSyncId.isEmpty())
        m_directSyncId = SaleSubmitter::newOfflineSyncId();
    // Only now: a restored invoice number starts no duplicate check until it is edited.
    connect(m_vendorName, &TextController::textChanged, this, &PurchaseNewProvider::onSupplierFieldsChanged);
    connect(m_invoiceNumber, &TextController::textChanged, this, &PurchaseNewProvider::onSupplierFieldsChanged);
    runDetached(fetchVendors(), QStringLiteral("PurchaseNewProvider.fetchVendors"));
}

// Runs before the child objects are destroyed, so a signal one of them sends on its way out no
// longer makes the form notify.
PurchaseNewProvider::~PurchaseNewProvider()
{
    m_disposed = true;
}

void PurchaseNewProvider::resetDraftForTests()
{
    s_draft.reset();
}

bool PurchaseNewProvider::hasDraft()
{
    return s_draft.has_value();
}

// Used by coroutines after each wait. The pointer turns null once the form is destroyed, and the
// flag covers the time between dispose() and destruction, so both are needed, in this order.
bool PurchaseNewProvider::alive(const QPointer<PurchaseNewProvider> &self)
{
    return self && !self->m_disposed;
}

void PurchaseNewProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QString PurchaseNewProvider::todayText() const
{
    return dayKey(localNow(m_zone));
}

// Null for an index outside the list, negative ones included.
PurchaseFormItem *PurchaseNewProvider::itemAt(int index) const
{
    return items().value(index, nullptr);
}

// ---- supplier ----

std::optional<Supplier> PurchaseNewProvider::matchedSupplier() const
{
    // Both sides are cleaned and brought to a common key before comparing, so the match does not
    // hang on letter case. The first supplier that fits wins, and a blank name matches none.
    const QString typed = cleanSupplierName(m_vendorName->text());
    if (typed.isEmpty())
        return std::nullopt;
    const QString key = supplierKey(typed);
    for (const Supplier &supplier : m_suppliers) {
        if (cleanSupplierName(supplier.name).toLower() == key)
            return supplier;
    }
    return std::nullopt;
}

// Stays false until the supplier list has arrived, because before that an existing supplier could
// not be told from a new one.
bool PurchaseNewProvider::isNewSupplier() const
{
    return m_suppliersLoaded && !cleanSupplierName(m_vendorName->text()).isEmpty() && !matchedSupplier();
}

void PurchaseNewProvider::setSupplierName(const QString &name)
{
    m_vendorName->setText(name);
}

// The key a duplicate answer belongs to. The null character keeps the parts apart: invoice "12"
// with vendor "3A" and invoice "123" with vendor "A" would otherwise give the same key.
QString PurchaseNewProvider::supplierFields() const
{
    return m_invoiceNumber->text().trimmed() + QChar(u'\0') + m_vendorName->text().trimmed();
}

std::optional<DuplicateInvoice> PurchaseNewProvider::duplicate() const
{
    // The answer is hidden as soon as invoice or vendor is edited, without being cleared, and
    // shows again if the user types the same pair back.
    if (m_duplicateFor != supplierFields())
        return std::nullopt;
    return m_duplicate;
}

void PurchaseNewProvider::onSupplierFieldsChanged()
{
    if (m_disposed)
        return;
    const QString key = supplierFields();
    // The key is built from trimmed texts, so adding a space at the end neither notifies nor
    // restarts the check.
    if (key == m_lastSupplierFields)
        return;
    m_lastSupplierFields = key;
    notify();
    // Cancelled before the blank test below, so clearing the invoice number also drops a check
    // that was still waiting.
    m_duplicateTimer->cancel();
    const QString invoice = m_invoiceNumber->text().trimmed();
    if (invoice.isEmpty())
        return;
    QPointer<PurchaseNewProvider> self(this);
    // The request goes out only after the delay has passed without another edit. The key and
    // invoice are captured now and travel with the request, so its answer can be matched to the
    // fields it was asked for.
    m_duplicateTimer->run([self, key, invoice] {
        if (!alive(self))
            return;
        runDetached(self->checkDuplicate(key, invoice, self->m_vendorName->text().trimmed()),
                    QStringLiteral("PurchaseNewProvider.checkDuplicate"));
    });
}

// The arguments are taken by value, since the coroutine goes on after the timer callback that
// started it has returned.
QCoro::Task<void> PurchaseNewProvider::checkDuplicate(QString key, QString invoice, QString vendor)
{
    QPointer<PurchaseNewProvider> self(this);
    std::optional<DuplicateInvoice> answer;
    try {
        QCoro::Task<std::optional<DuplicateInvoice>> call = m_api.findDuplicateInvoice(invoice, vendor);
        answer = co_await std::move(call);
    } catch (...) {
        // A failed check changes nothing: the warning stays with the key it belongs to.
        co_return;
    }
    // An answer for fields that have changed since is dropped, so a slow reply to an earlier
    // invoice cannot replace the result for the present one.
    if (!alive(self) || self->supplierFields() != key)
        co_return;
    self->m_duplicate = std::move(answer);
    self->m_duplicateFor = key;
    self->notify();
}

// ---- vendors and suppliers ----

QCoro::Task<std::optional<QStringList>> PurchaseNewProvider::loadCachedVendors(std::optional<QString> storeId)
{
    // No database, no active store, nothing stored and a failed read all come back as nullopt, so
    // the caller simply goes on to the server. A failed read is also reported.
    QPointer<AppDatabase> database = m_database;
    if (!database || !storeId || storeId->isEmpty())
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<QJsonArray>> call = database->loadList(*storeId, kVendorsCacheKey);
        const std::optional<QJsonArray> stored = co_await std::move(call);
        if (!stored)
            co_return std::nullopt;
        QStringList names;
        for (const QJsonValue &entry : *stored)
            names.append(JsonReader::valueText(entry));
        co_return names;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PurchaseNewProvider.loadCachedVendors"));
        co_return std::nullopt;
    }
}

// Loads in three steps: cached names for a quick first list, then the server's names, then the
// full supplier records. Each step may fail without stopping the next, and every wait is followed
// by a check that the form is alive.
QCoro::Task<void> PurchaseNewProvider::fetchVendors()
{
    QPointer<PurchaseNewProvider> self(this);
    std::optional<QString> storeId;
    try {
        QCoro::Task<std::optional<QString>> readStore = activeStoreId(m_preferences);
        storeId = co_await std::move(readStore);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PurchaseNewProvider.loadCachedVendors"));
    }
    // A store id that could not be read stays empty: the cache is then neither read nor written,
    // but the server is still asked.
    if (!alive(self))
        co_return;
    QCoro::Task<std::optional<QStringList>> cachedCall = loadCachedVendors(storeId);
    const std::optional<QStringList> cached = co_await std::move(cachedCall);
    if (!alive(self))
        co_return;
    // The cache fills only an empty list, so a refetch does not put older names over those already
    // loaded from the server.
    if (cached && !cached->isEmpty() && m_vendorNames.isEmpty()) {
        m_vendorNames = *cached;
        notify();
    }

    std::optional<QStringList> fromServer;
    try {
        QCoro::Task<QStringList> call = m_api.getVendorNames();
        fromServer = co_await std::move(call);
    } catch (...) {
        // Offline or refused: the cached names (if any) stay.
    }
    if (!alive(self))
        co_return;
    // An empty answer from the server is still an answer: it replaces the cached names and is
    // saved, unlike a failed call.
    if (fromServer) {
        m_vendorNames = *fromServer;
        notify();
        QPointer<AppDatabase> database = m_database;
        if (database && storeId && !storeId->isEmpty()) {
            try {
                QCoro::Task<void> write =
                    database->saveList(*storeId, kVendorsCacheKey, OrderedJson::strings(*fromServer));
                co_await std::move(write);
            } catch (...) {
                // The cache only speeds up the next form.
            }
            if (!alive(self))
                co_return;
        }
    }

    std::optional<QList<Supplier>> suppliers;
    try {
        QCoro::Task<QList<Supplier>> call = m_api.getSuppliers();
        suppliers = co_await std::move(call);
    } catch (...) {
        // Without the list no typed name counts as new, so no phone is sent.
    }
    // On failure the earlier suppliers and the loaded flag stay as they were, so a failed refetch
    // does not undo a good load.
    if (!alive(self) || !suppliers)
        co_return;
    m_suppliers = std::move(*suppliers);
    m_suppliersLoaded = true;
    notify();
}

void PurchaseNewProvider::refetchVendors()
{
    if (!m_disposed)
        runDetached(fetchVendors(), QStringLiteral("PurchaseNewProvider.fetchVendors"));
}

// ---- payment fields ----

void PurchaseNewProvider::setPurchaseDate(const QString &date)
{
    m_purchaseDate = date;
    notify();
}

void PurchaseNewProvider::setPaymentStatus(const QString &status)
{
    // Any text other than PAID and UNPAID is treated by save() as a part payment and needs a typed
    // amount.
    if (status == m_paymentStatus)
        return;
    m_paymentStatus = status;
    notify();
}

void PurchaseNewProvider::setPaymentMethod(const QString &method)
{
    if (method == m_paymentMethod)
        return;
    m_paymentMethod = method;
    notify();
}

// ---- lines ----

PurchaseFormItem *PurchaseNewProvider::newLine(PurchaseFormItem::Fields fields)
{
    // The form is the parent, so the line is released with it at the latest. The line is not
    // listed until track() or placeNewLine() takes it.
    return new PurchaseFormItem(s_nextKey++, std::move(fields), this);
}

// Used while the form is being built: it connects and lists a line without emitting
// itemsChanged(). Lines added later go through placeNewLine(), which does emit.
PurchaseFormItem *PurchaseNewProvider::track(PurchaseFormItem *line)
{
    connect(line, &PurchaseFormItem::textsChanged, this, &PurchaseNewProvider::notify);
    if (!m_lines->lines().contains(line))
        m_lines->append(line);
    return line;
}

// Connects the new line and puts it at the top or the end, except that a single line without a
// product is replaced rather than kept beside it.
void PurchaseNewProvider::placeNewLine(PurchaseFormItem *line, bool atEnd)
{
    connect(line, &PurchaseFormItem::textsChanged, this, &PurchaseNewProvider::notify);
    if (itemCount() == 1 && items().front()->productId().isEmpty()) {
        // The blank line makes way: its card goes, the new line's card comes.
        PurchaseFormItem *old = m_lines->take(0);
        // deleteLater() keeps the old line alive until control returns to the event loop, so it is
        // cut off from the form first and cannot make it notify in between.
        old->disconnect(this);
        old->deleteLater();
        m_lines->insert(0, line);
    } else if (atEnd) {
        m_lines->append(line);
    } else {
        m_lines->insert(0, line);
    }
    emit itemsChanged();
    notify();
}

int PurchaseNewProvider::indexOfProduct(const QString &productId) const
{
    for (int i = 0; i < itemCount(); ++i) {
        if (items()[i]->productId() == productId)
            return i;
    }
    return -1;
}

void PurchaseNewProvider::bumpQuantity(PurchaseFormItem *line)
{
    // Goes through the setter, so the line and the form both signal the change. A blank quantity
    // becomes "1" and "2" becomes "3".
    line->setQuantityText(numStr(numberOrZero(line->quantityText()) + 1));
}

// A product already on the form gets one more on its existing line, and the given quantity is
// ignored. This keeps a product to one line, the same rule pickProduct() enforces.
void PurchaseNewProvider::applyProduct(const Product &product, const QString &quantity)
{
    if (const int at = indexOfProduct(product.id); at >= 0) {
        bumpQuantity(items()[at]);
        return;
    }
    PurchaseFormItem::Fields fields;
    fields.productId = product.id;
    fields.productName = product.name;
    fields.currentCostPrice = numStr(product.costPrice);
    // Typed and known prices start equal, so a new line reports no price difference until the user
    // edits it.
    fields.unitCostText = fields.currentCostPrice;
    fields.currentSellingPrice = numStr(product.sellingPrice);
    fields.sellingPriceText = fields.currentSellingPrice;
    fields.currentStock = numStr(product.stock);
    fields.quantityText = quantity;
    placeNewLine(newLine(std::move(fields)), false);
}

// The quantity starts blank for a first scan, and save() refuses the line until one is typed; a
// second scan of the same product makes it "1".
void PurchaseNewProvider::applyScanned(const Product &product)
{
    if (!m_disposed)
        applyProduct(product, QString());
}

void PurchaseNewProvider::applyPrefill(const Product &product)
{
    if (!m_disposed)
        applyProduct(product, QStringLiteral("1"));
}

void PurchaseNewProvider::applyLinked(const SmartSuggestion &suggestion)
{
    if (m_disposed)
        return;
    if (const int at = indexOfProduct(suggestion.id); at >= 0) {
        bumpQuantity(items()[at]);
        return;
    }
    // A suggestion carries no cost: the user types what was paid.
    PurchaseFormItem::Fields fields;
    fields.productId = suggestion.id;
    fields.productName = suggestion.name;
    // With the known cost at "0", typing "12" as the unit cost makes costDiffers() true, and the
    // payload then asks for the cost price to be updated.
    fields.currentCostPrice = QStringLiteral("0");
    fields.unitCostText = QStringLiteral("0");
    fields.currentSellingPrice = numStr(suggestion.sellingPrice);
    fields.sellingPriceText = fields.currentSellingPrice;
    fields.currentStock = numStr(suggestion.stock);
    placeNewLine(newLine(std::move(fields)), true);
}

// Returns false and leaves the line alone when the index is out of range or another line already
// holds the product. The line's own index is left out of that test, so picking the same product
// again refreshes its prices and stock.
bool PurchaseNewProvider::pickProduct(int index, const Product &product)
{
    if (m_disposed || index < 0 || index >= itemCount())
        return false;
    for (int i = 0; i < itemCount(); ++i) {
        if (i != index && items()[i]->productId() == product.id)
            return false;
    }
    items()[index]->fillFrom(product);
    notify();
    return true;
}

void PurchaseNewProvider::removeItem(int index)
{
    // The last line cannot be removed, so the form keeps a line to type in and placeNewLine() has
    // a blank one to replace.
    if (m_disposed || itemCount() <= 1 || index < 0 || index >= itemCount())
        return;
    PurchaseFormItem *line = m_lines->take(index);
    line->disconnect(this);
    line->deleteLater();
    emit itemsChanged();
    notify();
}

void PurchaseNewProvider::toggleUpdateStock(int index, bool on)
{
    if (m_disposed || index < 0 || index >= itemCount())
        return;
    items()[index]->setUpdateStock(on);
    notify();
}

// Ids held by the lines other than skipIndex, so a picker opened for one line can still offer that
// line's own product. Blank lines add nothing.
QSet<QString> PurchaseNewProvider::takenProductIds(int skipIndex) const
{
    QSet<QString> ids;
    for (int i = 0; i < itemCount(); ++i) {
        if (i != skipIndex && !items()[i]->productId().isEmpty())
            ids.insert(items()[i]->productId());
    }
    return ids;
}

QSet<QString> PurchaseNewProvider::pickedProductIds() const
{
    // No line has index -1, so nothing is skipped.
    return takenProductIds(-1);
}

// ---- supplier products ----

QCoro::Task<QList<Product>> PurchaseNewProvider::supplierProducts(FindProduct findProduct)
{
    // The supplier is copied now, and the rest works with that copy even if the name is edited
    // during the waits.
    const std::optional<Supplier> supplier = matchedSupplier();
    if (!supplier)
        co_return QList<Product>();
    // The cache holds one supplier's products and is keyed by id, so switching to another supplier
    // loads again and overwrites it.
    if (m_supplierProductsFor == supplier->id) {
        // A copy: co_return of the member itself would move the cache out.
        QList<Product> cached = m_supplierProducts;
        co_return cached;
    }
    QPointer<PurchaseNewProvider> self(this);
    try {
        QCoro::Task<QList<SupplierProduct>> call = m_api.getSupplierProducts(supplier->id);
        QList<SupplierProduct> bought = co_await std::move(call);
        // Most often bought first, and for equal counts the later purchase first: 5 times comes
        // before 3 times whatever the dates. Full ties keep the order the server sent.
        std::stable_sort(bought.begin(), bought.end(), [](const SupplierProduct &a, const SupplierProduct &b) {
            if (a.timesBought != b.timesBought)
                return a.timesBought > b.timesBought;
            return a.lastPurchasedAt > b.lastPurchasedAt;
        });
        // Every lookup starts before the first is awaited.
        std::vector<QCoro::Task<std::optional<Product>>> lookups;
        lookups.reserve(bought.size());
        for (const SupplierProduct &entry : bought)
            lookups.push_back(findProduct(entry.productId));
        QList<Product> products;
        for (QCoro::Task<std::optional<Product>> &lookup : lookups) {
            // Awaited in the sorted order, so the result keeps that order no matter which lookup
            // finishes first. Products that are not found are left out.
            std::optional<Product> found = co_await std::move(lookup);
            if (found)
                products.append(std::move(*found));
        }
        // Only the cache needs the form; the caller gets the list even if the form has gone. It is
        // stored under the id that was asked for, so a name changed meanwhile cannot mislabel it.
        if (self) {
            self->m_supplierProducts = products;
            self->m_supplierProductsFor = supplier->id;
        }
        co_return products;
    } catch (...) {
        // The cache is left untouched on failure, so the next call asks the server again instead
        // of returning a remembered empty list.
        ErrorReporter::report(std::current_exception(), QStringLiteral("PurchaseNewProvider.supplierProducts"));
        co_return QList<Product>();
    }
}

// ---- derived values ----

double PurchaseNewProvider::total() const
{
    // The running figure over all lines, including those not yet valid and without rounding.
    // save() sums the validated items itself and does not use this value.
    double sum = 0;
    for (const PurchaseFormItem *line : items())
        sum += line->lineTotal();
    return sum;
}

bool PurchaseNewProvider::hasCostChange() const
{
    return std::any_of(items().begin(), items().end(), [](const PurchaseFormItem *line) { return line->costDiffers(); });
}

// True once the user has something to lose. Texts of spaces only do not count, so a fresh form
// with its one blank line is not dirty.
bool PurchaseNewProvider::isDirty() const
{
    if (!m_vendorName->text().trimmed().isEmpty() || !m_invoiceNumber->text().trimmed().isEmpty()
        || !m_notes->text().trimmed().isEmpty() || !m_paidAmount->text().trimmed().isEmpty())
        return true;
    return std::any_of(items().begin(), items().end(), [](const PurchaseFormItem *line) {
        return !line->productId().isEmpty() || !line->quantityText().trimmed().isEmpty()
               || !line->unitCostText().trimmed().isEmpty() || !line->sellingPriceText().trimmed().isEmpty();
    });
}

// ---- draft ----

void PurchaseNewProvider::stashDraft()
{
    QVariantList lines;
    for (const PurchaseFormItem *line : items())
        lines.append(line->toDraft());
    // Replaces any draft stashed earlier. The entries must match those restore() reads.
    s_draft = QVariantMap{
        {QStringLiteral("vendorName"), m_vendorName->text()},
        {QStringLiteral("invoiceNumber"), m_invoiceNumber->text()},
        {QStringLiteral("purchaseDate"), m_purchaseDate},
        {QStringLiteral("paymentStatus"), m_paymentStatus},
        {QStringLiteral("paymentMethod"), m_paymentMethod},
        {QStringLiteral("paidAmount"), m_paidAmount->text()},
        {QStringLiteral("notes"), m_notes->text()},
        {QStringLiteral("items"), lines},
        // A save that failed before the detour may have reached the server: the form's next
        // try keeps its id.
        {QStringLiteral("offlineSyncId"), m_directSyncId},
    };
}

// Runs only from the constructor, before the text signals are connected and while the list is
// still empty. Lines get new keys, and their order is that of the draft.
void PurchaseNewProvider::restore(const QVariantMap &draft)
{
    m_vendorName->setText(draftText(draft, QStringLiteral("vendorName")));
    m_invoiceNumber->setText(draftText(draft, QStringLiteral("invoiceNumber")));
    m_paidAmount->setText(draftText(draft, QStringLiteral("paidAmount")));
    m_notes->setText(draftText(draft, QStringLiteral("notes")));
    m_purchaseDate = draftText(draft, QStringLiteral("purchaseDate"));
    m_paymentStatus = draft.value(QStringLiteral("paymentStatus"), kPaid).toString();
    m_paymentMethod = draft.value(QStringLiteral("paymentMethod"), kCash).toString();
    const QVariantList lines = draft.value(QStringLiteral("items")).toList();
    for (const QVariant &line : lines)
        track(PurchaseFormItem::fromDraft(s_nextKey++, line.toMap(), this));
    // A draft with no lines still gives one blank line.
    if (items().isEmpty())
        track(newLine({}));
    // May be empty if the draft had no id; the constructor then makes one.
    m_directSyncId = draftText(draft, QStringLiteral("offlineSyncId"));
}

// ---- save ----

OrderedJson PurchaseNewProvider::buildPayload(const PurchaseLines &lines, double totalAmount, double paidAmount) const
{
    // Blank optional fields are left out rather than sent as empty strings. The amounts come from
    // save(), which has already checked them.
    OrderedJson payload = OrderedJson::object();
    const QString vendor = m_vendorName->text().trimmed();
    if (!vendor.isEmpty())
        payload.insert(QStringLiteral("vendorName"), vendor);
    const QString phone = m_vendorPhone->text().trimmed();
    // The phone goes along only with a name that matches no loaded supplier, so a number typed
    // before the user chose an existing supplier is not sent.
    if (isNewSupplier() && !phone.isEmpty())
        payload.insert(QStringLiteral("vendorPhone"), phone);
    const QString invoice = m_invoiceNumber->text().trimmed();
    if (!invoice.isEmpty())
        payload.insert(QStringLiteral("invoiceNumber"), invoice);
    // Dated today: the shop's wall clock of this moment, so the purchase keeps its time of day.
    const DateTime now = localNow(m_zone);
    // Taken from the same clock reading as the time sent below, so the two cannot fall on
    // different sides of midnight. Any other date goes out as the plain text that was set.
    const QString today = dayKey(now);
    payload.insert(QStringLiteral("purchaseDate"), m_purchaseDate == today ? now.toIsoString() : m_purchaseDate);
    // An unpaid purchase is sent as CREDIT whatever method is still selected on the form; the
    // selection itself is not changed.
    payload.insert(QStringLiteral("paymentMethod"), m_paymentStatus == kUnpaid ? QStringLiteral("CREDIT") : m_paymentMethod);
    payload.insert(QStringLiteral("paymentStatus"), m_paymentStatus);
    payload.insert(QStringLiteral("paidAmount"), paidAmount);
    const QString notes = m_notes->text().trimmed();
    if (!notes.isEmpty())
        payload.insert(QStringLiteral("notes"), notes);
    payload.insert(QStringLiteral("totalAmount"), totalAmount);
    payload.insert(QStringLiteral("updateCostPrice"), hasCostChange());
    payload.insert(QStringLiteral("items"), OrderedJson::array(lines.items));
    return payload;
}

// Returns nullopt on success, also when the purchase was only queued, and otherwise the text to
// show. The checks come before the first wait and before m_saving is set, so a refused form never
// enters the saving state.
QCoro::Task<std::optional<QString>> PurchaseNewProvider::save(QString createErrorText, QString itemsRequiredText,
                                                              QString partialAmountInvalidText,
                                                              QString quantityRequiredText)
{
    // Invalid lines are reported before the empty case: a form whose only product lacks a quantity
    // asks for the quantity, not for a product.
    const PurchaseLines lines = validatePurchaseItems(items());
    if (lines.invalidCount > 0)
        co_return quantityRequiredText;
    if (lines.items.isEmpty())
        co_return itemsRequiredText;
    double sum = 0;
    for (const OrderedJson &item : lines.items) {
        sum += item.value(QStringLiteral("quantity")).toJsonValue().toDouble()
               * item.value(QStringLiteral("unitCost")).toJsonValue().toDouble();
    }
    // Sent and compared in cents, so floating-point noise never reaches the wire.
    const double totalAmount = toMoney(sum);
    double paidAmount = 0;
    if (m_paymentStatus == kPaid) {
        paidAmount = totalAmount;
    } else if (m_paymentStatus != kUnpaid) {
        const std::optional<double> typed = parseDecimal(m_paidAmount->text().trimmed());
        // A part payment must lie strictly between nothing and the whole: with a total of 100, 40
        // is accepted, while 0, 100 and blank text are refused.
        if (!typed || *typed <= 0 || *typed >= totalAmount)
            co_return partialAmountInvalidText;
        paidAmount = *typed;
    }
    // Built before the first wait, so edits made while the save is running do not reach this
    // purchase.
    OrderedJson payload = buildPayload(lines, totalAmount, paidAmount);

    QPointer<PurchaseNewProvider> self(this);
    m_saving = true;
    m_savedOffline = false;
    notify();
    std::optional<QString> failure;
    bool queued = false;
    try {
        QPointer<SaleSubmitter> submitter = m_submitter;
        QCoro::Task<std::optional<QString>> readStore = outboxStoreId(submitter, m_preferences);
        const std::optional<QString> storeId = co_await std::move(readStore);
        if (!self)
            co_return createErrorText; // the form went away before anything was sent
        // With both a submitter and a store id the purchase goes through the submitter, which can
        // queue it; without either one it is posted directly.
        if (submitter && storeId) {
            // The submitter adds "offlineSyncId" last, so a retried delivery is recorded once.
            QCoro::Task<WriteSubmitResult> submit = submitter->submitPurchase(payload, *storeId, totalAmount);
            const WriteSubmitResult written = co_await std::move(submit);
            queued = written.queued;
        } else {
            // Posted directly, with the form's own id last (where the outbox puts it): a save
            // whose answer was lost, or that timed out, and is tried again is recorded once.
            const QString syncId = m_directSyncId;
            payload.insert(QStringLiteral("offlineSyncId"), syncId);
            QCoro::Task<void> call = m_api.createPurchase(payload);
            co_await std::move(call);
            // Recorded: a further save of this form is another purchase.
            if (self && self->m_directSyncId == syncId)
                self->m_directSyncId = SaleSubmitter::newOfflineSyncId();
        }
    } catch (const HttpClientError &error) {
        ErrorReporter::report(error, QStringLiteral("PurchaseNewProvider.save"));
        // Client errors get a message made from the error itself, while anything else falls back
        // to the caller's general text.
        failure = writeErrorMessage(error, createErrorText);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PurchaseNewProvider.save"));
        failure = createErrorText;
    }
    // Runs after success and failure alike, so the saving state is always cleared while the form
    // exists. A disposed form still gets its flags set, but notify() keeps quiet.
    if (self) {
        self->m_saving = false;
        self->m_savedOffline = !failure && queued;
        self->notify();
    }
    co_return failure;
}

// ---- life ----

void PurchaseNewProvider::dispose()
{
    // Later calls do nothing, so closing the form twice is harmless.
    if (m_disposed)
        return;
    // Set first, so nothing triggered by the steps below can notify, and coroutines that resume
    // later stop at their alive() check.
    m_disposed = true;
    m_duplicateTimer->cancel();
    for (TextController *controller : {m_vendorName, m_vendorPhone, m_invoiceNumber, m_paidAmount, m_notes})
        controller->disconnect(this);
    // The lines leave the model before they are released, so views drop their rows while the
    // objects still exist. Deletion waits for the event loop, in case one of them is still
    // handling a signal.
    for (PurchaseFormItem *line : m_lines->takeAll()) {
        line->disconnect(this);
        line->deleteLater();
    }
}

// ---- QML ----

QVariantList PurchaseNewProvider::qmlSuppliers() const
{
    return gadgetList(m_suppliers);
}

QVariant PurchaseNewProvider::qmlMatchedSupplier() const
{
    return gadgetValue(matchedSupplier());
}

QVariant PurchaseNewProvider::qmlDuplicate() const
{
    return gadgetValue(duplicate());
}

} // namespace tillora
