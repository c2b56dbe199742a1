// The sale screen's scanning and keys: the keyboard-wedge scanner and the barcode path.
#include "pos_screen_controller.h"

#include "core/keyboard/key_matcher.h"
#include "core/keyboard/modal_tracker.h"
#include "core/observability/error_reporter.h"
#include "core/utils/detached_task.h"
#include "core/utils/focus_utils.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace tillora {

void PosScreenController::createWedge()
{
    WedgeScannerMixin::Host host;
    host.onWedgeScan = [this](const QString &code) {
        runDetached(handleWedgeScan(code), QStringLiteral("PosScreen.wedgeScan"));
    };
    host.shouldIgnoreWedgeKey = [this] { return shouldIgnoreKeys(); };
    // Typing in the search field collects a scan without the notice.
    host.showWedgeOverlay = [] { return !isTextInputFocused(); };
    host.wedgeKeyHandler = [this](const QKeyEvent &event) { return handleScreenKey(event); };
    m_wedge = std::make_unique<WedgeScannerMixin>(std::move(host), m_services.timers, m_services.micros);
}

void PosScreenController::setSearchField(QObject *field)
{
    if (field == m_searchField)
        return;
    m_searchField = field;
    emit searchFieldChanged();
}

bool PosScreenController::searchFieldFocused() const
{
    const auto *search = qobject_cast<const QQuickItem *>(m_searchField.data());
    if (!search || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    for (auto *item = qobject_cast<const QQuickItem *>(QGuiApplication::focusObject()); item; item = item->parentItem()) {
        if (item == search)
            return true;
    }
    return false;
}

bool PosScreenController::shouldIgnoreKeys() const
{
    if (m_paymentOpen || m_numpadOpen || m_quickSaleOpen)
        return true;
    // Typing in a field of a sheet or dialog; the screen's own search field is not foreign.
    if (isTextInputFocused() && !searchFieldFocused())
        return true;
    // A popup is open; rescans still reach the open link sheet.
    return ModalTracker::instance().openCount() > 0 && !m_linkSheetOpen;
}

bool PosScreenController::handleScreenKey(const QKeyEvent &event)
{
    const KeyEventKind kind = keyEventKind(event);
    if (kind != KeyEventKind::Down && kind != KeyEventKind::Repeat)
        return false;
    if (shouldIgnoreKeys())
        return false;
    return m_wedge->handleWedgeKey(event);
}

QCoro::Task<void> PosScreenController::handleWedgeScan(QString code)
{
    QPointer<PosScreenController> self(this);
    const QString trimmed = code.trimmed();
    // Bursts shorter than any barcode are a person typing.
    if (trimmed.size() < 3 || !m_products)
        co_return;
    QCoro::Task<std::optional<Product>> lookup = m_products->getProductByBarcode(trimmed);
    std::optional<Product> product;
    try {
        product = co_await std::move(lookup);
    } catch (const std::exception &e) {
        // A failed look-up counts as not found.
        ErrorReporter::report(e, QStringLiteral("PosScreen.wedgeScan"));
    }
    if (!self)
        co_return;
    if (!product) {
        play(QStringLiteral("error"));
        // The scan's keystrokes also went into the search field.
        setSearchText(QString());
        showToast(tr("pos.barcodeNotRecognised"), QString(), true);
        co_return;
    }
    addWithPending(*product);
    setSearchText(QString());
    m_keyboard->setHighlightProductId(std::nullopt);
}

} // namespace tillora
