/*
 * Shows the organisation's stores as cards and adds or edits one through a form. The stores read
 * by runLoad() are held in m_stores and turned into card texts each time cards() is read.
 * openForm() passes a copy of the chosen store to the form opener; showStoreFormDialog() creates
 * the form state, opens its view and waits on its completer. runSubmit() checks the input, sends
 * the request and answers true, upon which runOpenForm() reloads the list and refreshes the
 * session's stores. A QPointer tells the coroutines whether their object still exists after an
 * await.
 */
#include "stores_screen_state.h"

#include "admin_api_service.h"

#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "domain/date_time.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QLocale>
#include <QTextBoundaryFinder>

namespace tillora {

namespace {

const QString kMissing = QStringLiteral("—");

QString valueOrDash(const std::optional<QString> &value)
{
    return value && !value->isEmpty() ? *value : kMissing;
}

// Blank input becomes no value and other text is trimmed: "  " gives none, " 12 Road " gives "12
// Road".
std::optional<QString> givenOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

QString firstGraphemeUpper(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Cutting at a grapheme boundary keeps a letter together with its combining marks; taking one
    // QChar could split a surrogate pair or drop a vowel sign.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // toNextBoundary() returns -1 when it finds no boundary; the whole text is used then.
    return text.left(end > 0 ? end : text.size()).toUpper();
}

QString storeCreatedText(const QString &createdAt, const QString &language)
{
    const std::optional<DateTime> parsed = DateTime::parseIso(createdAt);
    if (!parsed || parsed->isNull())
        return {};
    // The instant's own UTC fields: a "Z" time is not moved into the device's zone.
    const QLocale locale(figuresLanguageOf(language));
    // For example, "2024-01-31T23:30:00Z" gives "Jan 2024" in English, also on a device ahead of
    // UTC where it is already February.
    return locale.toString(parsed->toUtc().date(), QStringLiteral("MMM yyyy"));
}

StoreCardText StoreCardText::of(const StoreData &store, const QString &language)
{
    StoreCardText card;
    card.id = store.id;
    card.initial = firstGraphemeUpper(store.name);
    card.name = store.name;
    // Upper-cased after the date is put in, so the month name is raised along with the label.
    card.memberSince =
        trParams(QStringLiteral("common.memberSinceDate"), {{QStringLiteral("date"), storeCreatedText(store.createdAt, language)}})
            .toUpper();
    card.address = valueOrDash(store.address);
    card.phone = valueOrDash(store.phone);
    card.active = store.isActive;
    return card;
}

// --- SettingsStoresScreenState -------------------------------------------------------------------------------------

SettingsStoresScreenState::SettingsStoresScreenState(QObject *parent)
    : SettingsStoresScreenState(ApiClient::client(), parent)
{
}

SettingsStoresScreenState::SettingsStoresScreenState(HttpClient &client, QObject *parent)
    : AdminListState(QStringLiteral("SettingsStoresScreen.load"), parent), m_client(client),
      m_openForm(&showStoreFormDialog), m_refreshStores([] {
          // The session is looked up at each call, not captured once, so the refresh is skipped if
          // there is none at that moment.
          if (AuthProvider *session = AuthProvider::shared())
              runDetached(session->refreshStores(), QStringLiteral("SettingsStoresScreen.refreshStores"));
      })
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &SettingsStoresScreenState::changed);
}

QVariantList SettingsStoresScreenState::cards() const
{
    // Read once per call, so all cards of one answer are in the same language.
    const QString language = interfaceLanguage();
    QVariantList out;
    out.reserve(m_stores.size());
    for (const StoreData &store : m_stores) {
        const StoreCardText card = StoreCardText::of(store, language);
        out.append(QVariantMap{{QStringLiteral("id"), card.id},
                               {QStringLiteral("initial"), card.initial},
                               {QStringLiteral("name"), card.name},
                               {QStringLiteral("memberSince"), card.memberSince},
                               {QStringLiteral("address"), card.address},
                               {QStringLiteral("phone"), card.phone},
                               {QStringLiteral("active"), card.active}});
    }
    return out;
}

QCoro::Task<void> SettingsStoresScreenState::runLoad()
{
    // The page can be destroyed while the request runs, so after the await members are reached
    // only through this guard.
    QPointer<SettingsStoresScreenState> self(this);
    AdminApiService api(m_client);
    try {
        QCoro::Task<QList<StoreData>> reading = api.getStores();
        QList<StoreData> stores = co_await std::move(reading);
        if (!self)
            co_return;
        // The old rows stay until this point, so a reload never empties the list while it waits.
        self->m_stores = std::move(stores);
        self->loaded();
        co_return;
    } catch (...) {
        // Reported before the guard is checked, so a failure is recorded even when the page has
        // gone.
        ErrorReporter::report(std::current_exception(), QStringLiteral("SettingsStoresScreen.load"));
        if (!self)
            co_return;
        self->loadFailed(std::current_exception(), !self->m_stores.isEmpty());
    }
}

void SettingsStoresScreenState::openForm(const QString &storeId)
{
    std::optional<StoreData> store;
    if (!storeId.isEmpty()) {
        for (const StoreData &held : std::as_const(m_stores)) {
            if (held.id == storeId) {
                // A copy, because a reload may replace m_stores while the form is open.
                store = held;
                break;
            }
        }
        if (!store)
            return;
    }
    runDetached(runOpenForm(std::move(store)), QStringLiteral("SettingsStoresScreen.openForm"));
}

QCoro::Task<void> SettingsStoresScreenState::runOpenForm(std::optional<StoreData> store)
{
    QPointer<SettingsStoresScreenState> self(this);
    QCoro::Task<bool> form = m_openForm(m_view.data(), std::move(store));
    const bool saved = co_await std::move(form);
    // A form closed without a save leaves the list as it is. After a save the list is read again,
    // not patched in place.
    if (!saved || !self)
        co_return;
    self->load();
    // The refresher can be replaced by an empty function, and calling an empty std::function
    // throws. It does not wait for the reload, which runs detached.
    if (self->m_refreshStores)
        self->m_refreshStores();
}

// --- StoreFormState ------------------------------------------------------------------------------------------------

StoreFormState::StoreFormState(HttpClient &client, AuthProvider *session, std::optional<StoreData> store,
                               QObject *parent)
    : DialogFormState(parent), m_client(client), m_session(session), m_store(std::move(store))
{
    // A missing address or phone becomes an empty field, and runSubmit() turns an empty field back
    // into no value. For a new store the fields start empty, with status and quick sale at their
    // default of true.
    if (m_store) {
        m_name = m_store->name;
        m_address = m_store->address.value_or(QString());
        m_phone = m_store->phone.value_or(QString());
        m_isActive = m_store->isActive;
        m_quickSale = m_store->quickSaleEnabled;
    }
}

QString StoreFormState::title() const
{
    return editing() ? tr("common.edit") : tr("store.config");
}

QString StoreFormState::subtitle() const
{
    return editing() ? tr("product.editSubtitle") : tr("store.configDesc");
}

bool StoreFormState::signedInOwner() const
{
    // The order matters: m_session is a QPointer that turns null once the session object is
    // destroyed, and user() may be empty when nobody is signed in.
    return m_session && m_session->user() && m_session->user()->hasAnyRole({Role::owner});
}

bool StoreFormState::showsQuickSale() const
{
    return editing() && signedInOwner();
}

void StoreFormState::setName(const QString &name)
{
    // Writing back the same text emits nothing, so a field bound both ways does not set off
    // another round of updates.
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void StoreFormState::setAddress(const QString &address)
{
    if (address == m_address)
        return;
    m_address = address;
    emit changed();
}

void StoreFormState::setPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit changed();
}

void StoreFormState::setActive(bool active)
{
    // Emits even for an unchanged value, unlike the text setters.
    m_isActive = active;
    emit changed();
}

void StoreFormState::setQuickSaleEnabled(bool enabled)
{
    m_quickSale = enabled;
    emit changed();
}

void StoreFormState::submit()
{
    runDetached(runSubmit(), QStringLiteral("StoreFormDialog.submit"));
}

QCoro::Task<void> StoreFormState::runSubmit()
{
    if (!beginSubmit())
        co_return;
    // Checked after trimming, so a name of spaces is refused like an empty one. The refusal comes
    // before markBusy(), so no busy state has to be undone.
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        refuse(QStringLiteral("auth.storeNameRequired"));
        co_return;
    }
    markBusy();

    QPointer<StoreFormState> self(this);
    AdminApiService api(m_client);
    // Taken before the request, so typing during the save does not change what is sent.
    const std::optional<QString> address = givenOrNone(m_address);
    const std::optional<QString> phone = givenOrNone(m_phone);
    std::exception_ptr failure;
    try {
        if (m_store) {
            // The quick-sale value goes along only for an owner, the same condition under which
            // the form shows it; for others the request carries none.
            const std::optional<bool> quickSale = signedInOwner() ? std::optional<bool>(m_quickSale) : std::nullopt;
            QCoro::Task<StoreData> saving = api.updateStore(m_store->id, name, address, phone, m_isActive, quickSale);
            co_await std::move(saving);
        } else {
            // A new store is sent without status or quick sale, as the form does not offer them
            // here.
            QCoro::Task<StoreData> saving = api.createStore(name, address, phone);
            co_await std::move(saving);
        }
    } catch (...) {
        // Kept until after the try, so creating and updating share one failure path.
        failure = std::current_exception();
    }
    if (failure) {
        // self.data() is null when the form was destroyed during the request.
        submitFailed(self.data(), failure, QStringLiteral("StoreFormDialog.submit"));
        co_return;
    }
    // A form dismissed while the request ran gives no answer here, even though the save went
    // through.
    if (!self || !self->shown())
        co_return;
    // Busy stays: the form is on its way out. The answer is given before the view closes, so its closing cannot
    // answer "no save" first.
    self->m_closed.complete(true);
    emit self->finished();
}

QCoro::Task<bool> showStoreFormDialog(QObject *context, std::optional<StoreData> store)
{
    auto *state = new StoreFormState(ApiClient::client(), AuthProvider::shared(), std::move(store));
    // A copy of the completer that shares its answer with the one in state, so nothing after the
    // await has to read state.
    const Completer<bool> closed = state->closed();
    QObject *dialog = openDialogView(context, QStringLiteral("features/settings/admin/StoreFormDialog.qml"), state,
                                     QStringLiteral("showStoreFormDialog"));
    if (!dialog)
        co_return false;
    // Covers every way the view can go, not just the form's own buttons. With state as the context
    // object the connection ends with it, so the lambda cannot run on a destroyed state.
    QObject::connect(dialog, &QObject::destroyed, state, [state] { state->viewGone(); });
    const bool saved = co_await closed;
    co_return saved;
}

} // namespace tillora
