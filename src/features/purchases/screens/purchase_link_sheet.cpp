/*
 * Creates the QML link sheet over a window and turns its signals into callbacks and an end that
 * can be awaited. showSmartLinkSheet() attaches a LinkSheetRelay as a child of the sheet and then
 * waits on a Completer, which either the closed() signal or the destruction of the sheet
 * completes. The relay passes the user's choice to the actions it was given.
 */
#include "purchase_link_sheet.h"

#include "features/pos/widgets/smart_link_sheet_state.h"
#include "platform/completer.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

namespace tillora {

namespace {

const QString kReportContext = QStringLiteral("showSmartLinkSheet");

} // namespace

namespace detail {

LinkSheetRelay::LinkSheetRelay(QObject *sheet, LinkSheetActions actions, std::function<void()> finished)
    : QObject(sheet), m_actions(std::move(actions)), m_finished(std::move(finished))
{
}

void LinkSheetRelay::onLinked(const QString &productId, const QString &name)
{
    // The sheet's own list holds the linked product's price and stock.
    SmartSuggestion suggestion;
    // Id and name alone are the fallback for a product that is not in the sheet's list.
    suggestion.id = productId;
    suggestion.name = name;
    if (const auto *state = qobject_cast<const SmartLinkSheetState *>(parent()->property("state").value<QObject *>())) {
        for (const SmartSuggestion &shown : state->suggestions()) {
            if (shown.id == productId) {
                suggestion = shown;
                break;
            }
        }
    }
    if (m_actions.linked)
        m_actions.linked(suggestion);
}

void LinkSheetRelay::onCreateNew(const QString &code)
{
    if (m_actions.createNew)
        m_actions.createNew(code);
}

void LinkSheetRelay::onClosed()
{
    // The exchange empties m_finished before calling it, so a second closed() finds nothing to
    // run.
    if (m_finished)
        std::exchange(m_finished, nullptr)();
}

} // namespace detail

QCoro::Task<void> showSmartLinkSheet(QObject *context, QString code, LinkSheetActions actions)
{
    QQuickWindow *window = windowOf(context);
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!window || !engine) {
        ErrorReporter::report(QStringLiteral("No window to show the link sheet in"), kReportContext);
        co_return;
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tillora/features/pos/widgets/SmartLinkSheet.qml")));
    QObject *sheet = component.isError() ? nullptr : component.createWithInitialProperties(
        {{QStringLiteral("barcode"), code}, {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}});
    if (!sheet) {
        ErrorReporter::report(component.errorString(), kReportContext);
        co_return;
    }
    sheet->setParent(window); // goes with the window at the latest
    // Without this the QML engine could collect an object that was created from C++ and is still
    // on screen.
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);

    Completer<bool> closed;
    // Needs no delete: the relay is a child of the sheet and goes with it.
    auto *relay = new detail::LinkSheetRelay(sheet, std::move(actions), [closed]() mutable { closed.complete(true); });
    QObject::connect(sheet, SIGNAL(linked(QString,QString)), relay, SLOT(onLinked(QString,QString)));
    QObject::connect(sheet, SIGNAL(createNew(QString)), relay, SLOT(onCreateNew(QString)));
    QObject::connect(sheet, SIGNAL(closed()), relay, SLOT(onClosed()));
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    // Covers a sheet destroyed without closed(), for example along with its window. The coroutine
    // would otherwise wait forever.
    QObject::connect(sheet, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    // The screen that asked went away: the sheet does not stay over the next page.
    QPointer<QObject> open(sheet);
    if (context)
        QObject::connect(context, &QObject::destroyed, sheet, [open] {
            if (open)
                QMetaObject::invokeMethod(open.data(), "close");
        });
    // Opened only after all connections are in place, so no signal is missed.
    QMetaObject::invokeMethod(sheet, "open");
    co_await closed;
}

} // namespace tillora
