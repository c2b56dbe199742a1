#pragma once

// A snippet of the QML module (a card, a section page) in a window of a chosen size, for the settings view tests,
// and its items found by name below it.
#include "fixtures.h"

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace tillora::testing {

// The first item below root, breadth first, named `name`, drawn or not.
inline QQuickItem *findDrawn(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item && item->objectName() == name)
            return item;
        if (item)
            pending.append(item->childItems());
    }
    return nullptr;
}

// `qml` (the body of a Window that imports Tillora) made and shown; `errors` says why when root is null.
struct QmlHost {
    // Where find() looks: the content only, or the window's overlay too (where popups are drawn).
    enum class Reach { content, popups };

    QmlHost(const QByteArray &qml, int width, int height, Reach reach = Reach::content) : m_reach(reach)
    {
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport Tillora\nWindow { visible: true; height: " +
                              QByteArray::number(height) + "; width: " + QByteArray::number(width) + "\n" + qml + "\n}",
                          QUrl(QStringLiteral("qrc:/test/Host.qml")));
        if (!component.isReady()) {
            errors = component.errorString();
            return;
        }
        root.reset(component.create());
        if (!root)
            errors = component.errorString();
        else
            (void)QTest::qWaitForWindowExposed(window());
    }
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(root.get()); }
    QQuickItem *find(const QString &name) const
    {
        if (!root)
            return nullptr;
        QQuickItem *content = window()->contentItem();
        // The overlay is a child of the content item's parent.
        if (m_reach == Reach::popups && content->parentItem())
            return findDrawn(content->parentItem(), name);
        return findDrawn(content, name);
    }

    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QString errors;

private:
    Reach m_reach;
};

} // namespace tillora::testing
