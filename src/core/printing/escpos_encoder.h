#pragma once

#include "mono_bitmap.h"

namespace tillora {

// ESC/POS commands of a receipt job. Each call appends; the print service picks the order.
class EscPosEncoder {
public:
    void init();        // ESC @
    void alignLeft();   // ESC a 0
    void drawerPulse(); // ESC p 0 25 250: pin 2, 50 ms on, 500 ms off
    // GS v 0 per slice of at most 256 rows; an empty picture appends nothing.
    void raster(const MonoBitmap &bitmap);
    // ESC d n, n clamped to 1..255; 0 or less appends nothing.
    void feed(int lines);
    void cutPartial(); // GS V 66 0
    QByteArray build() const { return m_bytes.build(); }

private:
    ByteBuilder m_bytes;
};

// TSPL commands of a label job: ASCII lines ending in CR LF, the picture as a bitmap.
class TsplEncoder {
public:
    void setup(int heightMm, int widthMm);
    void cls();
    // BITMAP 0,0,<bytes per row>,<height>,0,<inverted rows>: in mode 0 a 0 bit prints a dot.
    void bitmap(const MonoBitmap &bitmap);
    void print(); // one set, one copy
    QByteArray build() const { return m_bytes.build(); }

private:
    void line(const QByteArray &text);
    ByteBuilder m_bytes;
};

} // namespace tillora
