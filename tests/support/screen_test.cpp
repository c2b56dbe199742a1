/*
 * Loads a page into a view and drives it by object name with simulated mouse and key events.
 * openScreen() or openPage() has to succeed before the lookup and input helpers are used, as they
 * dereference the view without a check.
 */
#include "screen_test.h"

#include "fixtures.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/app_toast.h"

#include <QDebug>
#include <QTest>

namespace tillora::testing {

ScreenTest::ScreenTest() = default;
ScreenTest::~ScreenTest() = default;

void ScreenTest::loadFontsAndEnglish()
{
    loadShippedFonts();
    m_translator = installEnglish();
}

bool ScreenTest::openScreen(const QString &relativePath, const QVariantMap &properties)
{
    QStringList errors;
    m_view = loadModuleView(relativePath, &errors, properties);
    if (!m_view) {
        qWarning() << errors;
        return false;
    }
    return true;
}

bool ScreenTest::openPage(const QString &relativePath, int width, const QVariantMap &properties)
{
    // The window is sized only if the page loaded; its height is fixed at 800.
    return openScreen(relativePath, properties) && showAt(*m_view, QSize(width, 800));
}

QQuickItem *ScreenTest::item(const QString &name) const
{
    return findInWindow(*m_view, name);
}

bool ScreenTest::shown(const QString &name) const
{
    QQuickItem *found = item(name);
    return found && found->isVisible();
}

void ScreenTest::click(const QString &name)
{
    QQuickItem *target = item(name);
    // A failed check leaves only this helper: the failure is recorded, but the calling test
    // function runs on.
    QVERIFY2(target && target->isVisible(), qPrintable(name));
    click(target);
}

void ScreenTest::click(QQuickItem *target, QPointF at)
{
    QVERIFY(target);
    // A negative x stands for the item's centre: (60, 20) in an item of 120 by 40.
    if (at.x() < 0)
        at = QPointF(target->width() / 2, target->height() / 2);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(at).toPoint());
}

void ScreenTest::type(const QString &chars)
{
    // Meant for Latin-1 text; toLatin1() gives 0 for other characters.
    for (const QChar c : chars)
        QTest::keyClick(m_view.get(), c.toLatin1());
}

// Popups are QObjects but not items, so item() cannot find them; this searches the root's object
// tree instead.
QObject *ScreenTest::popup(const QString &name) const
{
    for (QObject *o : m_view->rootObject()->findChildren<QObject *>())
        if (o->objectName() == name)
            return o;
    return nullptr;
}

void ScreenTest::catchToasts()
{
    AppToast::instance().resetForTests();
    AppToast::instance().attachStack(this);
}

QStringList ScreenTest::toasts()
{
    return toastMessages();
}

void ScreenTest::shoot(const QString &name)
{
    QVERIFY(saveShot(*m_view, name));
}

} // namespace tillora::testing
