#pragma once

#include "core/widgets/refresh.h"
#include "features/support/data/support_api_service.h"
#include "features/support/widgets/new_ticket_sheet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;
class LocationNavigator;
class SupportProvider;
class TimerFactory;
class AppLifecycle;

// What a new ticket tells support about the device, in this order: "appVersion" (version "+"
// build number, "unknown" when either cannot be told, which is reported), "platform", "locale"
// (the language code of the device's own locale) and "route".
struct DiagnosticsSource {
    std::optional<QString> version;
    std::optional<QString> buildNumber;
    QString deviceLanguage;
};
SupportContext supportDiagnostics(const DiagnosticsSource &source);
// The build's version and number, and the device's primary locale.
DiagnosticsSource deviceDiagnosticsSource();
// The platform name the support desk knows desktop clients by.
inline constexpr const char *kSupportPlatform = "macOS";

// "/support": the organisation's tickets, the refresh, and the composer that creates a ticket
// with the device's diagnostics and opens its thread. A creation that failed outright keeps
// its draft, so the composer opened again holds the text and photos; leaving the page with a
// held draft discards its photos. The view (SupportScreen.qml) only binds.
class SupportScreenState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(tillora::SupportProvider *provider READ provider CONSTANT)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool holdsDraft READ holdsDraft NOTIFY changed)

public:
    using Sheet = std::function<QCoro::Task<std::optional<NewTicketDraft>>(QObject *context,
                                                                          std::optional<NewTicketDraft> initial)>;

    explicit SupportScreenState(QObject *parent = nullptr);
    SupportScreenState(HttpClient &client, TimerFactory &timers, AppLifecycle *lifecycle, LocationNavigator *navigator,
                       QObject *parent = nullptr);
    ~SupportScreenState() override;

    SupportProvider *provider() const { return m_provider; }
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    bool holdsDraft() const { return m_draft.has_value(); }
    const std::optional<NewTicketDraft> &heldDraft() const { return m_draft; }

    void setSheet(Sheet sheet) { m_sheet = std::move(sheet); }
    void setDiagnosticsSource(std::function<DiagnosticsSource()> source) { m_source = std::move(source); }

    // The new-ticket buttons.
    Q_INVOKABLE void openComposer();
    // A card: replaces the location with the ticket's.
    Q_INVOKABLE void openTicket(const QString &id);
    // The header's refresh: past the response cache.
    Q_INVOKABLE void refreshFromButton();
    // The error state's retry.
    Q_INVOKABLE void retry();
    // The page goes: the holder stops, a held draft's photos are discarded once.
    Q_INVOKABLE void dispose();

    // The composer to its end (tests await it).
    QCoro::Task<void> compose();
    QCoro::Task<void> refresh() override;

signals:
    void changed();

private:
    bool shown() const { return m_view && !m_disposed; }

    HttpClient &m_client;
    SupportProvider *m_provider;
    LocationNavigator *m_navigator;
    QPointer<QObject> m_view;
    Sheet m_sheet;
    std::function<DiagnosticsSource()> m_source;
    std::optional<NewTicketDraft> m_draft;
    bool m_composing = false;
    bool m_disposed = false;
};

} // namespace tillora
