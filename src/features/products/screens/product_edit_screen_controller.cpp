/*
 * Loads a stored product by its id, puts it into a form and sends the edited values back under
 * that id. start() and retry() both run fetch(), which ends with either a product and a new form
 * or an error text. The form's submit callback leads to handleSubmit() and its cancel signal to
 * handleCancel(), and both hand leave() on as the way out. Fetches are numbered, and only the
 * newest may change the state.
 */
#include "product_edit_screen_controller.h"

#include "platform/error_reporter.h"
#include "core/router/return_to.h"
#include "core/services/follow_language.h"
#include "platform/detached_task.h"
#include "features/products/data/products_api_service.h"
#include "features/products/widgets/product_form_state.h"

#include <QCoreApplication>

namespace tillora {

std::shared_ptr<ProductFormData> productFormDataFor(const Product &product)
{
    auto data = std::make_shared<ProductFormData>();
    data->name = product.name;
    data->sku = product.sku;
    data->barcode = product.barcode.value_or(QString());
    data->category = product.category.value_or(QString());
    data->brand = product.brand.value_or(QString());
    data->costPrice = product.costPrice;
    data->sellingPrice = product.sellingPrice;
    // Copied so that the form has the figure, though productUpdateBody() leaves it out of what is
    // sent.
    data->stock = product.stock;
    data->lowStockThreshold = product.lowStockThreshold;
    data->unit = product.unit;
    data->isCustomBarcode = product.isCustomBarcode;
    data->isLooseGood = product.isLooseGood;
    data->taxRate = product.taxRate;
    return data;
}

OrderedJson productUpdateBody(const ProductFormData &data)
{
    const OrderedJson all = data.toJson();
    // Copied key by key in the order keys() gives, leaving out one name, so a field added to
    // toJson() later reaches the update without a change here.
    OrderedJson body = OrderedJson::object();
    for (const QString &key : all.keys()) {
        if (key != QLatin1String("stock"))
            body.insert(key, all.value(key));
    }
    return body;
}

ProductEditScreenController::ProductEditScreenController(QObject *parent)
    : ProductEditScreenController(ProductScreenServices::shared(), parent)
{
}

ProductEditScreenController::ProductEditScreenController(ProductScreenServices services, QObject *parent)
    : QObject(parent), m_services(services.withDefaults())
{
    // The page's title is written when read, in the interface language.
    followLanguage(this, &ProductEditScreenController::stateChanged);
}

ProductEditScreenController::~ProductEditScreenController() = default;

void ProductEditScreenController::setProductId(const QString &id)
{
    if (id == m_id)
        return;
    // Setting the id loads nothing. It has to be in place before start(); a later change takes
    // effect with the next fetch, such as a retry.
    m_id = id;
    emit stateChanged();
}

void ProductEditScreenController::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit stateChanged();
}

QString ProductEditScreenController::title() const
{
    return QCoreApplication::translate("ProductEditScreen", "common.edit") + QStringLiteral(": ") +
           (m_product ? m_product->name : QString());
}

QVariant ProductEditScreenController::productValue() const
{
    return m_product ? QVariant::fromValue(*m_product) : QVariant();
}

void ProductEditScreenController::start()
{
    // A second call must not fetch again, because a successful fetch builds a new form in place of
    // the one being typed in.
    if (m_started)
        return;
    m_started = true;
    runDetached(fetch(), QStringLiteral("ProductEditScreen.fetch"));
}

void ProductEditScreenController::retry()
{
    // Goes past the started flag on purpose of loading again. If two fetches overlap, the run
    // number in fetch() decides which one counts.
    runDetached(fetch(), QStringLiteral("ProductEditScreen.fetch"));
}

QCoro::Task<void> ProductEditScreenController::fetch()
{
    QPointer<ProductEditScreenController> self(this);
    const quint64 run = ++m_fetchRun;
    m_loading = true;
    emit stateChanged();
    // The result and the failure stay in locals until the run check below, so an overtaken fetch
    // leaves the members alone.
    std::optional<Product> loaded;
    std::exception_ptr failure;
    try {
        // An empty id is refused by the client before anything is sent.
        ProductsApiService api(*m_services.client);
        QCoro::Task<Product> get = api.getProduct(m_id);
        loaded = co_await std::move(get);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the run check, so a failure is reported even when a newer fetch has taken over
    // or the page is gone.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("ProductEditScreen.fetch"));
    if (!self || self->m_fetchRun != run)
        co_return;
    if (failure) {
        // With no product the title ends after ": " and the product property is undefined. The
        // form slot is not touched here.
        m_product.reset();
        m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    } else {
        // Stored before buildForm(), which reads m_product without testing it. The form is then in
        // place by the time loading turns false.
        m_product = std::move(loaded);
        m_error.clear();
        buildForm();
    }
    m_loading = false;
    emit stateChanged();
}

void ProductEditScreenController::buildForm()
{
    // Built once per loaded product; later rebuilds of the page keep what was typed.
    ProductFormOptions options;
    options.hasCustomBarcode = m_product->isCustomBarcode;
    options.isEdit = true;
    options.submitLabelKey = QStringLiteral("common.save");
    options.hasBarcodeManager = true;
    auto *form = new ProductFormState(
        m_services.auth, productFormDataFor(*m_product), options,
        submitWhilePageLives(this, [this](std::shared_ptr<ProductFormData> data) { return handleSubmit(std::move(data)); }),
        this);
    // Connected before the form is published, so a cancel cannot arrive unheard. The controller is
    // also the form's parent, so Qt deletes the form with it at the latest.
    connect(form, &ProductFormState::cancelRequested, this, &ProductEditScreenController::handleCancel);
    m_formSlot.replace(form);
    emit formChanged();
}

void ProductEditScreenController::setSubmitting(bool submitting)
{
    if (m_formSlot.setSubmitting(submitting))
        emit stateChanged();
}

QCoro::Task<void> ProductEditScreenController::handleSubmit(std::shared_ptr<ProductFormData> data)
{
    // The id is copied so that a later setProductId() cannot send this save to another product.
    // The callback holds the form data by shared pointer, which keeps it alive while the save
    // runs.
    const QString id = m_id;
    QCoro::Task<void> save = saveProductForm(
        this, m_services, [this](bool on) { setSubmitting(on); },
        [id, data](ProductsApiService &api) { return api.updateProduct(id, productUpdateBody(*data)); },
        [this] { leave(); });
    co_await std::move(save);
}

void ProductEditScreenController::handleCancel()
{
    runDetached(cancel(), QStringLiteral("ProductEditScreen.cancel"));
}

QCoro::Task<void> ProductEditScreenController::cancel()
{
    QCoro::Task<void> ask = leaveProductForm(this, m_services, m_view, [this] { leave(); });
    co_await std::move(ask);
}

void ProductEditScreenController::leave()
{
    // Goes back where possible and to the product list otherwise. Without a navigator nothing
    // happens.
    if (m_services.navigator)
        ReturnToNavigation(*m_services.navigator).goBackOr(QStringLiteral("/products"));
}

} // namespace tillora
