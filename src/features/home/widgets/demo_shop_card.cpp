#include "demo_shop_card.h"

#include "core/services/build_info.h"
#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"
#include "platform/url_launcher.h"

#include <QCoreApplication>
#include <QPointer>

#include <optional>

namespace tillora {

const QUrl &DemoShopCardState::demoShopUrl()
{
    // The product's web site is a build-time setting; the demo shop is its "/demo" page.
    static const QUrl url(configuredWebSite() + QStringLiteral("/demo"));
    return url;
}

DemoShopCardState::DemoShopCardState(QObject *parent)
    : DemoShopCardState(Preferences::shared(), UrlLauncher::shared(), parent)
{
}

DemoShopCardState::DemoShopCardState(Preferences &preferences, UrlLauncher *launcher, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_launcher(launcher)
{
    // The store is held in memory: the read answers at once. Missing or not a boolean: false.
    m_dismissed = m_preferences.getBool(kDismissedKey).value_or(false);
}

void DemoShopCardState::dismiss()
{
    const bool wasShown = shown();
    m_dismissed = true;
    if (wasShown)
        emit shownChanged();
    // A failed write is reported by the store; the card stays hidden for this page.
    m_preferences.setBool(kDismissedKey, true);
}

void DemoShopCardState::open()
{
    runDetached(runOpen(), QStringLiteral("DemoShopCard.open"));
}

QCoro::Task<void> DemoShopCardState::runOpen()
{
    bool opened = false;
    // Only ever the https page of the build.
    if (m_launcher && demoShopUrl().scheme() == QLatin1String("https")) {
        try {
            QCoro::Task<bool> launch = m_launcher->launch(demoShopUrl(), UrlLauncher::Mode::ExternalApplication);
            opened = co_await std::move(launch);
        } catch (...) {
            ErrorReporter::report(std::current_exception(), QStringLiteral("DemoShopCard.open"));
        }
    }
    if (!opened)
        AppToast::instance().error(QCoreApplication::translate("tillora", "common.error"));
}

} // namespace tillora
