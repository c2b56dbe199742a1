/*
 * Runs the form for a new stock purchase by turning scans, route prefills, picker choices and
 * clicks into calls on PurchaseNewProvider, which holds the lines, the date and the total. The
 * constructor makes that provider only for a user with the right to it; without one, start() leads
 * away from the page. The route values must be set before start(), which acts on them once. Codes
 * from the wedge scanner, the camera and the route all meet in handleBarcode(), which applies the
 * product found or offers to link the code. Work that waits holds a weak pointer to the screen and
 * checks it again afterwards, as dispose() or destruction may come in between.
 */
#include "purchase_new_screen_state.h"

#include "purchase_detail_state.h"

#include "core/layout/back_chain.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/app_audio.h"
#include "core/utils/barcode_rules.h"
#include "core/utils/focus_utils.h"
#include "core/utils/i18n_params.h"
#include "core/utils/markets.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/shop_time.h"
#include "core/utils/tenders.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/view_visible.h"
#include "platform/detached_task.h"
#include "platform/preferences.h"
#include "platform/timers.h"

#include <QDate>
#include <QQuickItem>
#include <QTimer>

#include <vector>

namespace tillora {

namespace {

// The weak pointer turns null when the item is destroyed, so a destroyed item and a hidden one
// both count as not shown.
bool shownItem(const QPointer<QQuickItem> &context)
{
    return context && context->isVisible();
}

// A line's typed number; what does not read as one counts as 0.
double typedOrZero(const QString &text)
{
    return parseDecimal(text).value_or(0);
}

} // namespace

// ---- services ----

PurchaseNewScreenServices PurchaseNewScreenServices::shared()
{
    PurchaseNewScreenServices s;
    s.database = OfflineServices::database();
    s.submitter = SaleSubmitter::shared();
    s.navigator = Navigator::shared();
    // Without an auth provider the user stays unset, which the constructor treats as having no
    // right to the form.
    if (const AuthProvider *auth = AuthProvider::shared())
        s.user = auth->user();
    return s.withDefaults();
}

// Works on a copy and fills only what is unset, so services passed in are kept and a second call
// changes nothing. shared() relies on that, as the constructor calls it again.
PurchaseNewScreenServices PurchaseNewScreenServices::withDefaults() const
{
    PurchaseNewScreenServices s = *this;
    if (!s.client)
        s.client = &ApiClient::client();
    if (!s.preferences)
        s.preferences = &Preferences::shared();
    if (!s.timers)
        s.timers = &TimerFactory::system();
    // Has to come after the client default, because the catalogue is built from s.client.
    if (!s.catalogue)
        s.catalogue = CachedProducts(s.database, s.client);
    if (!s.play)
        s.play = [](const QString &sound) { runDetached(AppAudio::play(sound), QStringLiteral("AppAudio.play")); };
    if (!s.errorToast)
        s.errorToast = [](const QString &message) { AppToast::instance().error(message); };
    if (!s.successToast)
        s.successToast = [](const QString &message) { AppToast::instance().success(message); };
    if (!s.openLinkSheet)
        s.openLinkSheet = [](QObject *context, QString code, LinkSheetActions actions) {
            return showSmartLinkSheet(context, std::move(code), std::move(actions));
        };
    if (!s.textInputFocused)
        s.textInputFocused = [] { return isTextInputFocused(); };
    if (!s.wedgeClock)
        s.wedgeClock = WedgeScannerMixin::steadyMicros();
    return s;
}

// ---- life ----

PurchaseNewScreenState::PurchaseNewScreenState(QObject *parent)
    : PurchaseNewScreenState(PurchaseNewScreenServices::shared(), parent)
{
}

// Members are initialised in the order of their declaration, so m_services must be declared before
// m_catalogue and m_zone, which read it here.
PurchaseNewScreenState::PurchaseNewScreenState(PurchaseNewScreenServices services, QObject *parent)
    : QObject(parent), m_services(services.withDefaults()), m_catalogue(*m_services.catalogue),
      m_zone(shopTimeZone(m_services.user))
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &PurchaseNewScreenState::changed);
    // Stays empty without a user or a country; both look-ups below accept that.
    const std::optional<QString> country =
        m_services.user ? m_services.user->organizationCountry : std::optional<QString>();
    m_tenders = tendersFor(country, TenderContext::purchase);
    const QString hint = tr("purchases.supplierPhone");
    const Market *market = findMarket(country);
    // The sample number follows the label after " · " only if the market is known and has one;
    // otherwise the hint is the label alone.
    m_phoneHint = market && !market->samplePhone.isEmpty() ? hint + QStringLiteral(" · ") + market->samplePhone : hint;

    WedgeScannerMixin::Host host;
    host.onWedgeScan = [this](const QString &code) { onWedgeScan(code); };
    // Typing in a field types; the open link sheet takes no second code.
    host.shouldIgnoreWedgeKey = [this] { return m_linkSheetOpen || m_services.textInputFocused(); };
    host.showWedgeOverlay = [] { return true; };
    host.wedgeClaimsEnter = [] { return true; };
    // Made before the rights are checked, so that dispose() can stop it without a null test even
    // when there is no form.
    m_wedge = std::make_unique<WedgeScannerMixin>(std::move(host), m_services.timers, m_services.wedgeClock);

    // A cashier's purchase would be refused on delivery and hold back the outbox behind it:
    // without the right no form is made at all.
    if (!mayOperatePurchase(m_services.user ? &*m_services.user : nullptr))
        return;
    // From here on a null m_provider means "no right to this form", and the methods test it for
    // that. As a child of this object it needs no delete.
    m_provider = new PurchaseNewProvider(m_services.database, m_zone, m_services.submitter, *m_services.client,
                                         *m_services.preferences, *m_services.timers, this);
    // Both signals of the provider end in the one changed() of the screen, so a change to a line
    // also has the total and the camera rows read again.
    connect(m_provider, &PurchaseNewProvider::changed, this, &PurchaseNewScreenState::changed);
    connect(m_provider, &PurchaseNewProvider::itemsChanged, this, &PurchaseNewScreenState::changed);
}

PurchaseNewScreenState::~PurchaseNewScreenState()
{
    // The provider is a QObject child and is deleted only later, in the base destructor, so it can
    // still be disposed of here.
    dispose();
}

void PurchaseNewScreenState::start()
{
    // Runs once. A second call would apply the prefills again and add their products twice.
    if (m_started || m_disposed)
        return;
    m_started = true;
    if (!m_provider) {
        // Replaces this location (nothing is pushed), once the page has been made.
        QPointer<PurchaseNewScreenState> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->m_disposed && self->m_services.navigator)
                self->m_services.navigator->go(
                    ReturnToNavigation(*self->m_services.navigator).backTargetOr(kList));
        });
        return;
    }
    // Reached only with a form, so scans are not listened for on a page that is about to redirect.
    m_wedge->startWedgeScanner();

    // The route's prefill, in this order; the deferred ones land as their look-ups finish.
    if (const QString code = m_addBarcode; !code.isEmpty())
        afterFrame([this, code] { runDetached(handleBarcode(code), QStringLiteral("PurchaseNewScreen.addBarcode")); });
    // Over a restored draft's name.
    if (!m_supplier.isEmpty())
        m_provider->setSupplierName(m_supplier);
    // The value is copied now, so the deferred step uses what the route held at start.
    if (const QString id = m_productId; !id.isEmpty())
        afterFrame([this, id] {
            runDetached(handleProductPrefill(id), QStringLiteral("PurchaseNewScreen.productId"));
        });
    if (const QStringList ids = m_productIds; !ids.isEmpty())
        afterFrame([this, ids] {
            runDetached(handleProductsPrefill(ids), QStringLiteral("PurchaseNewScreen.productIds"));
        });
}

void PurchaseNewScreenState::dispose()
{
    if (m_disposed)
        return;
    // Set before the stops below, so that anything they trigger already finds the screen disposed.
    m_disposed = true;
    // Stops the key listening but keeps the object; the mixin itself goes with the screen.
    m_wedge->stopWedgeScanner();
    if (m_provider)
        m_provider->dispose();
}

bool PurchaseNewScreenState::shown() const
{
    // A screen without a view counts as not shown, so setView() has to come before the deferred
    // prefills run.
    if (m_disposed || !m_view)
        return false;
    return viewVisible(m_view.data());
}

void PurchaseNewScreenState::afterFrame(std::function<void()> step)
{
    QPointer<PurchaseNewScreenState> self(this);
    // A zero timer fires on a later turn of the event loop. Visibility is tested at that time, and
    // a step that finds the page hidden is dropped, not tried again.
    QTimer::singleShot(0, this, [self, step = std::move(step)] {
        if (self && self->shown())
            step();
    });
}

void PurchaseNewScreenState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

// Like the other route setters it only stores the value and signals. The form takes it over in
// start(), so a later change does not reach the provider.
void PurchaseNewScreenState::setSupplier(const QString &name)
{
    if (name == m_supplier)
        return;
    m_supplier = name;
    emit routeChanged();
}

void PurchaseNewScreenState::setAddBarcode(const QString &code)
{
    if (code == m_addBarcode)
        return;
    m_addBarcode = code;
    emit routeChanged();
}

void PurchaseNewScreenState::setProductId(const QString &id)
{
    if (id == m_productId)
        return;
    m_productId = id;
    emit routeChanged();
}

void PurchaseNewScreenState::setProductIds(const QStringList &ids)
{
    if (ids == m_productIds)
        return;
    m_productIds = ids;
    emit routeChanged();
}

void PurchaseNewScreenState::setStoreGeneration(int generation)
{
    // Only a changed number counts, so a binding that writes the same generation again causes no
    // further request.
    if (generation == m_storeGeneration)
        return;
    m_storeGeneration = generation;
    emit changed();
    if (!m_provider)
        return;
    // After the frame, never inside a binding's evaluation.
    QPointer<PurchaseNewScreenState> self(this);
    QTimer::singleShot(0, this, [self] {
        // Disposal is tested again because it may have happened between the request and this turn
        // of the event loop.
        if (self && !self->m_disposed)
            self->m_provider->refetchVendors();
    });
}

// ---- what the form shows ----

QString PurchaseNewScreenState::dateText() const
{
    if (!m_provider)
        return {};
    // The provider keeps the day as text such as "2024-03-05". A text that does not read as such a
    // day is shown as it stands.
    const QDate day = QDate::fromString(m_provider->purchaseDate(), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return m_provider->purchaseDate();
    const std::optional<DateTime> value = DateTime::fromUtcFields(day.year(), day.month(), day.day());
    return value ? formatShopDateOnly(*value, Translations::figuresLanguage()) : m_provider->purchaseDate();
}

// The day in the shop's zone, not the device's: at 23:30 in the shop this is still the shop's day,
// even if the device is already past midnight.
QString PurchaseNewScreenState::today() const
{
    return dayKey(localNow(m_zone));
}

QString PurchaseNewScreenState::duplicateText() const
{
    const std::optional<DuplicateInvoice> duplicate = m_provider ? m_provider->duplicate() : std::nullopt;
    if (!duplicate)
        return {};
    // If the match carries no invoice number, the one typed in the form takes its place in the
    // warning.
    const QString invoice = duplicate->invoiceNumber.value_or(m_provider->invoiceNumberController()->text().trimmed());
    // A date that cannot be parsed is shown below as received, so the warning still appears.
    const std::optional<DateTime> date = parseShopTimestamp(duplicate->purchaseDate);
    return trParams(QStringLiteral("purchases.duplicateInvoice"),
                    {{QStringLiteral("invoice"), invoice},
                     {QStringLiteral("date"),
                      date ? formatShopDateOnly(*date, Translations::figuresLanguage()) : duplicate->purchaseDate},
                     {QStringLiteral("amount"), formatTotal(duplicate->totalAmount, Translations::figuresLanguage())}});
}

QString PurchaseNewScreenState::totalText() const
{
    return formatTotal(m_provider ? m_provider->total() : 0, Translations::figuresLanguage());
}

QString PurchaseNewScreenState::itemsHeading() const
{
    return tr("purchases.items") + QStringLiteral(" (") + QString::number(m_provider ? m_provider->itemCount() : 0) +
           QLatin1Char(')');
}

bool PurchaseNewScreenState::canSave() const
{
    // The saving test blocks a second save while one is running, and a total of zero blocks an
    // empty form. runSave() asks this again, so it holds for direct calls too.
    return m_provider && !m_provider->saving() && m_provider->total() > 0;
}

void PurchaseNewScreenState::goBack()
{
    if (m_services.navigator)
        ReturnToNavigation(*m_services.navigator).goBackOr(kList);
}

// ---- scanning ----

void PurchaseNewScreenState::setScannerOpen(bool open)
{
    if (open == m_scannerOpen)
        return;
    m_scannerOpen = open;
    emit scannerChanged();
}

// Tells whether the back press was used up here. With the camera open it closes the camera and
// returns true; the next press returns false and is left to the caller.
bool PurchaseNewScreenState::handleBack()
{
    if (!m_scannerOpen)
        return false;
    closeScanner();
    return true;
}

void PurchaseNewScreenState::onWedgeScan(const QString &code)
{
    // As scanned: upper-case Code 39 and Code 128 labels must reach the server, the link sheet
    // and a new product as printed; only the local match ignores case.
    const QString trimmed = code.trimmed();
    // Counted after trimming, so surrounding blanks cannot lift a short burst of keys over the
    // minimum length.
    if (trimmed.size() < kMinWedgeLength || !m_provider || m_disposed)
        return;
    runDetached(handleBarcode(trimmed), QStringLiteral("PurchaseNewScreen.wedgeScan"));
}

// Camera codes go on as they are, without the trimming and the length test of the wedge path.
void PurchaseNewScreenState::scanDetected(const QString &code)
{
    if (m_provider && !m_disposed)
        runDetached(handleBarcode(code), QStringLiteral("PurchaseNewScreen.cameraScan"));
}

// The code is taken by value, since the coroutine outlives the call that passed it.
QCoro::Task<void> PurchaseNewScreenState::handleBarcode(QString code)
{
    if (!m_provider)
        co_return;
    QPointer<PurchaseNewScreenState> self(this);
    // No busy flag: every scan applies its product when its own look-up finishes.
    CachedProducts catalogue = m_catalogue;
    // The catalogue copy lives in the coroutine's frame, so the look-up does not depend on this
    // object surviving until it ends.
    QCoro::Task<std::optional<Product>> resolving = catalogue.resolveBarcode(code);
    const std::optional<Product> found = co_await std::move(resolving);
    // An answer for a page that is no longer shown is dropped without a sound, a toast or a new
    // line.
    if (!self || !self->shown())
        co_return;
    if (found) {
        self->m_services.play(QStringLiteral("success"));
        self->m_provider->applyScanned(*found);
        co_return;
    }
    self->m_services.play(QStringLiteral("error"));
    // Only a code that may serve as a product's barcode opens the sheet; for others a toast is all
    // that happens.
    if (isLinkableBarcode(code)) {
        QCoro::Task<void> linking = self->openLinkSheet(code);
        co_await std::move(linking);
    } else {
        self->m_services.errorToast(tr("pos.barcodeNotRecognised"));
    }
}

QCoro::Task<void> PurchaseNewScreenState::openLinkSheet(QString code)
{
    // Look-ups run side by side, so two unknown codes can arrive here close together. The second
    // is dropped instead of stacking another sheet on the first.
    if (m_linkSheetOpen)
        co_return;
    QPointer<PurchaseNewScreenState> self(this);
    // The camera closes first, so it neither covers the sheet nor goes on delivering codes behind
    // it.
    closeScanner();
    m_linkCode = code;
    // Also silences the wedge scanner, because shouldIgnoreWedgeKey reads this flag.
    m_linkSheetOpen = true;
    emit scannerChanged();

    LinkSheetActions actions;
    // The sheet may call back after the screen has gone, so both actions go through the weak
    // pointer.
    actions.createNew = [self](const QString &scanned) {
        if (self && !self->m_disposed)
            self->createProductFor(scanned);
    };
    actions.linked = [self](const SmartSuggestion &suggestion) {
        if (self && !self->m_disposed)
            self->applyLinked(suggestion);
    };
    QCoro::Task<void> sheet = m_services.openLinkSheet(m_view.data(), code, std::move(actions));
    co_await std::move(sheet);
    if (!self || !self->shown())
        co_return;
    self->m_linkSheetOpen = false;
    emit self->scannerChanged();
}

// Does not test m_provider: the sheet is opened from handleBarcode(), which ends early when there
// is no form.
void PurchaseNewScreenState::applyLinked(const SmartSuggestion &suggestion)
{
    m_services.play(QStringLiteral("success"));
    m_provider->applyLinked(suggestion);
}

void PurchaseNewScreenState::createProductFor(const QString &code)
{
    // The form waits in memory; the editor comes back with "addBarcode" and the next form takes
    // the draft. The form's own return path is not carried over the detour.
    m_provider->stashDraft();
    // Encoding the query keeps the code and the return path intact when they contain characters
    // such as "&" or "/".
    if (m_services.navigator)
        m_services.navigator->go(QStringLiteral("/products/new?") +
                                 encodeQuery({{QStringLiteral("barcode"), code}, {QStringLiteral("returnTo"), kSelf}}));
}

QCoro::Task<void> PurchaseNewScreenState::handleProductPrefill(QString productId)
{
    if (!m_provider)
        co_return;
    QPointer<PurchaseNewScreenState> self(this);
    CachedProducts catalogue = m_catalogue;
    QCoro::Task<std::optional<Product>> resolving = catalogue.resolveId(productId);
    const std::optional<Product> found = co_await std::move(resolving);
    if (!self || !self->shown())
        co_return;
    // An unknown id leaves the form as it was and only tells the user.
    if (!found) {
        self->m_services.errorToast(tr("purchases.productNotFound"));
        co_return;
    }
    self->m_provider->applyPrefill(*found);
}

QCoro::Task<void> PurchaseNewScreenState::handleProductsPrefill(QStringList productIds)
{
    if (!m_provider)
        co_return;
    QPointer<PurchaseNewScreenState> self(this);
    CachedProducts catalogue = m_catalogue;
    // Every look-up starts before the first is awaited.
    std::vector<QCoro::Task<std::optional<Product>>> lookups;
    // A Task starts running when it is created, so the requests overlap and the wait is roughly
    // that of the slowest one, not the sum.
    lookups.reserve(productIds.size());
    for (const QString &id : productIds)
        lookups.push_back(catalogue.resolveId(id));
    QList<std::optional<Product>> found;
    // Awaited in the order of the ids, so the products are applied in that order, whichever
    // look-up finishes first.
    for (QCoro::Task<std::optional<Product>> &lookup : lookups) {
        std::optional<Product> product = co_await std::move(lookup);
        found.append(std::move(product));
    }
    if (!self || !self->shown())
        co_return;
    // Missing products are gathered into a single toast. With three ids of which the second is
    // unknown, the first and third are applied and one message appears.
    bool missing = false;
    for (const std::optional<Product> &product : found) {
        if (product)
            self->m_provider->applyScanned(*product);
        else
            missing = true;
    }
    if (missing)
        self->m_services.errorToast(tr("purchases.productNotFound"));
}

// ---- the camera page ----

QVariantList PurchaseNewScreenState::scanItems() const
{
    QVariantList rows;
    if (!m_provider)
        return rows;
    const QString lang = Translations::figuresLanguage();
    for (PurchaseFormItem *line : m_provider->items()) {
        // A line without a chosen product is left out, so the camera page may list fewer rows than
        // the form.
        if (line->productId().isEmpty())
            continue;
        // Text that does not parse counts as 0 here, while "quantityText" below still carries what
        // was typed.
        const double quantity = typedOrZero(line->quantityText());
        const double cost = typedOrZero(line->unitCostText());
        QVariantMap row{
            {QStringLiteral("key"), QString::number(line->key())},
            {QStringLiteral("name"), line->productName()},
            {QStringLiteral("detail"), tr("purchases.unitCost") + QLatin1Char(' ') + formatMoney(cost, lang)},
            {QStringLiteral("quantity"), quantity},
            {QStringLiteral("quantityText"), line->quantityText()},
            {QStringLiteral("canIncrease"), true},
            {QStringLiteral("canDecrease"), quantity > 0},
            {QStringLiteral("line"), QVariant::fromValue(static_cast<QObject *>(line))},
        };
        // The key is absent at quantity 0, so the view must cope without it. With quantity 3 at a
        // cost of 2.50 it holds the formatted 7.50.
        if (quantity > 0)
            row.insert(QStringLiteral("amount"), formatMoney(cost * quantity, lang));
        rows.append(row);
    }
    return rows;
}

PurchaseFormItem *PurchaseNewScreenState::lineByKey(const QString &key) const
{
    if (!m_provider)
        return nullptr;
    // Rows carry the key as text, hence the comparison of strings. A line removed since the row
    // was drawn gives null, which both callers ignore.
    for (PurchaseFormItem *line : m_provider->items()) {
        if (QString::number(line->key()) == key)
            return line;
    }
    return nullptr;
}

void PurchaseNewScreenState::scanIncrease(const QString &key)
{
    // An empty or unreadable quantity counts as 0 and becomes "1"; "2.5" becomes "3.5".
    if (PurchaseFormItem *line = lineByKey(key); line && !m_disposed)
        line->setQuantityText(formatJsNumber(typedOrZero(line->quantityText()) + 1));
}

void PurchaseNewScreenState::scanDecrease(const QString &key)
{
    PurchaseFormItem *line = lineByKey(key);
    if (!line || m_disposed)
        return;
    // Steps down by one without reaching zero or below: 2.5 goes to 1.5, then 0.5, then to an
    // empty text. From exactly 1 it goes straight to empty.
    const double quantity = typedOrZero(line->quantityText());
    if (quantity <= 0)
        return;
    // The line stays, with an empty quantity, below 1.
    line->setQuantityText(quantity > 1 ? formatJsNumber(quantity - 1) : QString());
}

// ---- save ----

void PurchaseNewScreenState::save()
{
    if (m_disposed || !canSave())
        return;
    runDetached(runSave(), QStringLiteral("PurchaseNewScreenState.save"));
}

QCoro::Task<void> PurchaseNewScreenState::runSave()
{
    if (m_disposed || !canSave())
        co_return;
    QPointer<PurchaseNewScreenState> self(this);
    // The messages are passed in ready translated, and the provider hands back the text to show.
    // An answer with a value is a failure, an empty one a success.
    QCoro::Task<std::optional<QString>> saving =
        m_provider->save(tr("purchases.createError"), tr("purchases.itemsRequired"), tr("purchases.partialAmountInvalid"),
                         tr("purchases.quantityRequired"));
    const std::optional<QString> failure = co_await std::move(saving);
    // Only disposal stops the outcome here. Unlike a scan, a save that ends while the page is
    // hidden is still reported.
    if (!self || self->m_disposed)
        co_return;
    if (failure) {
        self->m_services.errorToast(*failure);
        co_return;
    }
    // A purchase stored for later delivery is a success too, but with its own wording, so the user
    // knows it has not been sent yet.
    self->m_services.successToast(self->m_provider->savedOffline() ? tr("purchases.createSavedOffline")
                                                                    : tr("purchases.createSuccess"));
    self->closeScanner();
    self->goBack();
}

// ---- date ----

void PurchaseNewScreenState::pickDate(const QVariant &day)
{
    if (m_disposed || !m_provider)
        return;
    const QDate picked = calendarDay(day);
    // An invalid choice leaves the earlier date in place.
    if (!picked.isValid())
        return;
    m_provider->setPurchaseDate(dayKey(picked));
}

// ---- lines ----

QCoro::Task<std::optional<FeaturedProducts>> PurchaseNewScreenState::supplierFeatured()
{
    // Copied before the wait, since the typed supplier may change while the products load; the
    // name returned then still belongs to these products.
    const std::optional<Supplier> supplier = m_provider->matchedSupplier();
    if (!supplier)
        co_return std::nullopt;
    CachedProducts catalog = m_catalogue;
    // The function holds its own copy of the catalogue, so it can be called after this coroutine
    // has moved on.
    PurchaseNewProvider::FindProduct find = [catalog](QString id) mutable { return catalog.byId(std::move(id)); };
    QCoro::Task<QList<Product>> call = m_provider->supplierProducts(std::move(find));
    const QList<Product> products = co_await std::move(call);
    // No matched supplier and a supplier without products give the same answer, so the pickers
    // open without a featured group in both cases.
    if (products.isEmpty())
        co_return std::nullopt;
    co_return FeaturedProducts{supplier->name, products};
}

void PurchaseNewScreenState::addItem(QQuickItem *context)
{
    if (!m_disposed && m_provider)
        runDetached(runAddItem(context), QStringLiteral("PurchaseNewScreenState.addItem"));
}

// The item arrives as a weak pointer, because it may be destroyed during either of the two waits.
QCoro::Task<void> PurchaseNewScreenState::runAddItem(QPointer<QQuickItem> context)
{
    QPointer<PurchaseNewScreenState> self(this);
    QCoro::Task<std::optional<FeaturedProducts>> featuredCall = supplierFeatured();
    std::optional<FeaturedProducts> featured = co_await std::move(featuredCall);
    if (!self || self->m_disposed || !shownItem(context))
        co_return;
    // The ids already on the form are read here, after the first wait, so lines added by a scan in
    // the meantime are included.
    QCoro::Task<std::optional<QList<Product>>> picker =
        showProductMultiPickerDialog(context.data(), std::move(featured), self->m_provider->pickedProductIds());
    const std::optional<QList<Product>> picked = co_await std::move(picker);
    // No value means the picker was left without a choice. An empty list passes this test but adds
    // nothing below.
    if (!picked || !self || self->m_disposed || !shownItem(context))
        co_return;
    for (const Product &product : *picked)
        self->m_provider->applyScanned(product);
}

void PurchaseNewScreenState::pickLine(int index, QQuickItem *context)
{
    if (m_disposed || !m_provider)
        return;
    // The index is turned into a pointer right away, because positions may shift while the
    // coroutine waits and the line object stays the same.
    PurchaseFormItem *line = m_provider->itemAt(index);
    if (line)
        runDetached(runPickLine(line, context), QStringLiteral("PurchaseNewScreenState.pickLine"));
}

QCoro::Task<void> PurchaseNewScreenState::runPickLine(QPointer<PurchaseFormItem> line, QPointer<QQuickItem> context)
{
    QPointer<PurchaseNewScreenState> self(this);
    QCoro::Task<std::optional<FeaturedProducts>> featuredCall = supplierFeatured();
    std::optional<FeaturedProducts> featured = co_await std::move(featuredCall);
    if (!self || self->m_disposed || !line || !shownItem(context))
        co_return;
    // The position is looked up only now, after the supplier's products have loaded, since
    // takenProductIds() needs the current one.
    const int index = static_cast<int>(self->m_provider->items().indexOf(line.data()));
    const std::optional<QString> current =
        line->productId().isEmpty() ? std::nullopt : std::optional<QString>(line->productId());
    QCoro::Task<std::optional<Product>> picker =
        showProductPickerDialog(context.data(), std::move(featured), current, self->m_provider->takenProductIds(index));
    const std::optional<Product> picked = co_await std::move(picker);
    if (!picked || !self || self->m_disposed || !line || !shownItem(context))
        co_return;
    // The line may have moved while the picker was open (a scan adds at the top).
    const int now = static_cast<int>(self->m_provider->items().indexOf(line.data()));
    // The line object can still exist without being in the list any more, which indexOf() answers
    // with -1.
    if (now < 0)
        co_return;
    // A refusal by the provider is shown as a product that already has a line of its own.
    if (!self->m_provider->pickProduct(now, *picked))
        self->m_services.errorToast(tr("purchases.itemAlreadyAdded"));
}

// ---- leaving ----

void PurchaseNewScreenState::leave(QQuickItem *context)
{
    if (!m_disposed && m_provider)
        runDetached(runLeave(context, QString(), true), QStringLiteral("PurchaseNewScreenState.leave"));
}

void PurchaseNewScreenState::openDuplicate(QQuickItem *context)
{
    // The match is copied here, so the target stays the purchase that was clicked even if the
    // warning changes while the question is open.
    const std::optional<DuplicateInvoice> duplicate = m_provider ? m_provider->duplicate() : std::nullopt;
    if (!m_disposed && duplicate)
        runDetached(runLeave(context, QStringLiteral("/purchases/") + duplicate->id, false),
                    QStringLiteral("PurchaseNewScreenState.openDuplicate"));
}

// Shared by the back button and the duplicate link: with "back" set the target is ignored, which
// is why leave() passes an empty one.
QCoro::Task<void> PurchaseNewScreenState::runLeave(QPointer<QQuickItem> context, QString target, bool back)
{
    QPointer<PurchaseNewScreenState> self(this);
    QCoro::Task<bool> asked = confirmLeaveDirtyForm(context);
    const bool leave = co_await std::move(asked);
    // Staying is the answer to a refusal, and the form remains untouched.
    if (!leave || !self || self->m_disposed)
        co_return;
    self->closeScanner();
    // Asked again after the question, so a page that has been hidden or replaced meanwhile does
    // not navigate on behalf of the next one.
    if (!shownItem(context))
        co_return;
    if (back)
        self->goBack();
    else if (self->m_services.navigator)
        self->m_services.navigator->go(target);
}

} // namespace tillora
