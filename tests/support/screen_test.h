#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace tillora {
class JsonTranslator;
}

namespace tillora::testing {

// The base of a test class that drives one screen at a time in a window (m_view), as a person
// does: its items by object name, a click, typed keys, the toasts, and pictures. The test's
// cleanup() resets m_view before what the screen stands on.
class ScreenTest : public QObject {
protected:
    ScreenTest();
    ~ScreenTest() override;

    static QString text(const char *key) { return QCoreApplication::translate("tillora", key); }

    // For initTestCase(): the shipped fonts (text is measured as in the app) and the English
    // texts while the test runs.
    void loadFontsAndEnglish();
    // A view of the Tillora module (e.g. "features/customers/screens/CustomersScreen.qml") in
    // m_view, not shown yet: the test can hand the screen's state its doubles first, then
    // showAt(*m_view, size). False, with the errors warned, when it does not load.
    [[nodiscard]] bool openScreen(const QString &relativePath, const QVariantMap &properties = {});
    // The same, shown `width` wide and 800 tall. False when it does not load or its window is not
    // exposed.
    [[nodiscard]] bool openPage(const QString &relativePath, int width, const QVariantMap &properties = {});
    // The screen's state object, held by its root in `property`.
    template <class State> State *pageState(const char *property = "pageState") const
    {
        return m_view->rootObject()->property(property).template value<State *>();
    }

    QQuickItem *item(const QString &name) const;
    // The named item exists and is visible.
    bool shown(const QString &name) const;
    // A click in the middle of the named item, which has to be on show.
    void click(const QString &name);
    // A mouse click at a point of an item (its middle by default), in the item's coordinates.
    void click(QQuickItem *target, QPointF at = QPointF(-1, -1));
    void type(const QString &chars);
    // An object below the screen's root by name: a popup, which is no item of the screen's tree.
    QObject *popup(const QString &name) const;
    // No toast left from an earlier test, and this test as the stack that keeps the new ones
    // (without one, toasts are dropped).
    void catchToasts();
    static QStringList toasts();
    // A picture of the window when TILLORA_SHOTS asks for one (see saveShot); a picture asked
    // for and not saved fails the test.
    void shoot(const QString &name);

    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<QQuickView> m_view;
};

} // namespace tillora::testing
