/*
 * Builds the form for a new product, empty or filled in from a barcode look-up, a product to
 * clone, or both. The barcode, clone and return path come in through setters and are merely stored
 * until start(); afterwards a changed barcode or clone runs loadPrefill() again, and the newest
 * run builds the form. A scan does not write into the form but navigates to a location carrying
 * the code. Saving and cancelling leave through the navigator, each with its own target.
 */
#include "product_new_screen_controller.h"

#include "core/router/back_targets.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/utils/qml_inputs.h"
#include "features/products/data/products_api_service.h"
#include "features/products/widgets/product_form_state.h"
#include "platform/detached_task.h"

#include <QCoreApplication>

namespace tillora {

QString newProductBackTarget(const std::optional<QString> &returnTo)
{
    // A return path that is missing, or that isSafeReturnTo() refuses, gives the product list.
    return returnTo && isSafeReturnTo(*returnTo) ? *returnTo : QStringLiteral("/products");
}

QString newProductCreatedTarget(const std::optional<QString> &returnTo, const QString &barcode)
{
    if (!returnTo || !isSafeReturnTo(*returnTo))
        return QStringLiteral("/products");
    const QString target = *returnTo;
    // A path that already has a query is extended: "/sales" with barcode 123 becomes
    // "/sales?addBarcode=123", and "/sales?tab=1" becomes "/sales?tab=1&addBarcode=123". The
    // fallback to the product list above carries no barcode.
    return target + (target.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           QStringLiteral("addBarcode=") + encodeComponent(barcode);
}

QString newProductScanLocation(const QString &code, const std::optional<QString> &returnTo,
                               const std::optional<QString> &clone)
{
    QString location = QStringLiteral("/products/new?barcode=") + encodeComponent(code);
    // The return path is carried along unchecked; the check is made where it is used, in the two
    // target functions above. A missing parameter is left out, while an empty one keeps its name.
    if (returnTo)
        location += QStringLiteral("&returnTo=") + encodeComponent(*returnTo);
    if (clone)
        location += QStringLiteral("&clone=") + encodeComponent(*clone);
    return location;
}

QString newProductFormKey(const std::optional<QString> &barcode, const std::optional<QString> &clone)
{
    // The barcode comes first: barcode 123 with clone p7 gives "123". A barcode that is present
    // but empty gives an empty key, not "new".
    if (barcode)
        return *barcode;
    if (clone)
        return *clone;
    return QStringLiteral("new");
}

ProductNewScreenController::ProductNewScreenController(QObject *parent)
    : ProductNewScreenController(ProductScreenServices::shared(), parent)
{
}

ProductNewScreenController::ProductNewScreenController(ProductScreenServices services, QObject *parent)
    : QObject(parent), m_services(services.withDefaults())
{
}

ProductNewScreenController::~ProductNewScreenController() = default;

QVariant ProductNewScreenController::optionalValue(const std::optional<QString> &value)
{
    // No value becomes null in QML, which keeps it apart from an empty text.
    return value ? QVariant(*value) : QVariant::fromValue(nullptr);
}

void ProductNewScreenController::setBarcodeValue(const QVariant &value)
{
    setParameters(optionalText(value), m_clone, m_returnTo);
}

void ProductNewScreenController::setCloneValue(const QVariant &value)
{
    setParameters(m_barcode, optionalText(value), m_returnTo);
}

void ProductNewScreenController::setReturnToValue(const QVariant &value)
{
    setParameters(m_barcode, m_clone, optionalText(value));
}

void ProductNewScreenController::setParameters(std::optional<QString> barcode, std::optional<QString> clone,
                                               std::optional<QString> returnTo)
{
    // Compared before the members are overwritten below. Each setter passes the other two values
    // on unchanged, so setting barcode and clone one after the other once started runs two
    // prefills, and the run number in loadPrefill() lets the later one win.
    const bool prefillInputs = barcode != m_barcode || clone != m_clone;
    if (!prefillInputs && returnTo == m_returnTo)
        return;
    m_barcode = std::move(barcode);
    m_clone = std::move(clone);
    m_returnTo = std::move(returnTo);
    emit parametersChanged();
    parametersSet(prefillInputs);
}

void ProductNewScreenController::parametersSet(bool prefillInputsChanged)
{
    // A change of the return path alone keeps the form as it is.
    if (m_started && prefillInputsChanged)
        runDetached(loadPrefill(), QStringLiteral("ProductNewScreen.loadPrefill"));
}

void ProductNewScreenController::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void ProductNewScreenController::setDesktop(bool desktop)
{
    if (desktop == m_desktop)
        return;
    m_desktop = desktop;
    // The scanner cannot stay open on desktop, and a form that already exists is told as well,
    // since buildForm() reads the layout only once.
    if (m_desktop)
        m_scannerOpen = false;
    if (ProductFormState *form = m_formSlot.form())
        form->setCanScan(!m_desktop);
    emit stateChanged();
}

void ProductNewScreenController::setScannerOpen(bool open)
{
    // On desktop a request to open counts as a request to close, so with the scanner already
    // closed it ends here without a signal.
    open = open && !m_desktop;
    if (open == m_scannerOpen)
        return;
    m_scannerOpen = open;
    emit stateChanged();
}

void ProductNewScreenController::start()
{
    if (m_started)
        return;
    m_started = true;
    runDetached(loadPrefill(), QStringLiteral("ProductNewScreen.loadPrefill"));
}

QCoro::Task<void> ProductNewScreenController::loadPrefill()
{
    QPointer<ProductNewScreenController> self(this);
    const quint64 run = ++m_prefillRun;
    // Asked after each wait, with the pointer tested before the member is read. It is false once
    // the page is gone or a newer run has started.
    const auto current = [&self, run] { return self && self->m_prefillRun == run; };
    // Copied because the parameters may change while this run waits.
    const std::optional<QString> barcode = m_barcode;
    const std::optional<QString> clone = m_clone;
    // A barcode of blanks alone is not looked up. With a clone it is still put into the form;
    // without one the form opens empty.
    const bool lookUp = barcode && !barcode->trimmed().isEmpty();

    if (!lookUp && !clone) {
        // Cleared here as well, because an earlier run that was overtaken may have left it on.
        // This branch never waits, so the form is there when the call returns.
        m_loadingPrefill = false;
        buildForm(nullptr);
        emit stateChanged();
        co_return;
    }
    m_loadingPrefill = true;
    emit stateChanged();

    auto data = std::make_shared<ProductFormData>();
    data->barcode = barcode.value_or(QString());
    ProductsApiService api(*m_services.client);
    bool failed = false;

    if (lookUp) {
        std::optional<BarcodeLookupResult> found;
        try {
            QCoro::Task<BarcodeLookupResult> lookup = api.lookupBarcode(*barcode);
            found = co_await std::move(lookup);
        } catch (...) {
            failed = true; // silent: the form opens with what it has
        }
        if (!current())
            co_return;
        // All three conditions are needed: an answer from this source without a product id is used
        // to fill the form like any other.
        if (found && found->source == QStringLiteral("local_store") && found->productId) {
            m_services.errorToast(QCoreApplication::translate("ProductNewScreen", "product.alreadyExists"));
            // The empty page starts its own prefill, which clears the loading view.
            if (m_services.navigator)
                m_services.navigator->go(QStringLiteral("/products/new"));
            co_return;
        }
        if (found) {
            data->name = found->name.value_or(QString());
            data->category = found->category.value_or(QString());
            data->brand = found->brand.value_or(QString());
        }
    }

    // After a failed look-up the clone is not fetched either, and the form opens with the barcode
    // alone.
    if (clone && !failed) {
        std::optional<Product> source;
        try {
            QCoro::Task<Product> fetch = api.getProduct(*clone);
            source = co_await std::move(fetch);
        } catch (...) {
            failed = true;
        }
        if (!current())
            co_return;
        if (source) {
            // Texts from the look-up win, and the clone fills only the gaps: a look-up with name
            // "Tea" and no brand, cloned from "Coffee" with brand "B", gives "Tea" and "B".
            // Prices, stock, unit and tax rate come from the clone; its sku and barcode are not
            // taken over.
            if (data->name.isEmpty())
                data->name = source->name;
            if (data->category.isEmpty())
                data->category = source->category.value_or(QString());
            if (data->brand.isEmpty())
                data->brand = source->brand.value_or(QString());
            data->costPrice = source->costPrice;
            data->sellingPrice = source->sellingPrice;
            data->stock = source->stock;
            data->lowStockThreshold = source->lowStockThreshold;
            data->unit = source->unit;
            data->isLooseGood = source->isLooseGood;
            data->taxRate = source->taxRate;
        }
    }

    if (!current())
        co_return;
    // Turned off before buildForm() emits formChanged(), so whoever reacts to the new form no
    // longer sees the page as loading.
    m_loadingPrefill = false;
    buildForm(std::move(data));
    emit stateChanged();
}

void ProductNewScreenController::buildForm(std::shared_ptr<ProductFormData> prefill)
{
    // A fresh form under the new key; the old one goes with its texts.
    ProductFormOptions options;
    options.submitLabelKey = QStringLiteral("product.addNew");
    // Taken from the layout at this moment; setDesktop() keeps it up to date afterwards.
    options.canScan = !m_desktop;
    auto *form = new ProductFormState(
        m_services.auth, std::move(prefill), options,
        submitWhilePageLives(this, [this](std::shared_ptr<ProductFormData> data) { return handleSubmit(std::move(data)); }),
        this);
    connect(form, &ProductFormState::cancelRequested, this, &ProductNewScreenController::handleCancel);
    connect(form, &ProductFormState::scanRequested, this, [this] { setScannerOpen(true); });
    m_formSlot.replace(form);
    // Set before formChanged(), so that a listener reads the new form together with its new key.
    m_formKey = newProductFormKey(m_barcode, m_clone);
    emit formChanged();
}

void ProductNewScreenController::setSubmitting(bool submitting)
{
    if (m_formSlot.setSubmitting(submitting))
        emit stateChanged();
}

QCoro::Task<void> ProductNewScreenController::handleSubmit(std::shared_ptr<ProductFormData> data)
{
    QCoro::Task<void> save = saveProductForm(
        this, m_services, [this](bool on) { setSubmitting(on); },
        [data](ProductsApiService &api) { return api.createProduct(data->toJson()); },
        [this, data] {
            if (m_services.navigator)
                m_services.navigator->go(newProductCreatedTarget(m_returnTo, data->barcode));
        });
    co_await std::move(save);
}

void ProductNewScreenController::handleCancel()
{
    runDetached(cancel(), QStringLiteral("ProductNewScreen.cancel"));
}

QCoro::Task<void> ProductNewScreenController::cancel()
{
    // Leads to the back target, without the addBarcode parameter that a successful save adds. The
    // callback may find no navigator, and then the page stays.
    QCoro::Task<void> ask = leaveProductForm(this, m_services, m_view, [this] {
        if (m_services.navigator)
            m_services.navigator->go(backTarget());
    });
    co_await std::move(ask);
}

void ProductNewScreenController::onWedgeScan(const QString &code)
{
    const QString trimmed = code.trimmed();
    // Counted after trimming: "123" is ignored, "1234" is taken, and blanks around a code do not
    // help it over the limit. Camera scans have no such limit and are passed on untrimmed.
    if (trimmed.size() > 3)
        applyScannedBarcode(trimmed);
}

void ProductNewScreenController::handleCameraScan(const QString &code)
{
    // Closed before navigating, so the scanner is not left open over the form that follows.
    setScannerOpen(false);
    applyScannedBarcode(code);
}

void ProductNewScreenController::applyScannedBarcode(const QString &code)
{
    // Whatever was typed goes: the page restarts from the look-up of the scanned code.
    if (m_services.navigator)
        m_services.navigator->go(newProductScanLocation(code, m_returnTo, m_clone));
}

} // namespace tillora
