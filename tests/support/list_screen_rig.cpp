#include "list_screen_rig.h"

#include "demo_session.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/theme/app_fonts.h"

#include <QDebug>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace tillora::testing {

QCoro::Task<bool> confirmNow(ConfirmationDialogState::Options options, int *asked)
{
    ++*asked;
    if (options.onConfirm) {
        QCoro::Task<void> run = options.onConfirm();
        co_await std::move(run);
    }
    co_return true;
}

ScreenTest::ScreenTest() = default;
ScreenTest::~ScreenTest() = default;

void ScreenTest::installFontsAndEnglish()
{
    loadShippedFonts();
    m_translator = installEnglish();
}

bool ScreenTest::openPage(const QString &relativePath, int width, const QVariantMap &properties)
{
    QStringList errors;
    m_view = loadModuleView(relativePath, &errors, properties);
    if (!m_view) {
        qWarning() << errors;
        return false;
    }
    return showAt(*m_view, QSize(width, 800));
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
    QVERIFY2(target && target->isVisible(), qPrintable(name));
    clickItem(target);
}

void ScreenTest::clickItem(QQuickItem *target)
{
    clickCentre(*m_view, *target);
}

void ScreenTest::type(const QString &chars)
{
    for (const QChar c : chars)
        QTest::keyClick(m_view.get(), c.toLatin1());
}

QObject *ScreenTest::popup(const QString &name) const
{
    for (QObject *o : m_view->rootObject()->findChildren<QObject *>())
        if (o->objectName() == name)
            return o;
    return nullptr;
}

QStringList ScreenTest::toasts() const
{
    return toastMessages();
}

void ScreenTest::shoot(const QString &name)
{
    saveShot(*m_view, name);
}

TillScreenTest::TillScreenTest() = default;
TillScreenTest::~TillScreenTest() = default;

void TillScreenTest::openTill()
{
    m_till = std::make_unique<DemoShopTill>(kStore);
    m_session = std::make_unique<DemoSession>();
}

void TillScreenTest::closeTill()
{
    m_view.reset();
    m_session.reset();
    m_till.reset();
}

FakeBackend &TillScreenTest::backend() const
{
    return m_till->rig->backend;
}

} // namespace tillora::testing
