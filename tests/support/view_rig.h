#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQuickItem;
class QQuickView;
class QQuickWindow;

namespace tillora {
class JsonTranslator;
}

namespace tillora::testing {

// The window a view test draws in: a QQuickView that finds the Tillora module (built folder and
// resources), sizes its root to itself, and loads `source` (a file, or a "qrc:" URL) with the
// initial properties; with a valid `startSize`, the window has that size before the view is made
// (a page that lays itself out for the width it starts with). Answers null, with the errors in
// *errors, when the view does not load.
std::unique_ptr<QQuickView> openView(const QUrl &source, QStringList *errors = nullptr,
                                     const QVariantMap &initialProperties = {}, QSize startSize = {});
// The same, shown at `size` and answered once the window is exposed (null when it is not).
std::unique_ptr<QQuickView> showView(const QUrl &source, QSize size, QStringList *errors = nullptr,
                                     const QVariantMap &initialProperties = {});
// showView of a view of the Tillora module (e.g. "features/sales/screens/SaleDetailScreen.qml").
std::unique_ptr<QQuickView> showModuleView(const QString &relativePath, QSize size, QStringList *errors = nullptr,
                                           const QVariantMap &initialProperties = {});
// An empty page shown at `size`, for a test of something that opens over a page (a dialog, a
// modal): its root item is the page. Null when the window is not exposed.
std::unique_ptr<QQuickView> showBlankPage(QSize size);
// Shows an opened view at `size`; answers whether the window got exposed.
bool showAt(QQuickView &view, QSize size);

// The first error of a load, for a failed check's message.
QString firstError(const QStringList &errors);

// A press in the middle of `item`, as a user's click.
void clickCentre(QQuickWindow &window, const QQuickItem &item);

// A picture of the window, saved as $TILLORA_SHOTS/<name> when that variable is set (to look at
// a page by eye); nothing otherwise. Answers false only when a picture was asked for and not saved.
bool saveShot(QQuickWindow &window, const QString &name);

// The shipped English texts, installed for the application. The translator stays installed while
// the answer lives; a test may load another language into it.
std::unique_ptr<JsonTranslator> installEnglish();

// The messages of the toasts on show, oldest first.
QStringList toastMessages();
// The toasts on show, newest first, each with its kind: "error: <message>", or "<successTag>:
// <message>" for the others.
QStringList toastsWithKind(const QString &successTag = QStringLiteral("success"));

} // namespace tillora::testing
