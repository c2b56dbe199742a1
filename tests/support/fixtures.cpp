#include "fixtures.h"
#include "view_rig.h"

#include "app/app_entry.h"
#include "platform/error_reporter.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace tillora::testing {

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) { Clock::setShared(this); }

ManualClock::~ManualClock()
{
    // A clock installed after this one stays in place when this one is destroyed.
    if (&Clock::shared() == this)
        Clock::setShared(nullptr);
}

QCoro::Task<bool> RecordingUrlLauncher::launch(const QUrl &url, Mode mode)
{
    launched.append(url);
    modes.append(mode);
    co_return answer;
}

ReportedErrors::ReportedErrors()
{
    // The lambda holds a bare this, so the destructor has to clear the observer before the lists
    // are gone.
    ErrorReporter::setObserver([this](const QString &error, const QString &context) {
        errors.append(error);
        contexts.append(context);
    });
}

ReportedErrors::~ReportedErrors() { ErrorReporter::setObserver({}); }

bool ReportedErrors::anyContext(const QString &text) const
{
    for (const QString &c : contexts) {
        if (c.contains(text))
            return true;
    }
    return false;
}

TempDataDir::TempDataDir() = default;

QString qmlImportDir()
{
    const QByteArray fromEnv = qgetenv("QML_IMPORT_PATH");
    // The variable may list several folders; the first wins, so "/a/qml:/b" gives "/a/qml".
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv).section(QLatin1Char(':'), 0, 0);
    // The test binaries sit in folders of their own depth under build/tests: a path relative
    // to them misses the module, and every view importing it fails to load.
    return QStringLiteral(TILLORA_BUILD_QML_DIR);
}

std::unique_ptr<QQuickView> loadModuleView(const QString &relativePath, QStringList *errors,
                                           const QVariantMap &initialProperties)
{
    return openView(QUrl(moduleUrl(relativePath)), errors, initialProperties);
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    // findChild() looks only below root, so root itself is compared first.
    if (root->objectName() == name)
        return root;
    return root->findChild<QQuickItem *>(name);
}

QQuickItem *findInWindow(QQuickWindow &window, const QString &name)
{
    // Breadth first: of two items with the same name, the one nearer the content item is found.
    QList<QQuickItem *> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

} // namespace tillora::testing
