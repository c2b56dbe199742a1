#pragma once

#include "features/settings/data/user_settings_api_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace tillora {

class AuthProvider;
class HttpClient;

// A card's request as it ended: the answer, or none and the failure's text.
template <typename T> struct CardAnswer {
    std::optional<T> value;
    QString failure;
};

// What the three shop-rule cards share: the service around the shared client, the session they write into, and the
// loading and saving flags. Each card loads when its view is complete (load()) and drops every answer for the view
// once viewGone() was called; the writes into the session after a successful save run in any case, because the
// server then holds the new rule whether the card is still shown or not.
class ShopRuleCardState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }

    // The shared client and the session start-up made, unless a test gave others first.
    void setClient(HttpClient &client) { m_client = &client; }
    void setSession(AuthProvider *session) { m_session = session; }

    // The view is gone: answers still under way touch nothing of it.
    Q_INVOKABLE void viewGone() { m_viewGone = true; }

signals:
    void changed();

protected:
    explicit ShopRuleCardState(QObject *parent);
    HttpClient &client() const;
    AuthProvider *session() const;
    bool shown() const { return !m_viewGone; }
    void setLoading(bool loading);
    void setSaving(bool saving);

    // Awaits a card's request: a failure is reported under context and ends in no value and the
    // failure's text (failedKey's where the server gave none).
    template <typename T>
    static QCoro::Task<CardAnswer<T>> answerOf(QCoro::Task<T> request, QString context, const char *failedKey)
    {
        CardAnswer<T> answer;
        try {
            answer.value = co_await std::move(request);
        } catch (...) {
            answer.failure = reportFailure(std::current_exception(), context, failedKey);
        }
        co_return answer;
    }
    // Reports failure under context; its text, failedKey's where the server gave none.
    static QString reportFailure(std::exception_ptr failure, const QString &context, const char *failedKey);
    // A load has ended, with or without an answer.
    void loadEnded();
    // A save failed: saving ends and its text shows.
    void saveFailed(const QString &failure);
    // A save was answered and taken in: saving ends and savedKey's text shows.
    void saveEnded(const char *savedKey);

private:
    HttpClient *m_client = nullptr;
    QPointer<AuthProvider> m_session;
    bool m_sessionGiven = false;
    bool m_loading = true;
    bool m_saving = false;
    bool m_viewGone = false;
};

// The tax card: tax on or off, the tax ID, the default rate and whether prices include tax, for the whole
// organisation. Every accepted change is handed to the session at once, so the next sale is taxed by it.
class TaxCardState : public ShopRuleCardState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY changed)
    Q_PROPERTY(bool taxEnabled READ taxEnabled NOTIFY changed)
    Q_PROPERTY(bool pricesIncludeTax READ pricesIncludeTax NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString idLabel READ idLabel NOTIFY changed)
    // [{ rate, label, selected }] in the settings' order; labels in the interface language's digits.
    Q_PROPERTY(QVariantList rateChips READ rateChips NOTIFY changed)
    Q_PROPERTY(QString taxIdText READ taxIdText WRITE setTaxIdText NOTIFY changed)
    Q_PROPERTY(QString rateText READ rateText WRITE setRateText NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    // "settings.tax.…Hint" for the footnote, "" without settings.
    Q_PROPERTY(QString footnoteKey READ footnoteKey NOTIFY changed)

public:
    static constexpr int kRateMaxLength = 6;

    explicit TaxCardState(QObject *parent = nullptr);

    bool hasSettings() const { return m_settings.has_value(); }
    const std::optional<ShopTaxSettings> &settings() const { return m_settings; }
    bool taxEnabled() const { return m_settings && m_settings->enabled; }
    bool pricesIncludeTax() const { return m_settings && m_settings->pricesIncludeTax; }
    QString label() const { return m_settings ? m_settings->label : QString(); }
    QString idLabel() const { return m_settings ? m_settings->idLabel : QStringLiteral("Tax ID"); }
    QVariantList rateChips() const;
    const QString &taxIdText() const { return m_taxId; }
    void setTaxIdText(const QString &text);
    const QString &rateText() const { return m_rate; }
    // Keeps 0-9 and "." only, at most six of them (typed or pasted).
    void setRateText(const QString &text);
    QString footnoteKey() const;

    // The trimmed rate field read strictly as a decimal number.
    std::optional<double> parsedRate() const;
    bool rateValid() const;
    bool dirty() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void setTaxEnabled(bool enabled);
    Q_INVOKABLE void setPricesIncludeTax(bool include);
    Q_INVOKABLE void pickRate(double rate);
    // The save button: the trimmed tax ID (empty clears it) and the rate when valid; never the switches.
    Q_INVOKABLE void save();

    // The rate field's filter, shared with its view.
    static QString rateFieldText(const QString &text);
    // The text a rate is shown in: a whole number without decimals, else the shortest text.
    static QString numberText(double value);

private:
    void apply(TaxSettingsUpdate update);
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runApply(TaxSettingsUpdate update);
    void fillFrom(const ShopTaxSettings &settings);

    UserSettingsApiService service() const { return UserSettingsApiService(client()); }
    std::optional<ShopTaxSettings> m_settings;
    QString m_taxId;
    QString m_rate;
};

// The cashier discount limit, in whole percent of a sale's subtotal; 100 is no limit.
class DiscountLimitCardState : public ShopRuleCardState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString percentText READ percentText WRITE setPercentText NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    // "settings.discountLimitOff" when the field reads exactly 100, else "settings.discountLimitHint".
    Q_PROPERTY(QString footnoteKey READ footnoteKey NOTIFY changed)

public:
    static constexpr int kMaxLength = 3;

    explicit DiscountLimitCardState(QObject *parent = nullptr);

    const QString &percentText() const { return m_text; }
    // Keeps ASCII digits only, at most three.
    void setPercentText(const QString &text);
    std::optional<int> savedPercent() const { return m_saved; }
    std::optional<int> parsed() const;
    bool valid() const;
    bool dirty() const;
    QString footnoteKey() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void save();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runSave(int percent);

    std::optional<int> m_saved;
    QString m_text;
};

// The shop's time zone: automatic (follow the country) or one zone of the table. Saving copies the organisation's
// zone into the signed-in user, so the shop day follows at once.
class ShopClockCardState : public ShopRuleCardState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSetting READ hasSetting NOTIFY changed)
    Q_PROPERTY(QString selectedZoneId READ selectedZoneId WRITE setSelectedZoneId NOTIFY changed)
    Q_PROPERTY(QString boxText READ boxText NOTIFY changed)
    Q_PROPERTY(QString automaticZone READ automaticZone NOTIFY changed)
    Q_PROPERTY(QStringList countryZoneIds READ countryZoneIds NOTIFY changed)
    Q_PROPERTY(QStringList otherZoneIds READ otherZoneIds NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    // Not while loading or saving.
    Q_PROPERTY(bool canOpenPicker READ canOpenPicker NOTIFY changed)

public:
    explicit ShopClockCardState(QObject *parent = nullptr);

    bool hasSetting() const { return m_setting.has_value(); }
    const std::optional<ShopTimezoneSetting> &setting() const { return m_setting; }
    const QString &selectedZoneId() const { return m_selected; }
    // What the picker's callback does: "" is the automatic entry. Nothing is sent.
    void setSelectedZoneId(const QString &zoneId);
    QString boxText() const;
    QString automaticZone() const { return m_setting ? m_setting->autoTimezone : QString(); }
    QStringList countryZoneIds() const;
    QStringList otherZoneIds() const;
    bool dirty() const;
    bool canOpenPicker() const { return !loading() && !saving(); }

    Q_INVOKABLE void load();
    Q_INVOKABLE void save();

    // "Asia/Dhaka (UTC+06:00)" by the zone table; an id the table lacks shows UTC+00:00.
    static QString zoneLabel(const QString &zoneId);

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> runSave(std::optional<QString> zone);

    std::optional<ShopTimezoneSetting> m_setting;
    QString m_selected;
};

} // namespace tillora
