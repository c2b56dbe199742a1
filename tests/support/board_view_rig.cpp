/*
 * Opens a QML screen in a window and finds, clicks and pictures its items, and sets up the
 * signed-in shared client such a screen reads. The lookups and clicks work on the view that open()
 * stored, so open() must have succeeded first. A BoardSession has to exist before a screen that
 * reads the shared app state.
 */
#include "board_view_rig.h"

#include "api_fixture.h"
#include "fixtures.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"

#include <QTest>

namespace tillora::testing {

namespace {

// Collects the shown items named `name` below `item` in drawing order; stops at the first when `first`.
bool collectShown(QQuickItem *item, const QString &name, bool first, QList<QQuickItem *> &out)
{
    // An item in Qt Quick counts as visible only while its ancestors are, so a hidden item ends
    // its whole branch here.
    if (!item->isVisible())
        return false;
    if (item->objectName() == name) {
        out.append(item);
        if (first)
            return true;
    }
    for (QQuickItem *child : item->childItems()) {
        if (collectShown(child, name, first, out))
            return true;
    }
    return false;
}

} // namespace

bool BoardView::open(const QString &relativePath, int width, const std::function<bool()> &ready)
{
    QStringList errors;
    m_view = loadModuleView(relativePath, &errors);
    if (!m_view) {
        qWarning("%s", qPrintable(errors.join('\n')));
        return false;
    }
    return showAt(*m_view, QSize(width, 800)) && QTest::qWaitFor(ready, 5000);
}

QQuickItem *BoardView::item(const QString &name) const
{
    return findInWindow(*m_view, name);
}

QQuickItem *BoardView::shown(const QString &name) const
{
    QList<QQuickItem *> out;
    collectShown(m_view->contentItem(), name, true, out);
    return out.value(0);
}

QList<QQuickItem *> BoardView::allShown(const QString &name) const
{
    QList<QQuickItem *> out;
    collectShown(m_view->contentItem(), name, false, out);
    return out;
}

void BoardView::clickItem(QQuickItem *target, const QString &name)
{
    // A failed check leaves just this helper, so the calling test goes on unless it looks at the
    // failure itself.
    QVERIFY2(target && target->isVisible(), qPrintable(name));
    clickCentre(*m_view, *target);
}

void BoardView::shoot(const QString &name)
{
    QVERIFY(saveShot(*m_view, name));
}

BoardSession::BoardSession(const QString &baseUrl)
{
    ApiClient::client().setBaseUrl(QUrl(baseUrl));
    ApiClient::initialize([] {});
    ApiFixture::signInAs(QStringLiteral("OWNER"));
    m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
    AppStateProvider::setShared(m_appState.get());
}

BoardSession::~BoardSession()
{
    // The body runs before m_appState is destroyed, so the shared pointer is cleared while its
    // target still exists.
    AppStateProvider::setShared(nullptr);
}

} // namespace tillora::testing
