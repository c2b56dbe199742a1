
/*
 * Opens QML in real windows for view tests and offers what such tests do next: click, take
 * pictures, install the English texts and read the toasts. The show functions build on one
 * another: showModuleView and showBlankPage go through showView, which loads with openView and
 * then exposes the window with showAt. A null view means a failed load or a window that was not
 * exposed; only a failed load adds to the error list. The toast readers look at the
 * application-wide AppToast, so toasts from earlier steps show up too.
 */
#include "fixtures.h"
#include "view_rig.h"

#include "app/app_entry.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace tillora::testing {

std::unique_ptr<QQuickView> openView(const QUrl &source, QStringList *errors, const QVariantMap &initialProperties,
                                     QSize startSize)
{
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(qmlImportDir());
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    if (startSize.isValid())
        view->resize(startSize);
    // Has to come before setSource(), which creates the root object with these values.
    if (!initialProperties.isEmpty())
        view->setInitialProperties(initialProperties);
    view->setSource(source);
    // A view without a root item is refused as well, so callers can use rootObject() on what they
    // get.
    if (view->status() != QQuickView::Ready || !view->rootObject()) {
        if (errors) {
            for (const QQmlError &e : view->errors())
                errors->append(e.toString());
        }
        return nullptr;
    }
    return view;
}

std::unique_ptr<QQuickView> showView(const QUrl &source, QSize size, QStringList *errors,
                                     const QVariantMap &initialProperties)
{
    std::unique_ptr<QQuickView> view = openView(source, errors, initialProperties);
    if (!view || !showAt(*view, size))
        return nullptr;
    return view;
}

std::unique_ptr<QQuickView> showModuleView(const QString &relativePath, QSize size, QStringList *errors,
                                           const QVariantMap &initialProperties)
{
    return showView(QUrl(moduleUrl(relativePath)), size, errors, initialProperties);
}

std::unique_ptr<QQuickView> showBlankPage(QSize size)
{
    // The folder has to outlive the load; once showView returns, the page has been read and its
    // file is no longer needed.
    TempDataDir dir;
    QFile page(dir.file(QStringLiteral("Page.qml")));
    if (!page.open(QIODevice::WriteOnly))
        return nullptr;
    page.write(QStringLiteral("import QtQuick\nItem { width: %1; height: %2 }\n")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    // Closing flushes the text to disk before the QML engine reads it.
    page.close();
    return showView(QUrl::fromLocalFile(page.fileName()), size);
}

bool showAt(QQuickView &view, QSize size)
{
    view.resize(size);
    view.show();
    // show() returns before the window is on screen, and clicks or pictures need it exposed.
    return QTest::qWaitForWindowExposed(&view);
}

QString firstError(const QStringList &errors)
{
    return errors.isEmpty() ? QString() : errors.first();
}

void clickCentre(QQuickWindow &window, const QQuickItem &item)
{
    // Mapped to the scene so that the offsets and scaling of the item's parents count.
    const QPointF centre = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

bool saveShot(QQuickWindow &window, const QString &name)
{
    const QString dir = qEnvironmentVariable("TILLORA_SHOTS");
    if (dir.isEmpty())
        return true;
    // Only for pictures looked at by eye: the last animations settle.
    QTest::qWait(300);
    return window.grabWindow().save(QDir(dir).filePath(name));
}

std::unique_ptr<JsonTranslator> installEnglish()
{
    auto translator = std::make_unique<JsonTranslator>();
    translator->loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
    // The application does not take ownership; destroying the translator removes it again, so the
    // caller must keep the answer.
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

QStringList toastMessages()
{
    QStringList out;
    const AppToast &toast = AppToast::instance();
    for (int row = 0; row < toast.rowCount(); ++row)
        out.append(toast.data(toast.index(row), AppToast::MessageRole).toString());
    return out;
}

QStringList toastsWithKind(const QString &successTag)
{
    QStringList out;
    const AppToast &list = AppToast::instance();
    // Rows run oldest first, so this walks backwards: "Saved" followed by a failure "Offline"
    // gives "error: Offline", "success: Saved" with the default tag.
    for (int row = list.rowCount() - 1; row >= 0; --row) {
        const QModelIndex at = list.index(row);
        const bool error = list.data(at, AppToast::KindRole).value<AppToast::Kind>() == AppToast::Kind::Error;
        out.append((error ? QStringLiteral("error") : successTag) + QStringLiteral(": ") +
                   list.data(at, AppToast::MessageRole).toString());
    }
    return out;
}

} // namespace tillora::testing
