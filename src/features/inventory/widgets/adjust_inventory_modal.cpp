/*
 * Runs the adjust-stock modal: showAdjustInventoryModal builds the state, opens the view on it and
 * waits for one answer. Edits from the view go through the type and set methods, which store the
 * accepted values and emit changed() so that derived values are read anew. save() starts
 * handleSave, a coroutine that sends the stock change, then the prices, and writes the server's
 * product into the catalogue. m_shown tells whether the modal still awaits an answer, and m_saving
 * keeps a second save out. The state can vanish during a wait, so handleSave then reaches it only
 * through a QPointer.
 */
#include "adjust_inventory_modal.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/sync/offline_services.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/widgets/app_toast.h"
#include "features/products/data/products_api_service.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>

#include <cmath>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// Each part is optional, so half-typed texts such as "", "-" and "1." match too; without that,
// typing -1.5 would be refused at its first character.
const QRegularExpression &signedPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^-?\\d*\\.?\\d*$"));
    return pattern;
}

const QRegularExpression &unsignedPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d*$"));
    return pattern;
}

const QString kSeparator = QStringLiteral(" \u00B7 ");

} // namespace

bool adjustModalAsSheet(double windowWidth)
{
    return windowWidth < kAdjustDialogFrom;
}

// m_product is declared, and so initialised, before the members that read it; they must not read
// the parameter, which has been moved from. m_cost and m_sell come from the product's numbers and
// not from the texts, so rounding in a text does not count as a price change.
AdjustInventoryBodyState::AdjustInventoryBodyState(Product product, bool asSheet, HttpClient &client,
                                                   CachedProducts catalogue, QObject *parent)
    : QObject(parent), m_product(std::move(product)), m_asSheet(asSheet), m_client(client),
      m_catalogue(std::move(catalogue)), m_costText(toCurrency(m_product.costPrice)),
      m_sellText(toCurrency(m_product.sellingPrice)), m_cost(m_product.costPrice), m_sell(m_product.sellingPrice)
{
}

// Gives a waiting caller an empty answer when the state goes before close() or viewGone() has
// answered.
AdjustInventoryBodyState::~AdjustInventoryBodyState()
{
    m_result.complete(AdjustInventoryResult{});
}

QString AdjustInventoryBodyState::adjustmentPattern() const
{
    return m_kind == QLatin1String(kDamage) ? unsignedPattern().pattern() : signedPattern().pattern();
}

bool AdjustInventoryBodyState::belowZero() const
{
    // Both checks are needed: 5 pcs with a correction of -5.3 rounds to 0 here, yet the sum sent
    // is -0.3, which the second check catches.
    if (resultingStock() < 0)
        return true;
    // What the server ends at: the sum as sent, to the 3 decimals quantities carry.
    const double sent = std::round((m_product.stock + stockDelta()) * 1000) / 1000;
    return sent < 0;
}

QString AdjustInventoryBodyState::saveLabelKey() const
{
    return hasChanges() ? QStringLiteral("inventory.saveChanges") : QStringLiteral("inventory.noChanges");
}

QString AdjustInventoryBodyState::currencySymbolText() const
{
    return currencySymbol();
}

bool AdjustInventoryBodyState::marginIsLoss() const
{
    const std::optional<Margin> m = margin();
    return m && m->isLoss;
}

QString AdjustInventoryBodyState::marginText() const
{
    const std::optional<Margin> m = margin();
    if (!m)
        return {};
    // std::lround rounds halves away from zero; a loss that rounds to nothing reads 0%.
    return QString::number(std::lround(m->percent)) + QLatin1Char('%');
}

bool AdjustInventoryBodyState::profitLineShown() const
{
    const std::optional<Margin> m = margin();
    return m && !m->isLoss && !m->isZero && priceChanged();
}

QVariantMap AdjustInventoryBodyState::profitLine() const
{
    const std::optional<Margin> m = margin();
    if (!m)
        return {};
    const QString text = QCoreApplication::translate("tillora", "product.profitPerUnit");
    const qsizetype at = text.indexOf(QStringLiteral("{{amount}}"));
    // at + 10 skips the ten characters of "{{amount}}".
    return {{QStringLiteral("before"), at < 0 ? text : text.left(at)},
            {QStringLiteral("amount"), currencySymbol() + QString::number(m->profit, 'f', 2)},
            {QStringLiteral("after"), at < 0 ? QString() : text.mid(at + 10)}};
}

void AdjustInventoryBodyState::setAdjustType(const QString &kind)
{
    if (kind == m_kind || (kind != QLatin1String(kCorrection) && kind != QLatin1String(kDamage)))
        return;
    m_kind = kind;
    emit changed();
    // No amount carries over to the other kind: a correction of 3 adds stock, while the same 3 as
    // damage would remove it.
    setAdjustment(0);
}

void AdjustInventoryBodyState::setAdjustment(double value)
{
    if (!std::isfinite(value))
        return;
    m_adjustment = value + 0.0;
    m_adjustmentText = formatJsNumber(m_adjustment);
    emit changed();
}

void AdjustInventoryBodyState::stepAdjustment(int direction)
{
    double next = m_adjustment + (direction < 0 ? -1.0 : 1.0);
    // adjustmentDelta drops the sign for damage, so a step from 0 down to -1 would count as a loss
    // of 1; the floor keeps the amount at 0.
    if (m_kind == QLatin1String(kDamage))
        next = std::max(next, 0.0);
    setAdjustment(next);
}

bool AdjustInventoryBodyState::typeAdjustment(const QString &text)
{
    const bool damage = m_kind == QLatin1String(kDamage);
    if (!(damage ? unsignedPattern() : signedPattern()).match(text).hasMatch())
        return false;
    double value = parseDecimal(text, !damage).value_or(0.0);
    if (damage)
        value = std::abs(value);
    // The text stays as typed. Writing the number back would turn "1." into "1" and get in the way
    // of typing 1.5.
    m_adjustmentText = text;
    m_adjustment = value + 0.0;
    emit changed();
    return true;
}

bool AdjustInventoryBodyState::typePrice(const QString &text, QString &field, double &value)
{
    if (!unsignedPattern().match(text).hasMatch())
        return false;
    field = text;
    value = parseDecimal(text).value_or(0.0); // a cleared price is a change to 0
    emit changed();
    return true;
}

bool AdjustInventoryBodyState::typeCost(const QString &text)
{
    return typePrice(text, m_costText, m_cost);
}

bool AdjustInventoryBodyState::typeSell(const QString &text)
{
    return typePrice(text, m_sellText, m_sell);
}

void AdjustInventoryBodyState::typeReason(const QString &text)
{
    // The limit counts UTF-16 code units, so most emoji take two of the 255.
    const QString kept = text.left(kAdjustReasonMaxLength);
    if (kept == m_reasonText)
        return;
    m_reasonText = kept;
    emit changed();
}

void AdjustInventoryBodyState::createPurchase()
{
    close(AdjustInventoryResult::createPurchase(m_product.id));
}

void AdjustInventoryBodyState::cancel()
{
    close(m_savedSomething ? AdjustInventoryResult::saved() : AdjustInventoryResult{});
}

void AdjustInventoryBodyState::viewGone()
{
    // Lowered so that a save still running skips its success toast and its close. closeRequested()
    // is not emitted, since the view is already closing or gone.
    m_shown = false;
    m_result.complete(AdjustInventoryResult{});
}

void AdjustInventoryBodyState::close(AdjustInventoryResult result)
{
    if (!m_shown)
        return;
    // The order matters. With m_shown lowered first, a second close() does nothing, and the real
    // answer is given before closeRequested() leads the view to closed() and so to viewGone(),
    // which completes with an empty one.
    m_shown = false;
    m_result.complete(std::move(result));
    emit closeRequested();
}

void AdjustInventoryBodyState::save()
{
    QCoro::Task<void> task = handleSave();
    Q_UNUSED(task) // runs on by itself; every failure is handled inside
}

QCoro::Task<void> AdjustInventoryBodyState::handleSave()
{
    if (!canSave() || !m_shown)
        co_return;
    // Turns null when the state is destroyed, so test it after every co_await before touching a
    // member.
    QPointer<AdjustInventoryBodyState> self(this);
    m_saving = true;
    emit changed();

    // Everything the save needs lives in this frame, so that a dismissal does not cut it short.
    ProductsApiService api(m_client);
    CachedProducts catalogue = m_catalogue;
    const QString id = m_product.id;
    const QString kind = m_kind;
    // The values are fixed here: edits made while a request runs do not change what this save
    // sends.
    const double delta = stockDelta();
    const bool costChanged = this->costChanged();
    const bool sellChanged = this->sellChanged();
    const double cost = m_cost;
    const double sell = m_sell;
    const QString reason = m_reasonText.trimmed();

    QStringList messages;
    std::optional<Product> saved;
    std::exception_ptr failure;
    try {
        // The stock goes first; if this request throws, the prices are not sent at all.
        if (delta != 0) {
            const std::optional<QString> sentReason = reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
            QCoro::Task<Product> adjusting = api.adjustStock(id, delta, kind, sentReason);
            saved = co_await std::move(adjusting);
            messages.append(tr("inventory.stockUpdated"));
            if (self) {
                self->m_savedSomething = true;
                // Say the device has 10, the user takes off 2 and the server, already at 7,
                // answers 5: the modal goes on from 5 with an amount of 0, not from 8.
                if (self->m_shown) {
                    // The server applied the change to its own figure, which may differ from the
                    // device's copy (sales it recorded meanwhile): the modal now starts from it.
                    self->m_product.stock = saved->stock;
                    // A retry must not apply the same change twice.
                    self->setAdjustment(0);
                    emit self->changed();
                }
            }
        }
        // Only an edited price enters the body, so the device's copy of the other one is not sent
        // along.
        if (costChanged || sellChanged) {
            OrderedJson body = OrderedJson::object();
            if (costChanged)
                body.insert(QStringLiteral("costPrice"), cost);
            if (sellChanged)
                body.insert(QStringLiteral("sellingPrice"), sell);
            if (!reason.isEmpty())
                body.insert(QStringLiteral("adjustmentReason"), reason);
            QCoro::Task<Product> updating = api.updateProduct(id, body);
            saved = co_await std::move(updating);
            messages.append(tr("product.priceUpdated"));
            if (self) {
                self->m_savedSomething = true;
                emit self->changed();
            }
        }
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch handler, and the catalogue
        // write below has to be awaited first.
        failure = std::current_exception();
    }

    // The server's product goes into the catalogue even when a later part failed: the stock
    // it moved is real, and the lists that reload on the way out must show it.
    if (saved) {
        // saved holds the answer of the last request that succeeded; when both did, that is the
        // one to the price update.
        QCoro::Task<void> writing = catalogue.upsert(*saved);
        co_await std::move(writing);
    }

    if (!failure) {
        if (!self || !self->m_shown)
            co_return;
        AppToast::instance().success(messages.join(kSeparator));
        self->m_saving = false;
        self->close(AdjustInventoryResult::saved());
        co_return;
    }

    // Reached after a dismissal too, so the user still learns of the failure. If the stock went
    // through and the prices did not, a success and an error toast are both shown.
    ErrorReporter::report(failure, QStringLiteral("AdjustInventoryModal.save"));
    const QString text = writeErrorMessage(failure, tr("inventory.updateStockFailed"));
    if (!messages.isEmpty())
        AppToast::instance().success(messages.join(kSeparator));
    AppToast::instance().error(text);
    if (self && self->m_shown) {
        // Allows another try. After a stock change that went through, the amount is back at 0, so
        // the retry sends only the prices unless a new amount is entered.
        self->m_saving = false;
        emit self->changed();
    }
}

QCoro::Task<AdjustInventoryResult> showAdjustInventoryModal(QObject *context, Product product)
{
    QQuickWindow *window = windowOf(context);
    if (!window) {
        ErrorReporter::report(QStringLiteral("No window to adjust the stock in"), QStringLiteral("AdjustInventoryModal"));
        co_return AdjustInventoryResult{};
    }
    auto *state = new AdjustInventoryBodyState(std::move(product), adjustModalAsSheet(window->width()),
                                               ApiClient::client(), CachedProducts(OfflineServices::database()));
    // Taken before the view opens, because the state is destroyed with the view, or at once when
    // opening fails. From the wait on, only this copy is used.
    const Completer<AdjustInventoryResult> answer = state->result();
    QObject *view = openDialogView(context, QStringLiteral("features/inventory/widgets/AdjustInventoryModal.qml"),
                                   state, QStringLiteral("AdjustInventoryModal"));
    if (!view)
        co_return AdjustInventoryResult{}; // the state went with the failure
    // The connection is made by name because the view is known here only as a QObject, so closed()
    // is looked up at run time. viewGone must stay a slot under this exact name, as a mismatch
    // would show only when running.
    QObject::connect(view, SIGNAL(closed()), state, SLOT(viewGone()));
    const AdjustInventoryResult result = co_await answer;
    co_return result;
}

} // namespace tillora
