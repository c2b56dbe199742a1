/*
 * Chooses the clipboard the app writes to: the installed one, else a single desktop-backed one
 * created on first use.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tillora {

namespace {

class SystemClipboard final : public Clipboard {
public:
    void setText(const QString &text) override
    {
        if (QClipboard *board = QGuiApplication::clipboard())
            board->setText(text);
    }
};

Clipboard *g_shared = nullptr;

} // namespace

Clipboard *Clipboard::shared()
{
    if (g_shared)
        return g_shared;
    static SystemClipboard system;
    return &system;
}

void Clipboard::setShared(Clipboard *clipboard)
{
    // Only the pointer is kept, so the object must outlive its use here.
    g_shared = clipboard;
}

} // namespace tillora
