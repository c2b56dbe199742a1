#pragma once

// The admin pages (staff, stores) in a window as a person meets them: signed in over the demo back-end, a page
// opened at its width, its drawn items found by name and clicked, and the shipped English texts shared while a test
// needs them.
#include "fixtures.h"
#include "settings_rig.h"
#include "view_rig.h"

#include "app/app_entry.h"
#include "core/network/api_client.h"
#include "core/services/translations.h"
#include "domain/admin.h"
#include "platform/preferences.h"

#include <QList>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace tillora::testing::admin_pages {

// Translations of the shipped English texts while it lives.
struct English {
    Preferences prefs;
    Translations translations{prefs};
    English()
    {
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
    }
    ~English() { Translations::setShared(nullptr); }
    English(const English &) = delete;
    English &operator=(const English &) = delete;
};

// The settings rig signed in as `user`, with the app's shared client on its back-end for the states a page makes
// itself; the shared client is reset when it goes.
struct SharedPageRig : SettingsRig {
    explicit SharedPageRig(const QString &role = QStringLiteral("OWNER"), const UserInfo &user = settingsTestOwner())
        : SettingsRig(role)
    {
        signIn(user);
        shareClient();
    }
    ~SharedPageRig() { ApiClient::resetForTests(); }
};

inline StoreData store(const QString &id, const QString &name)
{
    StoreData s;
    s.id = id;
    s.name = name;
    return s;
}

// The first item below root, breadth first, that is named `name` and visible itself.
inline QQuickItem *drawn(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == name && item->isVisible())
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

inline void click(QQuickWindow &window, QQuickItem *item)
{
    QVERIFY(item);
    clickCentre(window, *item);
}

// A page of the module in a window that has its width before the page is made (the page header lays itself out for
// the width it starts with).
inline std::unique_ptr<QQuickView> openAt(const QString &relativePath, int width, QStringList *errors = nullptr)
{
    return openView(QUrl(moduleUrl(relativePath)), errors, {}, QSize(width, 800));
}

// openAt, shown: null, with the reason in *errors, when the page does not load or the window is not exposed.
inline std::unique_ptr<QQuickView> showPageAt(const QString &relativePath, int width, QStringList *errors = nullptr)
{
    auto view = openAt(relativePath, width, errors);
    if (!view)
        return nullptr;
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get())) {
        if (errors)
            errors->append(QStringLiteral("the window of %1 was not exposed").arg(relativePath));
        return nullptr;
    }
    return view;
}

} // namespace tillora::testing::admin_pages
