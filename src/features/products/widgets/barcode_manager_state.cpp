/*
 * Holds one product's barcodes and runs the reads and writes behind their editor. add(),
 * saveEdit(), setPrimary() and confirmDelete() start a detached coroutine and return at once; the
 * matching handle methods do the work and can be awaited. Adds, edits and primary changes share
 * change(), which keeps the busy flag on during the request, and while it is on further ones are
 * turned away. After a successful write the list is read again through fetch(), so the rows show
 * the server's state and are not patched locally.
 */
#include "barcode_manager_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/products/data/products_api_service.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tillora {

namespace {

QString tr(const char *key)
{
    return QCoreApplication::translate("BarcodeManager", key);
}

// The default for the confirmDelete service. The action becomes the dialog's onConfirm, so it runs
// while the dialog is still open, and the result is the dialog's answer.
QCoro::Task<bool> askWithDialog(QObject *context, QString title, QString message,
                                std::function<QCoro::Task<void>()> action)
{
    ConfirmationDialogState::Options options;
    options.variant = ConfirmationDialogState::Variant::Destructive;
    options.title = std::move(title);
    options.message = std::move(message);
    options.confirmText = tr("common.delete");
    options.cancelText = tr("common.cancel");
    options.onConfirm = std::move(action);
    QCoro::Task<bool> ask = showConfirmationDialog(context, std::move(options));
    co_return co_await std::move(ask);
}

// A plain function, so its frame owns the guard and the id even after the dialog has dropped the
// action. If the manager is gone when the user confirms, nothing is sent.
QCoro::Task<void> deleteThrough(QPointer<BarcodeManagerState> manager, QString barcodeId)
{
    if (!manager)
        co_return;
    QCoro::Task<void> task = manager->handleDelete(std::move(barcodeId));
    co_await std::move(task);
}

} // namespace

BarcodeManagerState::BarcodeManagerState(QObject *parent) : BarcodeManagerState(BarcodeManagerServices{}, parent) {}

BarcodeManagerState::BarcodeManagerState(BarcodeManagerServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // Only what the caller left empty is filled. The rest of the class uses the client and these
    // functions without checking them.
    if (!m_services.client)
        m_services.client = &ApiClient::client();
    if (!m_services.successToast)
        m_services.successToast = [](const QString &text) { AppToast::instance().success(text); };
    if (!m_services.errorToast)
        m_services.errorToast = [](const QString &text) { AppToast::instance().error(text); };
    if (!m_services.confirmDelete)
        m_services.confirmDelete = askWithDialog;
}

// Setting the id starts no read; the next fetch or write uses it. It therefore has to be set
// before start().
void BarcodeManagerState::setProductId(const QString &id)
{
    if (id == m_productId)
        return;
    m_productId = id;
    emit changed();
}

void BarcodeManagerState::setCustomBarcode(bool custom)
{
    if (custom == m_custom)
        return;
    // The flag has two effects: every barcode becomes printable with a read-only code, and
    // handleAdd() lets the server generate the code.
    m_custom = custom;
    emit changed();
}

// A primary barcode can go only when it is the last one. With two barcodes the primary gives false
// and the other true; a single primary gives true.
bool BarcodeManagerState::canDelete(const ProductBarcode &barcode) const
{
    return !barcode.isPrimary || m_barcodes.size() == 1;
}

bool BarcodeManagerState::canPrint(const ProductBarcode &barcode) const
{
    return m_custom || barcode.isGenerated;
}

QVariantList BarcodeManagerState::barcodeRows() const
{
    QVariantList rows;
    for (const ProductBarcode &b : m_barcodes) {
        // Each row is a copy of the values, so the rows have to be asked for again after
        // changed(). A missing label becomes an empty string, and codeReadOnly follows the same
        // rule as canPrint.
        rows.append(QVariantMap{{QStringLiteral("id"), b.id},
                                {QStringLiteral("barcode"), b.barcode},
                                {QStringLiteral("label"), b.label.value_or(QString())},
                                {QStringLiteral("isPrimary"), b.isPrimary},
                                {QStringLiteral("isGenerated"), b.isGenerated},
                                {QStringLiteral("canDelete"), canDelete(b)},
                                {QStringLiteral("canPrint"), canPrint(b)},
                                {QStringLiteral("codeReadOnly"), canPrint(b)}});
    }
    return rows;
}

void BarcodeManagerState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit changed();
}

// An empty id means that no row is being edited.
void BarcodeManagerState::setEditing(const QString &id)
{
    if (id == m_editingId)
        return;
    m_editingId = id;
    emit changed();
}

void BarcodeManagerState::start()
{
    // The first read happens once, however often this is called; later reads follow a successful
    // write.
    if (m_started)
        return;
    m_started = true;
    runDetached(fetch(), QStringLiteral("BarcodeManager.fetch"));
}

QCoro::Task<void> BarcodeManagerState::fetch()
{
    QPointer<BarcodeManagerState> self(this);
    // Numbers the reads so that a late answer can be recognised. If read 1 answers after read 2
    // has started, m_readRun is 2 and the answer of read 1 is dropped.
    const quint64 run = ++m_readRun;
    // Stays unset when the read fails, which keeps a failure apart from a product that has no
    // barcodes (a set but empty list).
    std::optional<QList<ProductBarcode>> read;
    try {
        ProductsApiService api(*m_services.client);
        QCoro::Task<QList<ProductBarcode>> get = api.getBarcodes(m_productId);
        read = co_await std::move(get);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("BarcodeManager.fetch"));
    }
    // The latest read wins; a failed one keeps what is shown (the empty state at first).
    if (!self || self->m_readRun != run)
        co_return;
    if (read)
        m_barcodes = std::move(*read);
    // Cleared after a failed read too, so loading ends either way. fetch() does not turn it on, so
    // a re-read leaves the current rows showing.
    m_loading = false;
    emit changed();
}

void BarcodeManagerState::add(const QString &draft, const QString &label, bool makePrimary, bool generate)
{
    // The lambda captures nothing on purpose: captures would die with the temporary lambda at the
    // first suspension, while arguments are copied into the coroutine's frame.
    runDetached([](QPointer<BarcodeManagerState> self, QString d, QString l, bool p, bool g) -> QCoro::Task<void> {
        if (!self)
            co_return;
        QCoro::Task<bool> task = self->handleAdd(std::move(d), std::move(l), p, g);
        co_await std::move(task);
    }(this, draft, label, makePrimary, generate),
                QStringLiteral("BarcodeManager.add"));
}

// Answers true only when the barcode was added and the re-read has ended; a busy manager, an empty
// code or a failed request gives false.
QCoro::Task<bool> BarcodeManagerState::handleAdd(QString draft, QString label, bool makePrimary, bool generate)
{
    if (m_busy)
        co_return false;
    const QString code = draft.trimmed();
    // When the code is generated, a typed draft is ignored: "123" with the custom flag on is sent
    // as an empty code, and an empty draft is no error.
    const bool autoGenerate = m_custom || generate;
    if (!autoGenerate && code.isEmpty()) {
        m_services.errorToast(tr("barcode.errorEmpty"));
        co_return false;
    }
    const QString trimmedLabel = label.trimmed();
    // A label of only spaces counts as none.
    const std::optional<QString> sentLabel = trimmedLabel.isEmpty() ? std::nullopt : std::optional(trimmedLabel);
    const QString productId = m_productId;
    const QString sentCode = autoGenerate ? QString() : code;
    // The last argument lets the server's own message into the error toast; the edit and primary
    // calls pass false and show their fixed text.
    QCoro::Task<bool> post = change(
        [productId, autoGenerate, sentCode, makePrimary, sentLabel](ProductsApiService &api) {
            return api.addBarcode(productId, autoGenerate, sentCode, makePrimary, sentLabel);
        },
        QStringLiteral("BarcodeManager.add"), tr("barcode.addFailed"), true);
    // change() answers true only if this object still existed after the request, so the members
    // can be used below without another guard.
    if (!co_await std::move(post))
        co_return false;
    m_services.successToast(autoGenerate ? tr("barcode.generated") : tr("barcode.added"));
    emit added();
    // The re-read suspends again and the object may be gone afterwards, so nothing after it
    // touches a member.
    QCoro::Task<void> reread = fetch();
    co_await std::move(reread);
    co_return true;
}

void BarcodeManagerState::saveEdit(const QString &barcodeId, const QString &code, const QString &label)
{
    runDetached([](QPointer<BarcodeManagerState> self, QString id, QString c, QString l) -> QCoro::Task<void> {
        if (!self)
            co_return;
        QCoro::Task<bool> task = self->handleSaveEdit(id, std::move(c), std::move(l));
        const bool close = co_await std::move(task);
        // The user may have opened another row during the save. If row A was saved and B is now
        // being edited, B stays open.
        if (close && self && self->m_editingId == id)
            self->setEditing(QString());
    }(this, barcodeId, code, label),
                QStringLiteral("BarcodeManager.saveEdit"));
}

// The answer tells whether the editor may close: true after a save, but also when nothing changed
// or the barcode is no longer in the list; false when busy, empty or failed.
QCoro::Task<bool> BarcodeManagerState::handleSaveEdit(QString barcodeId, QString code, QString label)
{
    if (m_busy)
        co_return false;
    const QString trimmedCode = code.trimmed();
    if (trimmedCode.isEmpty()) {
        m_services.errorToast(tr("barcode.errorEmpty"));
        co_return false;
    }
    // The iterator points into m_barcodes, which fetch() can replace, so it is used only before
    // the first suspension.
    const auto it = std::find_if(m_barcodes.cbegin(), m_barcodes.cend(),
                                 [&barcodeId](const ProductBarcode &b) { return b.id == barcodeId; });
    if (it == m_barcodes.cend())
        co_return true;
    // Only changed fields are sent. With code "123" kept and label "Box" changed to "Large", the
    // object holds just the label.
    OrderedJson fields = OrderedJson::object();
    if (trimmedCode != it->barcode)
        fields.insert(QStringLiteral("barcode"), trimmedCode);
    const QString trimmedLabel = label.trimmed();
    // A missing label equals an empty one here, so leaving it blank sends nothing, while clearing
    // an existing label sends an empty string.
    if (trimmedLabel != it->label.value_or(QString()))
        fields.insert(QStringLiteral("label"), trimmedLabel);
    if (fields.size() == 0)
        co_return true;
    const QString productId = m_productId;
    QCoro::Task<bool> patch = change(
        [productId, barcodeId, fields](ProductsApiService &api) {
            return api.updateBarcode(productId, barcodeId, fields);
        },
        QStringLiteral("BarcodeManager.saveEdit"), tr("barcode.updateFailed"), false);
    if (!co_await std::move(patch))
        co_return false;
    m_services.successToast(tr("barcode.updated"));
    QCoro::Task<void> reread = fetch();
    co_await std::move(reread);
    co_return true;
}

void BarcodeManagerState::setPrimary(const QString &barcodeId)
{
    runDetached([](QPointer<BarcodeManagerState> self, QString id) -> QCoro::Task<void> {
        if (!self)
            co_return;
        QCoro::Task<void> task = self->handleSetPrimary(std::move(id));
        co_await std::move(task);
    }(this, barcodeId),
                QStringLiteral("BarcodeManager.setPrimary"));
}

QCoro::Task<void> BarcodeManagerState::handleSetPrimary(QString barcodeId)
{
    if (m_busy)
        co_return;
    const QString productId = m_productId;
    // The server moves the star; the client never clears the old primary itself.
    QCoro::Task<bool> patch = change(
        [productId, barcodeId](ProductsApiService &api) {
            return api.updateBarcode(productId, barcodeId, OrderedJson::object({{QStringLiteral("isPrimary"), true}}));
        },
        QStringLiteral("BarcodeManager.setPrimary"), tr("barcode.updateFailed"), false);
    if (!co_await std::move(patch))
        co_return;
    m_services.successToast(tr("barcode.primarySet"));
    QCoro::Task<void> reread = fetch();
    co_await std::move(reread);
}

QCoro::Task<bool> BarcodeManagerState::change(std::function<QCoro::Task<ProductBarcode>(ProductsApiService &)> call,
                                              QString where, QString failureText, bool serverMessage)
{
    QPointer<BarcodeManagerState> self(this);
    // Set before the request starts. QCoro tasks run at once up to their first suspension, so
    // nothing gets between a caller's busy check and this line.
    setBusy(true);
    std::exception_ptr failure;
    try {
        ProductsApiService api(*m_services.client);
        QCoro::Task<ProductBarcode> request = call(api);
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    // Off before the caller's re-read, so another write can start while that read runs; the run
    // number in fetch() then decides which list is kept.
    setBusy(false);
    if (failure) {
        ErrorReporter::report(failure, where);
        m_services.errorToast(serverMessage ? writeErrorMessage(failure, failureText) : failureText);
        co_return false;
    }
    co_return true;
}

void BarcodeManagerState::confirmDelete(const QString &barcodeId)
{
    runDetached(runDelete(barcodeId), QStringLiteral("BarcodeManager.delete"));
}

QCoro::Task<void> BarcodeManagerState::runDelete(QString barcodeId)
{
    // The barcode's text is needed for the question, so an id that is not in the list opens no
    // dialog.
    const auto it = std::find_if(m_barcodes.cbegin(), m_barcodes.cend(),
                                 [&barcodeId](const ProductBarcode &b) { return b.id == barcodeId; });
    if (it == m_barcodes.cend())
        co_return;
    const QString message = trParams(QStringLiteral("barcode.deleteDesc"), {{QStringLiteral("barcode"), it->barcode}});
    QPointer<BarcodeManagerState> self(this);
    QCoro::Task<bool> ask = m_services.confirmDelete(
        this, tr("barcode.deleteTitle"), message, [self, barcodeId] { return deleteThrough(self, barcodeId); });
    co_await std::move(ask);
}

QCoro::Task<void> BarcodeManagerState::handleDelete(QString barcodeId)
{
    // Delete is never blocked by a running add or edit; the dialog stays busy until the
    // removal and the re-read have ended, and closes after a failure too.
    QPointer<BarcodeManagerState> self(this);
    std::exception_ptr failure;
    try {
        // Sent directly and not through change(), because that would raise the busy flag.
        ProductsApiService api(*m_services.client);
        QCoro::Task<void> remove = api.removeBarcode(m_productId, barcodeId);
        co_await std::move(remove);
    } catch (...) {
        failure = std::current_exception();
    }
    // The guard comes before the report and the toast, as m_services is gone with the manager.
    if (!self)
        co_return;
    if (failure) {
        ErrorReporter::report(failure, QStringLiteral("BarcodeManager.delete"));
        m_services.errorToast(tr("barcode.removeFailed"));
        co_return;
    }
    m_services.successToast(tr("barcode.removed"));
    QCoro::Task<void> reread = fetch();
    co_await std::move(reread);
}

} // namespace tillora
