/*
 * Backs the promo-price editor: it turns the provider's products into ready-made row maps for the
 * views, keeps the texts of the price fields, and runs the scan, picker, schedule and save flows.
 * Edits go down to PromotionsProvider, whose changed signal comes back through followCatalog(),
 * which refreshes untouched texts and then rebuilds m_rows. The four flows are coroutines started
 * detached; after its await, each checks that the object still exists and is shown before it
 * touches a member. The services are filled by withDefaults() before the provider is built from
 * them, and the first rebuild() needs both.
 */
#include "promotions_screen_state.h"

#include "promo_row_rules.h"

#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/utils/app_audio.h"
#include "platform/detached_task.h"
#include "core/utils/money.h"
#include "core/utils/promo_rules.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "features/products/widgets/price_margin.h"
#include "features/promotions/widgets/promo_picker.h"

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// Failed scans share this one id for their toast; the save errors pass an empty id instead.
const QString kScanToastId = QStringLiteral("promo-scan");

// The colours of the tones the rows use.
QString toneColor(const QString &tone)
{
    if (tone == QLatin1String("rose"))
        return QStringLiteral("#E11D48");
    if (tone == QLatin1String("red"))
        return QStringLiteral("#DC2626");
    if (tone == QLatin1String("blue"))
        return QStringLiteral("#2563EB");
    if (tone == QLatin1String("green"))
        return QStringLiteral("#16A34A");
    if (tone == QLatin1String("amber"))
        return QStringLiteral("#D97706");
    if (tone == QLatin1String("slate"))
        return QStringLiteral("#64748B");
    // An unknown tone gives an empty string, and so does the empty tone of a row without a chip.
    return {};
}

// The colour travels with the tone, so a view can draw the stat without a mapping of its own.
QVariantMap stat(const QString &label, const QString &value, const QString &tone)
{
    return QVariantMap{{QStringLiteral("label"), label},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("tone"), tone},
                       {QStringLiteral("color"), toneColor(tone)}};
}

} // namespace

PromotionsScreenServices PromotionsScreenServices::shared()
{
    PromotionsScreenServices s;
    s.catalogue = CachedProducts(OfflineServices::database());
    s.appState = AppStateProvider::shared();
    return s.withDefaults();
}

PromotionsScreenServices PromotionsScreenServices::withDefaults() const
{
    // Works on a copy and fills only what is unset, so a caller can replace single services. A
    // second pass keeps what the first one set, which matters because the result of shared() goes
    // through here again in the constructor.
    PromotionsScreenServices s = *this;
    s.fillBoardDefaults();
    if (!s.shopZone)
        s.shopZone = [] { return signedInShopZone(); };
    if (!s.errorToast)
        s.errorToast = [](const QString &message, const QString &id) { AppToast::instance().error(message, id); };
    if (!s.play)
        s.play = [](const QString &sound) { runDetached(AppAudio::play(sound), QStringLiteral("AppAudio.play")); };
    if (!s.pickProducts)
        s.pickProducts = [](QObject *context, QStringList ids) {
            return showPromoProductPickerDialog(context, std::move(ids));
        };
    if (!s.editSchedule)
        s.editSchedule = [](QObject *context, QString name, std::optional<DateTime> start, std::optional<DateTime> end,
                            DateTime now) {
            return showPromoScheduleModal(context, std::move(name), std::move(start), std::move(end), now);
        };
    return s;
}

PromotionsScreenState::PromotionsScreenState(QObject *parent)
    : PromotionsScreenState(PromotionsScreenServices::shared(), parent)
{
}

PromotionsScreenState::PromotionsScreenState(PromotionsScreenServices services, QObject *parent)
    : BoardScreenState(parent), m_services(services.withDefaults())
{
    // Client and timers are dereferenced here, so both must be set once withDefaults() has run.
    m_provider = std::make_unique<PromotionsProvider>(m_services.catalogue, *m_services.client, *m_services.timers);
    attachBoard(m_provider.get());
    connect(m_provider.get(), &PromotionsProvider::changed, this, &PromotionsScreenState::followCatalog);

    WedgeScannerMixin::Host host;
    host.onWedgeScan = [this](const QString &code) { onWedgeScan(code); };
    host.wedgeClaimsEnter = [] { return true; };
    m_wedge = std::make_unique<WedgeScannerMixin>(
        std::move(host), m_services.timers,
        m_services.wedgeClock ? m_services.wedgeClock : WedgeScannerMixin::steadyMicros());
    m_wedge->startWedgeScanner();
    // The provider may have answered inside its constructor, before the connection.
    rebuild();
    // The rows' stats, schedules and the scan list are written in the interface language: a switch writes them again
    // (the typed prices are the user's own and stay).
    followLanguage(this, [this] {
        // The language callback can run after dispose(), when the rows must no longer be rebuilt.
        if (isDisposed())
            return;
        rebuild();
        emit scanItemsChanged();
    });
}

PromotionsScreenState::~PromotionsScreenState()
{
    // Called here and not left to the base destructor: by then this class's part is gone and a
    // virtual call would no longer reach the disposing() below.
    dispose();
}

void PromotionsScreenState::disposing()
{
    m_wedge->stopWedgeScanner();
}

DateTime PromotionsScreenState::shopNow() const
{
    // The zone is asked for on each call, so a change of zone counts from the next row built or
    // schedule opened.
    return localNow(m_services.shopZone());
}

// --- rows ----------------------------------------------------------------------------------------

QString PromotionsScreenState::body() const
{
    // Loading wins over the other states, even when rows are already there.
    if (m_provider->isLoading())
        return QStringLiteral("loading");
    const QList<Product> all = m_provider->rows();
    // An error takes over the body only when there is nothing to show; with rows present they stay
    // on screen.
    if (m_provider->error() && all.isEmpty())
        return QStringLiteral("error");
    if (all.isEmpty())
        return QStringLiteral("empty");
    // Here the provider has products, so an empty m_rows means that none of them is visible.
    // m_rows dates from the last rebuild(), while the product list is read fresh.
    return m_rows.isEmpty() ? QStringLiteral("noMatch") : QStringLiteral("rows");
}

QVariantMap PromotionsScreenState::rowView(const Product &p) const
{
    const QString language = m_services.language();
    const PromotionsProvider &provider = *m_provider;
    // The provider's values are used instead of the product's own promo fields, so that unsaved
    // edits show in the row.
    const std::optional<double> price = provider.priceValue(p);
    const bool removed = provider.isCleared(p);
    const bool invalid = provider.isInvalid(p);
    const PromoStatus status = provider.statusOf(p, shopNow());
    const std::optional<DateTime> start = provider.startsAtValue(p);
    const std::optional<DateTime> end = provider.endsAtValue(p);
    // A price of zero or one equal to the selling price is no discount: with a selling price of
    // 200, 150 counts, while 0 and 200 do not.
    const bool discounted = price && *price > 0 && *price < p.sellingPrice;

    QVariantMap row;
    row.insert(QStringLiteral("id"), p.id);
    row.insert(QStringLiteral("name"), p.name);
    row.insert(QStringLiteral("sku"), p.sku.toUpper());
    row.insert(QStringLiteral("stockText"), tr("product.stock") + QStringLiteral(": ") +
                                                formatNumber(p.stock, language) + QLatin1Char(' ') + p.unit);
    row.insert(QStringLiteral("statusText"), promoStatusKey(status));
    row.insert(QStringLiteral("statusTone"), promoStatusTone(status));
    row.insert(QStringLiteral("statusColor"), toneColor(promoStatusTone(status)));
    row.insert(QStringLiteral("regularText"), formatMoney(p.sellingPrice, language));
    // The regular price is struck only while the promo is active; with any other status it stays
    // plain.
    row.insert(QStringLiteral("regularStruck"), status == PromoStatus::Active);
    row.insert(QStringLiteral("costText"), p.costPrice > 0 ? tr("inventory.cost") + QLatin1Char(' ') +
                                                                 formatMoney(p.costPrice, language)
                                                           : QString());
    row.insert(QStringLiteral("removed"), removed);
    row.insert(QStringLiteral("dirty"), provider.isDirty(p));
    row.insert(QStringLiteral("invalid"), invalid);

    const auto chipText = [&](const QString &kind) {
        if (kind == QLatin1String("invalid"))
            return tr("promo.invalidAboveSelling");
        if (kind == QLatin1String("belowCost"))
            return tr("promo.belowCost");
        // This branch dereferences price, so the "discount" kind may only come from a row that has
        // one.
        if (kind == QLatin1String("discount"))
            return promoPercentOffText(*price, p.sellingPrice);
        return QString();
    };
    const auto chipTone = [](const QString &kind) {
        return kind.isEmpty() ? QString() : kind == QLatin1String("discount") ? QStringLiteral("rose") : QStringLiteral("red");
    };
    // The same rule is asked twice. With cost 30, selling price 60 and price 45, the card gets no
    // chip and the table gets "discount"; the card shows that figure in its stats instead.
    const QString cardChip = promoWarnChip(price, invalid, p.costPrice, p.sellingPrice, false);
    const QString tableChip = promoWarnChip(price, invalid, p.costPrice, p.sellingPrice, true);
    row.insert(QStringLiteral("chip"), chipText(cardChip));
    row.insert(QStringLiteral("chipTone"), chipTone(cardChip));
    row.insert(QStringLiteral("chipColor"), toneColor(chipTone(cardChip)));
    row.insert(QStringLiteral("tableChip"), chipText(tableChip));
    row.insert(QStringLiteral("tableChipTone"), chipTone(tableChip));
    row.insert(QStringLiteral("tableChipColor"), toneColor(chipTone(tableChip)));

    QVariantList stats;
    // Without a valid discount the list stays empty. Selling at 200 with a price of 150 gives 25
    // percent off and a saving of 50.
    if (discounted && !invalid) {
        stats.append(stat(tr("promo.colDiscount"), promoPercentOffText(*price, p.sellingPrice), QStringLiteral("rose")));
        stats.append(stat(tr("promo.statSaves"), formatMoney(p.sellingPrice - *price, language), QStringLiteral("blue")));
        // The margin is worked out on the promo price, not the regular one. When there is none,
        // the profit stat is left out and the row has two stats.
        if (const std::optional<Margin> margin = computeMargin(p.costPrice, *price))
            stats.append(stat(tr("promo.statProfit"), promoProfitText(margin->profit, margin->percent, language),
                              margin->isLoss ? QStringLiteral("red") : QStringLiteral("green")));
    }
    row.insert(QStringLiteral("stats"), stats);
    row.insert(QStringLiteral("percentOff"), discounted ? promoPercentOffText(*price, p.sellingPrice) : QString());
    const QString label = promoScheduleLabel(start, end, language);
    row.insert(QStringLiteral("scheduleLabel"), label);
    row.insert(QStringLiteral("scheduleSet"), !label.isEmpty());
    row.insert(QStringLiteral("imageUrl"), p.imageUrl.value_or(QString()));
    return row;
}

// Builds the list and the id lookup in one pass over the visible products, so both hold the same
// rows in the same order of ids. It is the one place that replaces m_rows.
void PromotionsScreenState::rebuild()
{
    QVariantList rows;
    QStringList ids;
    QHash<QString, QVariantMap> byId;
    const QList<Product> visible = m_provider->visibleRows();
    for (const Product &p : visible) {
        const QVariantMap row = rowView(p);
        rows.append(row);
        ids.append(p.id);
        byId.insert(p.id, row);
    }
    // Replaced before publishing, so that whoever reads rows() or body() in answer to the signal
    // gets the new list.
    m_rows = rows;
    publishRows(ids, byId);
    // The scan list shows the discount and the invalid mark of the same products, so it goes stale
    // whenever the rows do.
    emit scanItemsChanged();
}

QVariantList PromotionsScreenState::scanItems() const
{
    QVariantList items;
    const QString language = m_services.language();
    for (const QString &id : m_scanned) {
        // A scanned product that has left the provider's rows is skipped, but its id and count are
        // kept, so it shows again if the row returns.
        const std::optional<Product> p = m_provider->rowById(id);
        if (!p)
            continue;
        const std::optional<double> price = m_provider->priceValue(*p);
        const bool discounted = price && *price > 0 && *price < p->sellingPrice;
        items.append(QVariantMap{
            {QStringLiteral("key"), p->id},
            {QStringLiteral("name"), p->name},
            {QStringLiteral("detail"), tr("promo.colRegular") + QLatin1Char(' ') + formatMoney(p->sellingPrice, language)},
            {QStringLiteral("amount"), discounted ? promoPercentOffText(*price, p->sellingPrice) : QString()},
            {QStringLiteral("quantity"), m_scanCounts.value(id)},
            {QStringLiteral("quantityText"), QString()},
            {QStringLiteral("invalid"), m_provider->isInvalid(*p)},
        });
    }
    return items;
}

// --- price texts ---------------------------------------------------------------------------------

QString PromotionsScreenState::priceText(const QString &id)
{
    if (BoardScreenState::hasText(id))
        return textOf(id);
    // Seeded from the saved price, not the draft.
    const std::optional<Product> p = m_provider->rowById(id);
    // An id without a row gets an empty text.
    const QString seed = p ? promoSeedText(p->promoPrice) : QString();
    seedText(id, seed);
    return seed;
}

void PromotionsScreenState::editPrice(const QString &id, const QString &text)
{
    if (isDisposed())
        return;
    // The text is stored before the price, so that if setPrice() emits changed, followCatalog()
    // already finds the new text.
    setText(id, text);
    // "99.5" sets 99.5; an empty field or a lone "." sets no price.
    m_provider->setPrice(id, promoTypedPrice(text));
}

void PromotionsScreenState::followCatalog()
{
    // Fields nobody typed in follow the saved price; typed ones keep their text.
    bool edited = false;
    for (auto it = texts().begin(); it != texts().end(); ++it) {
        const std::optional<Product> p = m_provider->rowById(it.key());
        // Texts of removed rows and of ids without a product are left as they are.
        if (!p || m_provider->isCleared(*p))
            continue;
        const std::optional<PromoDraft> draft = m_provider->draftOf(p->id);
        // Only a typed price blocks the update; a draft that holds nothing but a schedule still
        // follows the saved price.
        if (draft && draft->priceSet)
            continue;
        const QString seed = promoSeedText(p->promoPrice);
        // When the saved price goes from 120 to 99.5, an untouched "120" becomes "99.5".
        if (*it != seed) {
            *it = seed;
            edited = true;
        }
    }
    if (edited)
        textsEdited();
    else
        emit textsChanged();
    // Needed even when no text changed, since the provider's change may concern a schedule, a
    // removal or the set of visible rows.
    rebuild();
}

void PromotionsScreenState::resetInputs()
{
    // With the texts gone, priceText() seeds each field from the saved price again when it is next
    // asked.
    texts().clear();
    textsEdited();
}

// --- actions -------------------------------------------------------------------------------------

void PromotionsScreenState::setScannerOpen(bool open)
{
    // Setting the same value emits nothing, which keeps a two-way binding from looping.
    if (open == m_scannerOpen)
        return;
    m_scannerOpen = open;
    emit scannerChanged();
}

void PromotionsScreenState::removeRow(const QString &id)
{
    m_provider->removeRowById(id);
}

void PromotionsScreenState::restoreRow(const QString &id)
{
    m_provider->restoreRow(id);
}

void PromotionsScreenState::storeSwitched()
{
    // The texts go first, so that a change signalled during the provider's reset does not meet the
    // previous store's input.
    resetInputs();
    m_provider->resetForStoreSwitch();
}

void PromotionsScreenState::onWedgeScan(const QString &code)
{
    // Kept as scanned, like every other scanning screen: the catalogue's own look-up ignores
    // case, but the server's look-up of a code it does not hold locally does not.
    const QString cleaned = code.trimmed();
    // The length is measured after trimming: " 12 " is dropped, "123" is looked up.
    if (cleaned.size() < kMinScanLength)
        return;
    runDetached(handleBarcode(cleaned), QStringLiteral("PromotionsScreen.scan"));
}

void PromotionsScreenState::scanDetected(const QString &code)
{
    runDetached(handleBarcode(code), QStringLiteral("PromotionsScreen.scan"));
}

// Resolves the code, then adds the product as a row and counts the scan. The code is taken by
// value because the coroutine can outlive the caller's string.
QCoro::Task<void> PromotionsScreenState::handleBarcode(QString code)
{
    QPointer<PromotionsScreenState> self(this);
    // A copy, so the look-up does not depend on this object, which may be destroyed while it runs.
    CachedProducts cached = m_services.catalogue;
    QCoro::Task<std::optional<Product>> resolving = cached.resolveBarcode(std::move(code));
    const std::optional<Product> found = co_await std::move(resolving);
    // self must be tested first, since shown() itself needs a living object. A late answer makes
    // no sound and shows no toast.
    if (!self || !shown())
        co_return;
    if (!found) {
        m_services.play(QStringLiteral("error"));
        m_services.errorToast(tr("promo.notFound"), kScanToastId);
        co_return;
    }
    m_services.play(QStringLiteral("success"));
    m_provider->addProduct(*found);
    // Moves a repeated scan to the front instead of listing it twice: scanning A, B, A gives the
    // list A, B with counts 2 and 1.
    m_scanned.removeAll(found->id);
    m_scanned.prepend(found->id);
    m_scanCounts[found->id] += 1;
    // Sent again here because a rebuild set off by addProduct() still saw the old list and count.
    emit scanItemsChanged();
}

void PromotionsScreenState::add()
{
    runDetached(handleAdd(), QStringLiteral("PromotionsScreen.add"));
}

QCoro::Task<void> PromotionsScreenState::handleAdd()
{
    QPointer<PromotionsScreenState> self(this);
    QStringList ids;
    // All rows are passed, not just the visible ones, so the picker also recognises listed
    // products that a filter hides.
    const QList<Product> all = m_provider->rows();
    for (const Product &p : all)
        ids.append(p.id);
    QObject *context = view() ? view() : this;
    QCoro::Task<std::optional<QList<Product>>> picking = m_services.pickProducts(context, std::move(ids));
    const std::optional<QList<Product>> chosen = co_await std::move(picking);
    // No value means that the picker was dismissed, and the rows stay as they are.
    if (!self || !chosen || !shown())
        co_return;
    // One after the other on top: the last chosen ends first.
    for (const Product &p : *chosen)
        m_provider->addProduct(p);
}

void PromotionsScreenState::schedule(const QString &id)
{
    runDetached(handleSchedule(id), QStringLiteral("PromotionsScreen.schedule"));
}

QCoro::Task<void> PromotionsScreenState::handleSchedule(QString id)
{
    QPointer<PromotionsScreenState> self(this);
    const std::optional<Product> p = m_provider->rowById(id);
    // An unknown id ends here without opening the modal.
    if (!p)
        co_return;
    QObject *context = view() ? view() : this;
    // The modal starts from the drafted dates where there are any, reduced by promoDayOf(), and
    // gets the shop's time as now.
    QCoro::Task<std::optional<PromoSchedule>> asking =
        m_services.editSchedule(context, p->name, promoDayOf(m_provider->startsAtValue(*p)),
                                promoDayOf(m_provider->endsAtValue(*p)), shopNow());
    const std::optional<PromoSchedule> chosen = co_await std::move(asking);
    if (!self || !chosen || !shown())
        co_return;
    // Written by id, not through p, which is a copy taken before the modal opened.
    m_provider->setSchedule(id, chosen->start, chosen->end);
}

void PromotionsScreenState::save()
{
    runDetached(handleSave(), QStringLiteral("PromotionsScreen.save"));
}

void PromotionsScreenState::pageSave()
{
    if (m_provider->hasChanges() && !m_provider->isSaving())
        save();
}

// Hands the work to the provider and turns its result into a toast. On a refusal or failure the
// typed texts stay, so the user can correct them or try again.
QCoro::Task<void> PromotionsScreenState::handleSave()
{
    QPointer<PromotionsScreenState> self(this);
    QCoro::Task<PromoSaveResult> saving = m_provider->save();
    const PromoSaveResult result = co_await std::move(saving);
    if (!self || !shown())
        co_return;
    switch (result) {
    case PromoSaveResult::Saved: {
        m_services.successToast(tr("common.saved"));
        // Only the fields the save cleared: one typed while it ran keeps its text.
        const QStringList cleared = m_provider->lastSaveCleared();
        // Without a stored text the field is seeded from the saved price on its next use.
        for (const QString &id : cleared)
            texts().remove(id);
        textsEdited();
        break;
    }
    // There was nothing to save, so no toast appears and no text changes.
    case PromoSaveResult::Nothing:
        break;
    case PromoSaveResult::MissingPrice:
        m_services.errorToast(tr("promo.missingPrice"), QString());
        break;
    case PromoSaveResult::InvalidPrice:
        m_services.errorToast(tr("promo.invalidAboveSelling"), QString());
        break;
    case PromoSaveResult::Failed:
        m_services.errorToast(tr("common.error"), QString());
        break;
    }
}

} // namespace tillora
