#include "purchase_new_screen_state.h"

#include "app/router/app_router.h"
#include "core/layout/back_chain.h"
#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/providers/auth_provider.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/detached_task.h"
#include "core/utils/i18n_params.h"
#include "core/utils/markets.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/utils/tenders.h"
#include "core/widgets/app_toast.h"
#include "platform/preferences.h"
#include "platform/timers.h"

#include <QDate>
#include <QQuickItem>
#include <QTimer>

namespace tillora {

namespace {

const QString kList = QStringLiteral("/purchases");

std::optional<QString> userCountry()
{
    const AuthProvider *auth = AuthProvider::shared();
    if (!auth || !auth->user())
        return std::nullopt;
    return auth->user()->organizationCountry;
}

QString userZone()
{
    const AuthProvider *auth = AuthProvider::shared();
    if (!auth)
        return shopTimeZone(static_cast<const UserInfo *>(nullptr));
    return shopTimeZone(auth->user());
}

bool shown(const QPointer<QQuickItem> &context)
{
    return context && context->isVisible();
}

} // namespace

PurchaseNewScreenState::PurchaseNewScreenState(QObject *parent)
    : PurchaseNewScreenState(OfflineServices::database(), userZone(), SaleSubmitter::shared(), userCountry(),
                             ApiClient::client(), Preferences::shared(), TimerFactory::system(), AppRouter::shared(),
                             parent)
{
}

PurchaseNewScreenState::PurchaseNewScreenState(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                                               std::optional<QString> country, HttpClient &client,
                                               Preferences &preferences, TimerFactory &timers,
                                               LocationNavigator *navigator, QObject *parent)
    : QObject(parent), m_database(database), m_zone(shopTimeZone),
      m_provider(new PurchaseNewProvider(database, std::move(shopTimeZone), submitter, client, preferences, timers,
                                         this)),
      m_navigator(navigator), m_tenders(tendersFor(country, TenderContext::purchase))
{
    const QString hint = tr("purchases.supplierPhone");
    const Market *market = findMarket(country);
    m_phoneHint = market && !market->samplePhone.isEmpty() ? hint + QStringLiteral(" · ") + market->samplePhone : hint;
    connect(m_provider, &PurchaseNewProvider::changed, this, &PurchaseNewScreenState::changed);
    connect(m_provider, &PurchaseNewProvider::itemsChanged, this, &PurchaseNewScreenState::changed);
}

PurchaseNewScreenState::~PurchaseNewScreenState()
{
    dispose();
}

QString PurchaseNewScreenState::language() const
{
    const Translations *translations = Translations::shared();
    return translations && translations->locale().startsWith(QLatin1String("bn")) ? QStringLiteral("bn")
                                                                                  : QStringLiteral("en");
}

void PurchaseNewScreenState::setSupplier(const QString &name)
{
    m_supplier = name;
    // The route's name wins over a restored draft's, but only once: later edits are the user's.
    if (!m_supplierApplied && !name.isEmpty()) {
        m_supplierApplied = true;
        m_provider->setSupplierName(name);
    }
    emit changed();
}

void PurchaseNewScreenState::setStoreGeneration(int generation)
{
    if (generation == m_storeGeneration)
        return;
    m_storeGeneration = generation;
    emit changed();
    // After the frame, never inside a binding's evaluation.
    QPointer<PurchaseNewScreenState> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_disposed)
            self->m_provider->refetchVendors();
    });
}

QString PurchaseNewScreenState::dateText() const
{
    const QDate day = QDate::fromString(m_provider->purchaseDate(), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return m_provider->purchaseDate();
    const std::optional<DateTime> value = DateTime::fromUtcFields(day.year(), day.month(), day.day());
    return value ? formatShopDateOnly(*value, language()) : m_provider->purchaseDate();
}

QString PurchaseNewScreenState::today() const
{
    return localNow(m_zone).toUtc().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString PurchaseNewScreenState::duplicateText() const
{
    const std::optional<DuplicateInvoice> duplicate = m_provider->duplicate();
    if (!duplicate)
        return {};
    const QString invoice = duplicate->invoiceNumber.value_or(m_provider->invoiceNumberController()->text().trimmed());
    const std::optional<DateTime> date = parseShopTimestamp(duplicate->purchaseDate);
    return trParams(QStringLiteral("purchases.duplicateInvoice"),
                    {{QStringLiteral("invoice"), invoice},
                     {QStringLiteral("date"), date ? formatShopDateOnly(*date, language()) : duplicate->purchaseDate},
                     {QStringLiteral("amount"), formatTotal(duplicate->totalAmount, language())}});
}

QString PurchaseNewScreenState::totalText() const
{
    return formatTotal(m_provider->total(), language());
}

QString PurchaseNewScreenState::itemsHeading() const
{
    return tr("purchases.items") + QStringLiteral(" (") + QString::number(m_provider->itemCount()) + QLatin1Char(')');
}

bool PurchaseNewScreenState::canSave() const
{
    return !m_provider->saving() && m_provider->total() > 0;
}

void PurchaseNewScreenState::goBack()
{
    if (m_navigator)
        ReturnToNavigation(*m_navigator).goBackOr(kList);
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
    QCoro::Task<std::optional<QString>> saving =
        m_provider->save(tr("purchases.createError"), tr("purchases.itemsRequired"), tr("purchases.partialAmountInvalid"),
                         tr("purchases.quantityRequired"));
    const std::optional<QString> failure = co_await std::move(saving);
    if (!self || self->m_disposed)
        co_return;
    if (failure) {
        AppToast::instance().error(*failure);
        co_return;
    }
    AppToast::instance().success(self->m_provider->savedOffline() ? tr("purchases.createSavedOffline")
                                                                   : tr("purchases.createSuccess"));
    self->goBack();
}

// ---- date ----

void PurchaseNewScreenState::pickDate(const QVariant &day)
{
    if (m_disposed)
        return;
    QDate picked;
    if (day.metaType() == QMetaType::fromType<QDate>())
        picked = day.toDate();
    else if (day.metaType() == QMetaType::fromType<QDateTime>())
        picked = day.toDateTime().date();
    else
        picked = QDate::fromString(day.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!picked.isValid())
        return;
    m_provider->setPurchaseDate(picked.toString(QStringLiteral("yyyy-MM-dd")));
}

// ---- lines ----

QCoro::Task<std::optional<FeaturedProducts>> PurchaseNewScreenState::supplierFeatured()
{
    const std::optional<Supplier> supplier = m_provider->matchedSupplier();
    if (!supplier)
        co_return std::nullopt;
    CachedProducts catalog(m_database);
    PurchaseNewProvider::FindProduct find = [catalog](QString id) mutable { return catalog.byId(std::move(id)); };
    QCoro::Task<QList<Product>> call = m_provider->supplierProducts(std::move(find));
    const QList<Product> products = co_await std::move(call);
    if (products.isEmpty())
        co_return std::nullopt;
    co_return FeaturedProducts{supplier->name, products};
}

void PurchaseNewScreenState::addItem(QQuickItem *context)
{
    if (!m_disposed)
        runDetached(runAddItem(context), QStringLiteral("PurchaseNewScreenState.addItem"));
}

QCoro::Task<void> PurchaseNewScreenState::runAddItem(QPointer<QQuickItem> context)
{
    QPointer<PurchaseNewScreenState> self(this);
    QCoro::Task<std::optional<FeaturedProducts>> featuredCall = supplierFeatured();
    std::optional<FeaturedProducts> featured = co_await std::move(featuredCall);
    if (!self || self->m_disposed || !shown(context))
        co_return;
    QCoro::Task<std::optional<QList<Product>>> picker =
        showProductMultiPickerDialog(context.data(), std::move(featured), self->m_provider->pickedProductIds());
    const std::optional<QList<Product>> picked = co_await std::move(picker);
    if (!picked || !self || self->m_disposed || !shown(context))
        co_return;
    for (const Product &product : *picked)
        self->m_provider->applyScanned(product);
}

void PurchaseNewScreenState::pickLine(int index, QQuickItem *context)
{
    if (m_disposed)
        return;
    PurchaseFormItem *line = m_provider->itemAt(index);
    if (line)
        runDetached(runPickLine(line, context), QStringLiteral("PurchaseNewScreenState.pickLine"));
}

QCoro::Task<void> PurchaseNewScreenState::runPickLine(QPointer<PurchaseFormItem> line, QPointer<QQuickItem> context)
{
    QPointer<PurchaseNewScreenState> self(this);
    QCoro::Task<std::optional<FeaturedProducts>> featuredCall = supplierFeatured();
    std::optional<FeaturedProducts> featured = co_await std::move(featuredCall);
    if (!self || self->m_disposed || !line || !shown(context))
        co_return;
    const int index = static_cast<int>(self->m_provider->items().indexOf(line.data()));
    const std::optional<QString> current =
        line->productId().isEmpty() ? std::nullopt : std::optional<QString>(line->productId());
    QCoro::Task<std::optional<Product>> picker =
        showProductPickerDialog(context.data(), std::move(featured), current, self->m_provider->takenProductIds(index));
    const std::optional<Product> picked = co_await std::move(picker);
    if (!picked || !self || self->m_disposed || !line || !shown(context))
        co_return;
    // The line may have moved while the picker was open (a scan adds at the top).
    const int now = static_cast<int>(self->m_provider->items().indexOf(line.data()));
    if (now < 0)
        co_return;
    if (!self->m_provider->pickProduct(now, *picked))
        AppToast::instance().error(tr("purchases.itemAlreadyAdded"));
}

// ---- leaving ----

void PurchaseNewScreenState::leave(QQuickItem *context)
{
    if (!m_disposed)
        runDetached(runLeave(context, QString(), true), QStringLiteral("PurchaseNewScreenState.leave"));
}

void PurchaseNewScreenState::openDuplicate(QQuickItem *context)
{
    const std::optional<DuplicateInvoice> duplicate = m_provider->duplicate();
    if (!m_disposed && duplicate)
        runDetached(runLeave(context, QStringLiteral("/purchases/") + duplicate->id, false),
                    QStringLiteral("PurchaseNewScreenState.openDuplicate"));
}

QCoro::Task<void> PurchaseNewScreenState::runLeave(QPointer<QQuickItem> context, QString target, bool back)
{
    QPointer<PurchaseNewScreenState> self(this);
    QCoro::Task<bool> asked = confirmLeaveDirtyForm(context);
    const bool leave = co_await std::move(asked);
    if (!leave || !self || self->m_disposed || !shown(context))
        co_return;
    if (back)
        self->goBack();
    else if (self->m_navigator)
        self->m_navigator->go(target);
}

void PurchaseNewScreenState::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_provider->dispose();
}

} // namespace tillora
