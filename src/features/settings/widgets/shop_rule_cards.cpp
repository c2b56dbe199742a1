/*
 * Loads and saves the tax, cashier discount and shop time zone rules, with one state object per
 * settings card. load() and the saving methods start a detached coroutine, which awaits the API,
 * checks that the card still exists and is shown, and then copies the answer into the saved value
 * and the editable fields together. dirty() compares those two. The saving flag goes up before a
 * write starts, so a second write is dropped meanwhile. Tax and time zone answers also go into the
 * session, even when the card has gone.
 */
#include "shop_rule_cards.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/place_names.h"
#include "core/utils/time_zones.h"
#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QSet>
#include <QVariantMap>

namespace tillora {

namespace {

// Filters typed or pasted text down to digits and, if allowed, points. With a limit of 6 and
// points allowed, "12a.5" becomes "12.5". Several points pass, so the result still has to be
// parsed before use.
QString keep(const QString &text, int maxLength, bool allowPoint)
{
    QString out;
    for (const QChar c : text) {
        // The limit counts kept characters, not read ones: with a limit of 3, "a1b2c3" still gives
        // "123".
        if (out.size() == maxLength)
            break;
        // ASCII only: other scripts' digits would not parse as the number the user meant.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (allowPoint && c == QLatin1Char('.')))
            out.append(c);
    }
    return out;
}

} // namespace

// --- ShopRuleCardState ---------------------------------------------------------------------------------------------

ShopRuleCardState::ShopRuleCardState(QObject *parent) : QObject(parent) {}

HttpClient &ShopRuleCardState::client() const
{
    // Resolved at each call, so a client set before load() is the one that request uses.
    return m_client ? *m_client : ApiClient::client();
}

AuthProvider *ShopRuleCardState::session() const
{
    return m_session ? m_session.data() : AuthProvider::shared();
}

void ShopRuleCardState::setLoading(bool loading)
{
    // Bindings hear only real flips, so callers that also changed fields must emit changed
    // themselves.
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

void ShopRuleCardState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit changed();
}

// Being static, this can run in a coroutine whose card has already been destroyed.
QString ShopRuleCardState::reportFailure(std::exception_ptr failure, const QString &context, const char *failedKey)
{
    ErrorReporter::report(failure, context);
    return writeErrorMessage(failure, trParams(failedKey));
}

void ShopRuleCardState::loadEnded()
{
    setLoading(false);
    // The loading flag starts true and load() does not raise it again. On a second load
    // setLoading() therefore stays silent, and this emission alone announces the new fields.
    emit changed();
}

void ShopRuleCardState::saveFailed(const QString &failure)
{
    // The flag drops before the toast, so the card accepts another try. The typed fields are left
    // alone.
    setSaving(false);
    AppToast::instance().error(failure);
}

// Callers fill the fields first, because the emissions here make the view read them.
void ShopRuleCardState::saveEnded(const char *savedKey)
{
    setSaving(false);
    emit changed();
    AppToast::instance().success(trParams(savedKey));
}

// --- TaxCardState ---------------------------------------------------------------------------------------------------

TaxCardState::TaxCardState(QObject *parent) : ShopRuleCardState(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &TaxCardState::changed);
}

QString TaxCardState::numberText(double value)
{
    return formatJsNumber(value);
}

QString TaxCardState::rateFieldText(const QString &text)
{
    return keep(text, kRateMaxLength, true);
}

QVariantList TaxCardState::rateChips() const
{
    QVariantList chips;
    if (!m_settings)
        return chips;
    const QString language = Translations::figuresLanguage();
    // The selected mark needs an exact match with the default rate. A default outside the list
    // leaves every chip unselected.
    for (double rate : m_settings->rates)
        chips.append(QVariantMap{{QStringLiteral("rate"), rate},
                                 {QStringLiteral("label"), formatNumber(rate, language) + QLatin1Char('%')},
                                 {QStringLiteral("selected"), rate == m_settings->defaultRate}});
    return chips;
}

void TaxCardState::setTaxIdText(const QString &text)
{
    // Stopping on equal text keeps a view that writes its text back after changed from looping.
    if (text == m_taxId)
        return;
    m_taxId = text;
    emit changed();
}

void TaxCardState::setRateText(const QString &text)
{
    // With "15" kept, typing "15x" filters to "15" again. Nothing is stored then, but the view
    // still shows the "x" until changed makes it read the kept text.
    const QString filtered = rateFieldText(text);
    if (filtered == m_rate) {
        // The view may hold the dropped characters: tell it the kept text again.
        if (filtered != text)
            emit changed();
        return;
    }
    m_rate = filtered;
    emit changed();
}

QString TaxCardState::footnoteKey() const
{
    if (!m_settings)
        return {};
    // Being switched off outranks the inclusive or exclusive choice, which is only explained while
    // tax applies.
    if (!m_settings->enabled)
        return QStringLiteral("settings.tax.offHint");
    return m_settings->pricesIncludeTax ? QStringLiteral("settings.tax.inclusiveHint")
                                        : QStringLiteral("settings.tax.exclusiveHint");
}

std::optional<double> TaxCardState::parsedRate() const
{
    return parseDecimal(m_rate.trimmed());
}

bool TaxCardState::rateValid() const
{
    const std::optional<double> rate = parsedRate();
    // Both ends count: 0 and 100 are valid, 100.5 is not. Text that does not parse is invalid too.
    return rate && *rate >= 0 && *rate <= 100;
}

bool TaxCardState::dirty() const
{
    if (!m_settings)
        return false;
    // Outer spaces do not make an edit, matching save(), which sends the trimmed text.
    if (m_taxId.trimmed() != m_settings->taxIdText())
        return true;
    // Numbers are compared, not texts: with 15 saved, "15.0" is no edit. An invalid rate does not
    // count as one either, so on its own it cannot enable saving. rateValid() comes first because
    // it guarantees that parsedRate() holds a value.
    return rateValid() && *parsedRate() != m_settings->defaultRate;
}

// Replaces the saved settings and both fields in one go, so dirty() does not compare fields with
// an answer they did not come from. It emits nothing; loadEnded() or saveEnded() must follow.
void TaxCardState::fillFrom(const ShopTaxSettings &settings)
{
    m_settings = settings;
    m_taxId = settings.taxIdText();
    m_rate = numberText(settings.defaultRate);
}

void TaxCardState::load()
{
    runDetached(runLoad(), QStringLiteral("TaxCard.load"));
}

QCoro::Task<void> TaxCardState::runLoad()
{
    // The card may be destroyed while the request is under way. After the co_await, members are
    // reached through this pointer only, which turns null in that case.
    QPointer<TaxCardState> self(this);
    // Kept in the coroutine's frame, so the service outlives the wait for its own request.
    UserSettingsApiService api = service();
    QCoro::Task<CardAnswer<ShopTaxSettings>> reading =
        answerOf(api.getTaxSettings(), QStringLiteral("TaxCard.load"), "settings.tax.failed");
    const CardAnswer<ShopTaxSettings> answered = co_await std::move(reading);
    const std::optional<ShopTaxSettings> &answer = answered.value;
    // Two separate cases end here: the object is gone, or it still exists but viewGone() was
    // called.
    if (!self || !self->shown())
        co_return;
    if (answer) {
        self->fillFrom(*answer);
    } else {
        // The signed-in user's copy stands in, shown in the fields as a loaded answer would be: an empty field here
        // would read as an edit, and one press of save would erase the organisation's tax ID.
        AuthProvider *session = self->session();
        // With no copy in the session either, the settings stay as they were. On a first load that
        // means none, so dirty() is false and save() does nothing.
        if (session && session->user() && session->user()->organizationTax)
            self->fillFrom(*session->user()->organizationTax);
    }
    // Runs after a failure as well; otherwise loading would stay true and the switches would
    // ignore every press.
    self->loadEnded();
}

// Sends the switch alone: the other fields of the update stay unset, so text typed but not saved
// is not sent along. Unlike the two methods below, this one works without loaded settings.
void TaxCardState::setTaxEnabled(bool enabled)
{
    if (loading())
        return;
    TaxSettingsUpdate update;
    update.taxEnabled = enabled;
    apply(update);
}

void TaxCardState::setPricesIncludeTax(bool include)
{
    if (loading() || !m_settings)
        return;
    TaxSettingsUpdate update;
    update.pricesIncludeTax = include;
    apply(update);
}

void TaxCardState::pickRate(double rate)
{
    // Until settings are there, no chips exist to pick from, and a rate sent now would have
    // nothing to be compared with.
    if (loading() || !m_settings)
        return;
    TaxSettingsUpdate update;
    update.taxRateDefault = rate;
    apply(update);
}

// Puts both text fields into one update, so an edited tax ID and rate reach the server in a single
// write.
void TaxCardState::save()
{
    if (!dirty() || saving())
        return;
    TaxSettingsUpdate update;
    const QString taxId = m_taxId.trimmed();
    // Clearing needs its own flag, since an unset tax ID only means that it is not part of this
    // update. A field holding just spaces is trimmed to empty and clears as well.
    if (taxId.isEmpty())
        update.clearTaxId = true;
    else
        update.taxId = taxId;
    // An invalid rate is left out instead of blocking the save: a new tax ID beside a rate of
    // "150" sends the tax ID alone.
    if (rateValid())
        update.taxRateDefault = parsedRate();
    apply(update);
}

void TaxCardState::apply(TaxSettingsUpdate update)
{
    // The switches and chips come here without checking the flag themselves. A press during a
    // write is dropped, not queued.
    if (saving())
        return;
    // Raised before the coroutine starts, so that no second write can slip in between.
    setSaving(true);
    runDetached(runApply(std::move(update)), QStringLiteral("TaxCard.apply"));
}

QCoro::Task<void> TaxCardState::runApply(TaxSettingsUpdate update)
{
    QPointer<TaxCardState> self(this);
    UserSettingsApiService api = service();
    // Taken before the first wait, because the card that knows the session may be gone when the
    // answer comes. The session itself may go too, hence the guarded pointer.
    QPointer<AuthProvider> session = self->session();
    std::optional<ShopTaxSettings> answer;
    QString failure;
    try {
        QCoro::Task<ShopTaxSettings> writing = api.setTaxSettings(std::move(update));
        // Set before the session is touched. If applyTaxSettings() then throws, the error is
        // reported, but the answer is there and the card counts the change as saved, as it is on
        // the server.
        answer = co_await std::move(writing);
        // The server taxes by the new rule from now on: so must this device, shown or not.
        if (session) {
            QCoro::Task<void> applying = session->applyTaxSettings(*answer);
            co_await std::move(applying);
        }
    } catch (...) {
        failure = reportFailure(std::current_exception(), QStringLiteral("TaxCard.apply"), "settings.tax.failed");
    }
    if (!self || !self->shown())
        co_return;
    // Only a failed request leaves this empty, so the failure text is shown just for that case.
    if (!answer) {
        self->saveFailed(failure);
        co_return;
    }
    // The fields take the server's values, which may differ from the ones sent.
    self->fillFrom(*answer);
    self->saveEnded("settings.tax.saved");
}

// --- DiscountLimitCardState -----------------------------------------------------------------------------------------

DiscountLimitCardState::DiscountLimitCardState(QObject *parent) : ShopRuleCardState(parent) {}

void DiscountLimitCardState::setPercentText(const QString &text)
{
    // "12%" becomes "12" and "1234" becomes "123". Points are dropped because the limit is a whole
    // number.
    const QString filtered = keep(text, kMaxLength, false);
    if (filtered == m_text) {
        if (filtered != text)
            emit changed();
        return;
    }
    m_text = filtered;
    emit changed();
}

std::optional<int> DiscountLimitCardState::parsed() const
{
    const QString text = m_text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // toInt() alone would accept a sign, as in "+5" or "-5"; this loop lets plain digits through
    // only.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool DiscountLimitCardState::valid() const
{
    const std::optional<int> value = parsed();
    // The field can hold three digits, so 101 to 999 can be typed and are turned away here.
    return value && *value >= 0 && *value <= 100;
}

bool DiscountLimitCardState::dirty() const
{
    // Without a loaded limit there is nothing to differ from, so this is false. Values are
    // compared: with 15 saved, "015" is no edit.
    return valid() && m_saved && *parsed() != *m_saved;
}

QString DiscountLimitCardState::footnoteKey() const
{
    // An empty or unreadable field has no value, compares unequal to 100 and gets the ordinary
    // hint.
    return parsed() == 100 ? QStringLiteral("settings.discountLimitOff") : QStringLiteral("settings.discountLimitHint");
}

void DiscountLimitCardState::load()
{
    runDetached(runLoad(), QStringLiteral("DiscountLimitCard.load"));
}

QCoro::Task<void> DiscountLimitCardState::runLoad()
{
    QPointer<DiscountLimitCardState> self(this);
    UserSettingsApiService api(client());
    QCoro::Task<CardAnswer<DiscountLimit>> reading =
        answerOf(api.getDiscountLimit(), QStringLiteral("DiscountLimitCard.load"), "settings.discountLimitFailed");
    const CardAnswer<DiscountLimit> answered = co_await std::move(reading);
    const std::optional<DiscountLimit> &answer = answered.value;
    if (!self || !self->shown())
        co_return;
    // A failed load keeps the earlier limit and text. On a first load no saved limit exists, so
    // dirty() stays false whatever is typed.
    if (answer) {
        self->m_saved = answer->cashierDiscountPercent;
        self->m_text = QString::number(answer->cashierDiscountPercent);
    }
    self->loadEnded();
}

void DiscountLimitCardState::save()
{
    // Asks for a valid value, not for an edited one, so an unchanged limit is sent as well when
    // this is called. The check also makes reading parsed() below sound.
    if (!valid() || saving())
        return;
    setSaving(true);
    // The number is copied into the coroutine now, so typing during the write does not alter what
    // is sent.
    runDetached(runSave(*parsed()), QStringLiteral("DiscountLimitCard.save"));
}

QCoro::Task<void> DiscountLimitCardState::runSave(int percent)
{
    QPointer<DiscountLimitCardState> self(this);
    UserSettingsApiService api(client());
    QCoro::Task<CardAnswer<DiscountLimit>> writing =
        answerOf(api.setDiscountLimit(percent), QStringLiteral("DiscountLimitCard.save"), "settings.discountLimitFailed");
    const CardAnswer<DiscountLimit> answer = co_await std::move(writing);
    // Unlike tax and time zone, this limit is not copied into the session, so nothing is left to
    // do once the card has gone.
    if (!self || !self->shown())
        co_return;
    if (!answer.value) {
        self->saveFailed(answer.failure);
        co_return;
    }
    // The server's value, not the typed text.
    self->m_saved = answer.value->cashierDiscountPercent;
    self->m_text = QString::number(answer.value->cashierDiscountPercent);
    self->saveEnded("settings.discountLimitSaved");
}

// --- ShopClockCardState ---------------------------------------------------------------------------------------------

ShopClockCardState::ShopClockCardState(QObject *parent) : ShopRuleCardState(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &ShopClockCardState::changed);
}

QString ShopClockCardState::zoneLabel(const QString &zoneId)
{
    // Stays 0 when the loop finds no match. A zone listed with 360 minutes gets the offset text
    // for six hours ahead of UTC.
    int minutes = 0;
    for (const ShopTimeZone &zone : kShopTimeZones()) {
        if (zone.id == zoneId) {
            minutes = zone.utcOffsetMinutes;
            break;
        }
    }
    return shownZoneName(zoneId, interfaceLanguage()) + QStringLiteral(" (") + formatUtcOffset(minutes) + QLatin1Char(')');
}

// Changes the choice on the card only; dirty() then compares it with the saved setting until
// save() sends it.
void ShopClockCardState::setSelectedZoneId(const QString &zoneId)
{
    if (zoneId == m_selected)
        return;
    m_selected = zoneId;
    emit changed();
}

QString ShopClockCardState::boxText() const
{
    // An empty choice stands for automatic and shows the zone the server named for it, wrapped in
    // the translated text. Before a setting is loaded that zone is empty.
    if (!m_selected.isEmpty())
        return zoneLabel(m_selected);
    return trParams(QStringLiteral("settings.shopClockAuto"),
                    {{QStringLiteral("zone"), shownZoneName(automaticZone(), interfaceLanguage())}});
}

QStringList ShopClockCardState::countryZoneIds() const
{
    QStringList ids;
    if (!m_setting)
        return ids;
    for (const ShopTimeZone &zone : shopTimeZonesForCountry(m_setting->country))
        ids.append(zone.id);
    return ids;
}

// Gives the rest of the table, in table order, so that a zone is not offered in both lists.
// Without a setting the country list is empty and the whole table is returned.
QStringList ShopClockCardState::otherZoneIds() const
{
    const QStringList country = countryZoneIds();
    const QSet<QString> taken(country.begin(), country.end());
    QStringList ids;
    for (const ShopTimeZone &zone : kShopTimeZones()) {
        if (!taken.contains(zone.id))
            ids.append(zone.id);
    }
    return ids;
}

bool ShopClockCardState::dirty() const
{
    // An absent zone and an empty choice both mean automatic, so they are made equal before
    // comparing.
    return m_setting && m_selected != m_setting->timezone.value_or(QString());
}

void ShopClockCardState::load()
{
    runDetached(runLoad(), QStringLiteral("ShopClockCard.load"));
}

QCoro::Task<void> ShopClockCardState::runLoad()
{
    QPointer<ShopClockCardState> self(this);
    UserSettingsApiService api(client());
    QCoro::Task<CardAnswer<ShopTimezoneSetting>> reading =
        answerOf(api.getShopTimezone(), QStringLiteral("ShopClockCard.load"), "settings.shopClockFailed");
    const CardAnswer<ShopTimezoneSetting> answered = co_await std::move(reading);
    const std::optional<ShopTimezoneSetting> &answer = answered.value;
    if (!self || !self->shown())
        co_return;
    if (answer) {
        self->m_setting = answer;
        self->m_selected = answer->timezone.value_or(QString());
    }
    self->loadEnded();
}

void ShopClockCardState::save()
{
    if (!dirty() || saving())
        return;
    setSaving(true);
    // The empty choice is turned back into an absent zone, the reverse of what loading does.
    runDetached(runSave(m_selected.isEmpty() ? std::nullopt : std::optional<QString>(m_selected)),
                QStringLiteral("ShopClockCard.save"));
}

QCoro::Task<void> ShopClockCardState::runSave(std::optional<QString> zone)
{
    QPointer<ShopClockCardState> self(this);
    UserSettingsApiService api(client());
    // Fetched before the wait, since the session must be updated even if the card is destroyed
    // meanwhile.
    QPointer<AuthProvider> session = self->session();
    QCoro::Task<CardAnswer<ShopTimezoneSetting>> writing =
        answerOf(api.setShopTimezone(std::move(zone)), QStringLiteral("ShopClockCard.save"), "settings.shopClockFailed");
    const CardAnswer<ShopTimezoneSetting> answered = co_await std::move(writing);
    const std::optional<ShopTimezoneSetting> &answer = answered.value;
    // Failure leaves before the session part, so the signed-in user keeps the old zone when the
    // server did not accept the new one.
    if (!answer) {
        if (self && self->shown())
            self->saveFailed(answered.failure);
        co_return;
    }
    if (self && self->shown()) {
        self->m_setting = answer;
        self->m_selected = answer->timezone.value_or(QString());
        // saveEnded() is not used here because it would also show the success toast, which waits
        // until the session update below has ended.
        self->setSaving(false);
        emit self->changed();
    }
    // The shop day is computed from the signed-in user's zone: it follows the server's answer, shown or not.
    try {
        if (session && session->user()) {
            UserInfoChanges changes;
            // The organisation's zone is taken from the answer, not from the choice on the card,
            // which is empty for automatic.
            changes.organizationTimezone = answer->organizationTimezone;
            // The copy is made from the user as it is now, after the wait, so changes that came in
            // during the request are kept.
            QCoro::Task<void> updating = session->updateUser(session->user()->copyWith(changes));
            co_await std::move(updating);
        }
    } catch (...) {
        // The server already holds the new zone, so a failure here is reported without turning the
        // save into a failed one; the success toast still follows.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ShopClockCard.updateUser"));
    }
    // Checked again because updateUser() was a second wait, during which the card may have gone.
    if (!self || !self->shown())
        co_return;
    AppToast::instance().success(trParams("settings.shopClockSaved"));
}

} // namespace tillora
