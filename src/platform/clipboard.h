#pragma once

#include <QString>

namespace tillora {

// The system clipboard, as far as the app writes to it (copying a phone number, say).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;

    // The one in use: the one set, else the desktop's own (QClipboard). Never null.
    static Clipboard *shared();
    // Tests put a recording one in; null goes back to the desktop's.
    static void setShared(Clipboard *clipboard);
};

} // namespace tillora
