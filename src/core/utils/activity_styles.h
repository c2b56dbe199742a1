#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace tillora {

// Two shades of one tone: `base` for dots and fills, `ink` for text and glyphs on light grounds.
struct TonePair {
    QColor base;
    QColor ink;

    bool operator==(const TonePair &) const = default;
};

// The feed's tones, shared by its cards and its filters.
namespace activity_palette {
inline const QColor kEmerald{0x10B981};
inline const QColor kEmeraldInk{0x059669};
inline const QColor kRose{0xF43F5E};
inline const QColor kRoseInk{0xE11D48};
inline const QColor kBlue{0x2563EB};
inline const QColor kAmber{0xF59E0B};
inline const QColor kAmberInk{0xD97706};
inline const QColor kInk{0x0F172A};
inline const QColor kSlate{0x64748B};
} // namespace activity_palette

// The translation of a key held as text (a label key chosen at run time).
QString activityText(const QString &key);

// The one display label of a payment-method code, for the activity feed and the customer pages:
// the translation of its label key (paymentLabelKey), or the code itself, letter case kept, when
// there is none.
QString paymentMethodLabel(const QString &method);

// The 4 x 5 colour matrix (rows red, green, blue, alpha; columns R, G, B, A, offset) that keeps 20 %
// of a colour's saturation on the luminance weights; it greys out voided sales. A new list each call.
QList<double> saturationMatrix();

// A colour through a 4 x 5 colour matrix (rows red, green, blue, alpha; offsets in 0..1). The
// matrix is linear, so filtering each flat colour of a card before it is drawn gives what
// filtering the drawn card would: that is how a voided card or row keeps 20 % of its saturation
// without a shader effect.
QColor filteredColor(const QColor &colour, const QList<double> &matrix);

// "+5", "-3", "0", "+2.5": a plus for positive quantities, whole values without decimals, others in
// the shortest decimal text that reads back to the same number.
QString adjQuantityText(double quantity);

// The glyph and tone of a stock movement type, matched exactly (case-sensitive).
char32_t adjTypeIcon(const QString &type);
TonePair adjTypeColors(const QString &type);

} // namespace tillora
