#include "cart_provider.h"

#include "core/utils/money.h"
#include "domain/clock.h"
#include "domain/date_time.h"
#include "domain/gadget_values.h"
#include "domain/json_reader.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tillora {

const QString CartProvider::kDraftKey = QStringLiteral("pos_cart_draft");
const QString CartProvider::kRecentProductsKey = QStringLiteral("pos_recent_product_ids");
const QString CartProvider::kActiveStoreKey = QStringLiteral("active_store_id");

namespace {

// A stored draft that cannot be read as one: the restore gives up and leaves it stored.
class UnreadableDraft : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString newCartId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Two stock figures count as the same when equal, or when neither is a number (NaN is never
// equal to itself, and would otherwise look like a change at every sync).
bool sameStock(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool isMissing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

OrderedJson cartJson(const QString &id, const std::optional<QString> &label, qint64 createdAt, double discount,
                     const std::optional<QString> &customerId, const QList<CartItem> &items)
{
    QList<OrderedJson> lines;
    lines.reserve(items.size());
    for (const CartItem &item : items)
        lines.append(item.toJson());
    return OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("label"), label},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("discount"), discount},
        {QStringLiteral("customerId"), customerId},
        {QStringLiteral("items"), OrderedJson::array(lines)},
    });
}

} // namespace

SaleTaxResult cartTotals(const QList<CartItem> &lines, TaxMode taxMode, double discount)
{
    QList<TaxLineInput> inputs;
    inputs.reserve(lines.size());
    for (const CartItem &line : lines)
        inputs.append(TaxLineInput{line.unitPrice, line.quantity, line.taxRate});
    return computeSaleTax(inputs, taxMode, discount);
}

double cartTotal(const QList<CartItem> &lines, TaxMode taxMode, double discount)
{
    return cartTotals(lines, taxMode, discount).total;
}

double cartItemCount(const QList<CartItem> &lines)
{
    double count = 0;
    for (const CartItem &line : lines)
        count += line.quantity;
    return count;
}

// ---------------------------------------------------------------- construction

CartProvider::CartProvider(QObject *parent) : CartProvider(Preferences::shared(), parent) {}

CartProvider::CartProvider(Preferences &preferences, QObject *parent) : QObject(parent), m_preferences(&preferences)
{
    m_activeCartId = newCartId();
    m_createdAt = nowMs();
    m_cartOrder = {m_activeCartId};
    loadRecentProducts();
    // On the next turn of the event loop, so that whatever the screen does to the counter
    // before then is seen by the restore (and cancels it).
    QMetaObject::invokeMethod(
        this, [this] { restoreDraft(); }, Qt::QueuedConnection);
    // A change made just before the app quits is written while the preferences still exist
    // (they go before the screens do).
    if (QCoreApplication *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_pendingDraft)
                flushDraft();
        });
    }
}

CartProvider::~CartProvider()
{
    // The screen may go right after a change: its draft must still be written.
    if (m_pendingDraft)
        flushDraft();
}

qint64 CartProvider::nowMs() const
{
    return Clock::shared().now().toMSecsSinceEpoch();
}

// ---------------------------------------------------------------- the active cart

void CartProvider::addItem(const QString &productId, const QString &productName, const std::optional<QString> &imageUrl,
                           double unitPrice, std::optional<double> originalUnitPrice, std::optional<double> costPrice,
                           double quantity, double stock, const QString &unit, bool isLooseGood, double taxRate)
{
    // A line of nothing, or of less than nothing, is not a sale line (and a negative amount
    // would quietly lower a merged line); lowering goes through updateQuantity.
    if (!(quantity > 0))
        return;
    for (CartItem &line : m_items) {
        if (line.productId == productId) {
            const double merged = std::min(line.quantity + quantity, kMaxLineQuantity);
            line = line.copyWith(merged, stock, taxRate, isLooseGood);
            commit();
            return;
        }
    }
    CartItem line;
    line.lineId = productId;
    line.productId = productId;
    line.productName = productName;
    line.imageUrl = imageUrl;
    line.unitPrice = unitPrice;
    line.originalUnitPrice = originalUnitPrice;
    line.costPrice = costPrice;
    line.quantity = std::min(quantity, kMaxLineQuantity);
    line.stock = stock;
    line.unit = unit;
    line.isLooseGood = isLooseGood;
    line.taxRate = taxRate;
    m_items.append(line);
    commit();
}

void CartProvider::updateQuantity(const QString &lineId, double quantity)
{
    if (std::isnan(quantity))
        return;
    if (quantity <= 0) {
        removeItem(lineId);
        return;
    }
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [&](const CartItem &line) { return line.lineId == lineId; });
    if (it == m_items.end())
        return;
    const double rounded = std::min(std::round(quantity * 1000) / 1000, kMaxLineQuantity);
    // Below half a thousandth the quantity rounds to 0: that is a removal, not a line of 0.
    if (rounded <= 0) {
        removeItem(lineId);
        return;
    }
    *it = it->copyWith(rounded);
    commit();
}

void CartProvider::removeItem(const QString &lineId)
{
    m_items.removeIf([&](const CartItem &line) { return line.lineId == lineId; });
    commit();
}

QString CartProvider::nextQuickLineId() const
{
    static qint64 counter = 0; // lives as long as the process, so ids of one run never repeat
    ++counter;
    return QStringLiteral("quick-%1-%2").arg(nowMs()).arg(counter);
}

void CartProvider::addQuickItem(const QString &name, double amount, double taxRate)
{
    if (!(amount > 0) || !std::isfinite(amount))
        return;
    CartItem line;
    line.lineId = nextQuickLineId();
    line.productName = name;
    line.unitPrice = toMoney(amount);
    line.quantity = 1;
    line.stock = std::numeric_limits<double>::infinity();
    line.unit = QStringLiteral("pcs");
    line.isLooseGood = false;
    line.taxRate = taxRate;
    m_items.append(line);
    commit();
}

void CartProvider::setDiscount(double amount)
{
    if (std::isnan(amount))
        return;
    const double ceiling = std::max(0.0, subtotal());
    m_discount = amount <= 0 ? 0.0 : std::min(amount, ceiling);
    commit();
}

void CartProvider::setTaxMode(TaxMode mode)
{
    if (mode == m_taxMode)
        return;
    m_taxMode = mode;
    notify();
}

void CartProvider::syncLineStock(const QString &productId, double stock)
{
    for (CartItem &line : m_items) {
        if (line.productId == productId) {
            line = line.copyWith(std::nullopt, stock);
            commit();
            return;
        }
    }
}

void CartProvider::syncStockFromCatalog(const QHash<QString, double> &stockByProductId)
{
    if (stockByProductId.isEmpty())
        return;
    // Gives each line of the list the catalogue's stock; answers whether any line changed.
    const auto repoint = [&](QList<CartItem> &lines) {
        bool changedAny = false;
        for (CartItem &line : lines) {
            if (!line.productId)
                continue;
            const auto found = stockByProductId.constFind(*line.productId);
            if (found == stockByProductId.constEnd() || sameStock(line.stock, *found))
                continue;
            line = line.copyWith(std::nullopt, *found);
            changedAny = true;
        }
        return changedAny;
    };

    bool changedAny = false;
    QList<CartItem> active = m_items;
    if (repoint(active)) {
        m_items = active;
        changedAny = true;
    }
    for (auto it = m_parked.begin(); it != m_parked.end(); ++it) {
        QList<CartItem> lines = it->items;
        if (!repoint(lines))
            continue;
        ParkedCart updated = *it;
        updated.items = lines;
        *it = updated;
        changedAny = true;
    }
    if (changedAny)
        commit();
}

// ---------------------------------------------------------------- the carts

ParkedCart CartProvider::snapshotActive() const
{
    return ParkedCart{m_label, m_createdAt, m_items, m_discount, m_customerId};
}

void CartProvider::becomeEmpty(const QString &cartId)
{
    m_items.clear();
    m_discount = 0;
    m_customerId.reset();
    m_label.reset();
    m_createdAt = nowMs();
    m_activeCartId = cartId;
}

void CartProvider::becomeCart(const QString &cartId, const ParkedCart &cart)
{
    m_items = cart.items;
    m_discount = cart.discount;
    m_customerId = cart.customerId;
    m_activeCartId = cartId;
    m_label = cart.label;
    m_createdAt = cart.createdAt;
}

void CartProvider::newCart()
{
    if (m_cartOrder.size() >= kMaxCarts)
        return;
    m_parked.insert(m_activeCartId, snapshotActive());
    const QString id = newCartId();
    m_cartOrder.append(id);
    becomeEmpty(id);
    commit();
}

void CartProvider::switchCart(const QString &cartId)
{
    if (cartId == m_activeCartId)
        return;
    const auto found = m_parked.find(cartId);
    if (found == m_parked.end())
        return;
    const ParkedCart taken = *found;
    m_parked.erase(found);
    m_parked.insert(m_activeCartId, snapshotActive());
    becomeCart(cartId, taken);
    commit();
}

void CartProvider::closeCart(const QString &cartId)
{
    const qsizetype position = m_cartOrder.indexOf(cartId);
    if (position < 0)
        return;
    if (m_cartOrder.size() == 1) {
        // The only cart stays, emptied; its id and creation time remain.
        m_items.clear();
        m_discount = 0;
        m_customerId.reset();
        m_label.reset();
        commit();
        return;
    }
    m_cartOrder.removeAt(position);
    m_parked.remove(cartId);
    if (cartId == m_activeCartId) {
        // The tab to the left; the new first tab when the first one was closed.
        const QString next = m_cartOrder.at(std::max<qsizetype>(0, position - 1));
        becomeCart(next, m_parked.take(next));
    }
    commit();
}

void CartProvider::resetAllCarts()
{
    m_parked.clear();
    const QString id = newCartId();
    m_cartOrder = {id};
    becomeEmpty(id);
    commit();
}

void CartProvider::addRecentProducts(const QStringList &productIds)
{
    QStringList head;
    QSet<QString> seen;
    for (const QString &id : productIds) {
        if (!seen.contains(id)) {
            seen.insert(id);
            head.append(id);
        }
    }
    const qsizetype keep = std::max<qsizetype>(kMinRecentProducts, head.size());
    QStringList list = head;
    for (const QString &id : std::as_const(m_recentProductIds)) {
        if (!seen.contains(id))
            list.append(id);
    }
    m_recentProductIds = list.mid(0, keep);
    if (m_preferences)
        m_preferences->setStringList(kRecentProductsKey, m_recentProductIds);
    notify();
}

void CartProvider::loadRecentProducts()
{
    if (m_preferences)
        m_recentProductIds = m_preferences->getStringList(kRecentProductsKey).value_or(QStringList());
}

void CartProvider::dispose()
{
    m_disposed = true;
}

// ---------------------------------------------------------------- reading

QStringList CartProvider::lineIds() const
{
    QStringList ids;
    ids.reserve(m_items.size());
    for (const CartItem &line : m_items)
        ids.append(line.lineId);
    return ids;
}

QSet<QString> CartProvider::productIds() const
{
    QSet<QString> ids;
    const auto add = [&ids](const QList<CartItem> &lines) {
        for (const CartItem &line : lines)
            if (line.productId)
                ids.insert(*line.productId);
    };
    add(m_items);
    for (const ParkedCart &cart : m_parked)
        add(cart.items);
    return ids;
}

std::optional<CartItem> CartProvider::itemFor(const QString &lineId) const
{
    for (const CartItem &line : m_items) {
        if (line.lineId == lineId)
            return line;
    }
    return std::nullopt;
}

double CartProvider::getQuantity(const QString &productId) const
{
    for (const CartItem &line : m_items) {
        if (line.productId == productId)
            return line.quantity;
    }
    return 0;
}

bool CartProvider::isCounterEmpty() const
{
    if (!m_items.isEmpty())
        return false;
    for (const QString &id : m_cartOrder) {
        if (id == m_activeCartId)
            continue;
        const auto found = m_parked.constFind(id);
        if (found != m_parked.constEnd() && !found->items.isEmpty())
            return false;
    }
    return true;
}

double CartProvider::subtotal() const
{
    double sum = 0;
    for (const CartItem &line : m_items)
        sum += line.unitPrice * line.quantity;
    return toMoney(sum);
}

QList<CartSummary> CartProvider::cartSummaries() const
{
    QList<CartSummary> summaries;
    summaries.reserve(m_cartOrder.size());
    for (qsizetype i = 0; i < m_cartOrder.size(); ++i) {
        const QString &id = m_cartOrder.at(i);
        const bool active = id == m_activeCartId;
        const ParkedCart cart = active ? snapshotActive() : m_parked.value(id);
        CartSummary summary;
        summary.id = id;
        summary.label = cart.label;
        summary.index = static_cast<int>(i) + 1;
        summary.itemCount = cartItemCount(cart.items);
        summary.total = cartTotal(cart.items, m_taxMode, cart.discount);
        summary.isActive = active;
        summaries.append(summary);
    }
    return summaries;
}

QVariantList CartProvider::qmlItems() const
{
    return gadgetList(m_items);
}

QVariantList CartProvider::qmlCartSummaries() const
{
    return gadgetList(cartSummaries());
}

QVariant CartProvider::qmlCustomerId() const
{
    return m_customerId ? QVariant(*m_customerId) : QVariant();
}

QVariant CartProvider::qmlLabel() const
{
    return m_label ? QVariant(*m_label) : QVariant();
}

// ---------------------------------------------------------------- commit and draft

void CartProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

void CartProvider::commit()
{
    notify();
    saveDraft();
}

void CartProvider::saveDraft()
{
    DraftSnapshot snapshot;
    snapshot.activeCartId = m_activeCartId;
    for (const QString &id : std::as_const(m_cartOrder)) {
        ParkedCart cart;
        if (id == m_activeCartId) {
            cart = snapshotActive();
        } else if (const auto found = m_parked.constFind(id); found != m_parked.constEnd()) {
            cart = *found;
        } else {
            cart.createdAt = nowMs();
        }
        snapshot.anyLines = snapshot.anyLines || !cart.items.isEmpty();
        snapshot.carts.append(cartJson(id, cart.label, cart.createdAt, cart.discount, cart.customerId, cart.items));
    }
    // One pending draft at a time, replaced by every later commit: writes cannot overtake
    // each other, and the last commit's draft is the one that stands.
    m_pendingDraft = std::move(snapshot);
    if (!m_flushScheduled) {
        m_flushScheduled = true;
        QMetaObject::invokeMethod(
            this, [this] { flushDraft(); }, Qt::QueuedConnection);
    }
}

void CartProvider::flushDraft()
{
    m_flushScheduled = false;
    if (!m_pendingDraft)
        return;
    const DraftSnapshot snapshot = std::move(*m_pendingDraft);
    m_pendingDraft.reset();
    if (!m_preferences)
        return;
    try {
        // Written on the preferences' own thread: the whole file is rewritten, and the next
        // scan must not wait for that.
        if (!snapshot.anyLines) {
            m_preferences->removeInBackground(kDraftKey);
            return;
        }
        const OrderedJson draft = OrderedJson::object({
            {QStringLiteral("storeId"), m_preferences->getString(kActiveStoreKey)},
            {QStringLiteral("savedAt"), DateTime(Clock::shared().now())},
            {QStringLiteral("activeCartId"), snapshot.activeCartId},
            {QStringLiteral("carts"), OrderedJson::array(snapshot.carts)},
        });
        m_preferences->setValueInBackground(kDraftKey, draft.toJsonString());
    } catch (...) {
        // The previous draft stays in place; the next commit tries again.
        ErrorReporter::report(std::current_exception(), QStringLiteral("CartProvider.saveDraft"));
    }
}

void CartProvider::restoreDraft()
{
    try {
        applyStoredDraft();
    } catch (...) {
        // The counter stays as it is and the stored draft is left untouched.
        ErrorReporter::report(std::current_exception(), QStringLiteral("CartProvider.restoreDraft"));
    }
    m_draftRestored = true;
    emit draftRestoredChanged();
}

ParkedCart CartProvider::readCart(const JsonReader &reader) const
{
    ParkedCart cart;
    for (const QJsonObject &line : reader.objects(QStringLiteral("items")))
        cart.items.append(CartItem::fromJson(line));
    cart.label = reader.strOrNull(QStringLiteral("label"));
    cart.createdAt = reader.integerOrNull(QStringLiteral("createdAt")).value_or(nowMs());
    cart.discount = reader.dblOrNull(QStringLiteral("discount")).value_or(0);
    cart.customerId = reader.strOrNull(QStringLiteral("customerId"));
    return cart;
}

void CartProvider::applyStoredDraft()
{
    if (!m_preferences)
        return;
    const QJsonValue stored = m_preferences->value(kDraftKey);
    if (isMissing(stored))
        return;
    if (!stored.isString())
        throw UnreadableDraft("the cart draft is not text");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw UnreadableDraft("the cart draft is not JSON: " + parseError.errorString().toStdString());
    if (!document.isObject())
        throw UnreadableDraft("the cart draft is not a JSON object");
    const QJsonObject data = document.object();
    const JsonReader reader(data);

    // A draft of another store (both without one count as the same) or too old is dropped.
    if (reader.strOrNull(QStringLiteral("storeId")) != m_preferences->getString(kActiveStoreKey)) {
        m_preferences->remove(kDraftKey);
        return;
    }
    const QJsonValue savedAtValue = data.value(QStringLiteral("savedAt"));
    std::optional<DateTime> savedAt;
    if (savedAtValue.isString())
        savedAt = DateTime::parseIso(savedAtValue.toString());
    else if (!isMissing(savedAtValue))
        throw UnreadableDraft("\"savedAt\" of the cart draft is not text");
    if (!savedAt) {
        m_preferences->remove(kDraftKey);
        return;
    }
    // Exactly 12 hours still counts; a draft dated in the future (device clock moved) too.
    if (nowMs() - savedAt->toMSecsSinceEpoch() > kDraftMaxAgeMs) {
        m_preferences->remove(kDraftKey);
        return;
    }

    QStringList order;
    QHash<QString, ParkedCart> carts;
    const QJsonValue cartsValue = data.value(QStringLiteral("carts"));
    if (cartsValue.isArray()) {
        for (const QJsonValue &element : cartsValue.toArray()) {
            if (!element.isObject())
                throw UnreadableDraft("a cart of the cart draft is not an object");
            const QJsonObject cartObject = element.toObject();
            const JsonReader cartReader(cartObject);
            const std::optional<QString> id = cartReader.strOrNull(QStringLiteral("id"));
            if (!id)
                continue;
            // A repeated id keeps its first place and its last content.
            if (!carts.contains(*id))
                order.append(*id);
            carts.insert(*id, readCart(cartReader));
        }
    } else if (!isMissing(cartsValue)) {
        throw UnreadableDraft("\"carts\" of the cart draft is not an array");
    } else {
        // The older form: the lines of one cart at the top level.
        const std::optional<QList<QJsonObject>> items = reader.objectsOrNull(QStringLiteral("items"));
        if (items && !items->isEmpty()) {
            order.append(m_activeCartId);
            carts.insert(m_activeCartId, readCart(reader));
        }
    }
    const std::optional<QString> savedActive = reader.strOrNull(QStringLiteral("activeCartId"));
    if (order.isEmpty())
        return;

    // A hand-edited or corrupt draft may name more carts than a counter holds: the first
    // ones in draft order are kept (the stored draft itself is not rewritten here).
    while (order.size() > kMaxCarts)
        carts.remove(order.takeLast());

    // Whatever was done to the counter before the draft was read wins over the draft.
    if (!m_items.isEmpty() || m_cartOrder.size() != 1)
        return;

    const QString activeId = savedActive && carts.contains(*savedActive) ? *savedActive : order.first();
    const ParkedCart active = carts.take(activeId);
    m_cartOrder = order;
    m_parked = carts;
    becomeCart(activeId, active);
    // A commit made before the read (on the untouched, empty counter) would remove the draft
    // that was just restored: the counter now is that draft, so the stored one stands.
    m_pendingDraft.reset();
    notify();
}

} // namespace tillora
