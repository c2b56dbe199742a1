/*
 * Drives the catalogue list: it builds the list state once, turns scans and row actions into
 * locations for the navigator, and runs deletes behind a confirmation. start() has to come first,
 * because refresh(), openRow() and deleteProduct() do nothing without the list state. A delete
 * passes from confirmDelete() to runDelete(), which opens the dialog; the dialog's action reaches
 * deleteProduct() through a guarded helper, and that method ends in a toast.
 */
#include "products_screen_controller.h"

#include "core/network/error_text.h"
#include "platform/error_reporter.h"
#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/providers/app_state_provider.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/sync/offline_services.h"
#include "platform/detached_task.h"
#include "features/products/providers/products_provider.h"

#include <QCoreApplication>

namespace tillora {

// The length counts after trimming: " 1234 " gives "/products/new?barcode=1234", while " 123 " has
// only 3 characters left and gives an empty string.
QString productsScanLocation(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.size() <= 3)
        return {};
    return QStringLiteral("/products/new?barcode=") + encodeComponent(trimmed);
}

namespace {

// A plain function: its frame keeps the guard and the id after the dialog lets go of its action.
QCoro::Task<void> deleteThrough(QPointer<ProductsScreenController> screen, QString productId)
{
    if (!screen)
        co_return;
    QCoro::Task<void> task = screen->deleteProduct(std::move(productId));
    co_await std::move(task);
}

} // namespace

ProductsScreenController::ProductsScreenController(QObject *parent)
    : ProductsScreenController(ProductScreenServices::shared(), AppStateProvider::shared(), {}, parent)
{
}

ProductsScreenController::ProductsScreenController(
    ProductScreenServices services, AppStateProvider *appState,
    std::function<std::unique_ptr<ProductsProvider>(const QString &)> makeProvider, QObject *parent)
    : QObject(parent), m_services(services.withDefaults()), m_appState(appState), m_makeProvider(std::move(makeProvider))
{
    if (!m_makeProvider) {
        // On the screen's own client, as its other calls are.
        AppDatabase *database = m_services.database;
        // Read after withDefaults() has filled the services, so the client is not null when the
        // factory dereferences it. The factory captures these two pointers and not the screen.
        HttpClient *client = m_services.client;
        m_makeProvider = [database, client](const QString &status) {
            return std::make_unique<ProductsProvider>(status, CachedProducts(database, client), *client,
                                                      TimerFactory::system());
        };
    }
}

// dispose() runs while the list state still exists; the unique_ptr member deletes it only after
// this body.
ProductsScreenController::~ProductsScreenController()
{
    if (m_provider)
        m_provider->dispose();
}

void ProductsScreenController::setStatus(const QString &status)
{
    // The filter is read once; later only clearStatusFilter changes it.
    if (m_provider || status == m_status)
        return;
    // An empty value is stored as "all", the same as the member's initial value.
    m_status = status.isEmpty() ? QStringLiteral("all") : status;
    emit providerChanged();
}

void ProductsScreenController::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void ProductsScreenController::start()
{
    if (m_provider)
        return;
    // From here on setStatus() is ignored. The signal is connected and the provider announced
    // before the load starts, so changes made by the load already reach listChanged.
    m_provider = m_makeProvider(m_status);
    connect(m_provider.get(), &ProductsProvider::changed, this, &ProductsScreenController::listChanged);
    emit providerChanged();
    runDetached(m_provider->load(), QStringLiteral("ProductsScreen.load"));
}

QCoro::Task<void> ProductsScreenController::refresh()
{
    if (!m_provider)
        co_return;
    QCoro::Task<void> task = m_provider->refresh();
    co_await std::move(task);
}

void ProductsScreenController::storeGenerationSeen(int generation)
{
    if (generation == m_lastGeneration)
        return;
    // Recorded even before start(), so a list built later is not reset for a generation seen
    // earlier.
    m_lastGeneration = generation;
    if (m_provider)
        m_provider->resetForStoreSwitch();
}

void ProductsScreenController::onWedgeScan(const QString &code)
{
    // A code that is too short comes back as an empty location and is dropped without a message.
    const QString location = productsScanLocation(code);
    if (!location.isEmpty() && m_services.navigator)
        m_services.navigator->go(location);
}

void ProductsScreenController::openNew()
{
    if (m_services.navigator)
        m_services.navigator->go(QStringLiteral("/products/new"));
}

void ProductsScreenController::openEdit(const QString &productId)
{
    // With the list's own address, so that save and cancel come back to it as it was.
    if (m_services.navigator)
        ReturnToNavigation(*m_services.navigator)
            .goWithReturn(QStringLiteral("/products/") + encodeComponent(productId) + QStringLiteral("/edit"));
}

void ProductsScreenController::duplicate(const QString &productId)
{
    if (m_services.navigator)
        m_services.navigator->go(QStringLiteral("/products/new?clone=") + encodeComponent(productId));
}

void ProductsScreenController::openRow(int index)
{
    if (!m_provider)
        return;
    const QList<Product> items = m_provider->items();
    // With 5 items, indexes 0 to 4 open a product; -1 and 5 do nothing.
    if (index < 0 || index >= items.size())
        return;
    openEdit(items.at(index).id);
}

void ProductsScreenController::confirmDelete(const QString &productId, const QString &name)
{
    runDetached(runDelete(productId, name), QStringLiteral("ProductsScreen.delete"));
}

// The id and the name are taken by value because the coroutine outlives the call that passed them.
QCoro::Task<void> ProductsScreenController::runDelete(QString productId, QString name)
{
    ConfirmationDialogState::Options options;
    options.variant = ConfirmationDialogState::Variant::Destructive;
    options.title = tr("common.delete");
    options.message = tr("product.deleteConfirm") + QStringLiteral(" (") + name + QLatin1Char(')');
    options.confirmText = tr("common.delete");
    options.cancelText = tr("common.cancel");
    // The dialog can outlast the screen, so its action holds a guard and not `this`.
    QPointer<ProductsScreenController> self(this);
    // Runs while the dialog shows busy.
    options.onConfirm = [self, productId] { return deleteThrough(self, productId); };
    // The view is the dialog's context when there is one, otherwise the controller. The cast is
    // needed because the two pointer types have no common type of their own.
    QObject *context = m_view ? static_cast<QObject *>(m_view.data()) : this;
    QCoro::Task<bool> ask = m_services.confirm(context, std::move(options));
    // The answer is not used: on a yes, the action has already deleted the product and shown the
    // outcome.
    co_await std::move(ask);
}

QCoro::Task<void> ProductsScreenController::deleteProduct(QString productId)
{
    QPointer<ProductsScreenController> self(this);
    std::exception_ptr failure;
    try {
        if (!m_provider)
            co_return;
        QCoro::Task<void> remove = m_provider->deleteProduct(productId);
        co_await std::move(remove);
    } catch (...) {
        // Only stored here, so that the check below comes before the error report and the toast,
        // which use members of the screen.
        failure = std::current_exception();
    }
    // The screen may have been destroyed during the removal, and m_services with it.
    if (!self)
        co_return;
    if (failure) {
        // Caught here, so the dialog closes and the list stays as it was.
        ErrorReporter::report(failure, QStringLiteral("ProductsScreen.delete"));
        m_services.errorToast(writeErrorMessage(failure, tr("product.deleteFailed")));
        co_return;
    }
    m_services.successToast(tr("product.deleteSuccess"));
}

} // namespace tillora
