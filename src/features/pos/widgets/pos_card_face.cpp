/*
 * Draws a product card from one row of a model. readRow copies the row into m_content, invalidate
 * marks the layout stale, and the next reader of a rectangle or the next paint has relayout work
 * out every position from that content and the item's size. Colours take a separate path:
 * changeLook starts a fade, and currentPaint mixes the old and new look by its progress. Fonts,
 * shaped texts and resting backgrounds sit in static caches shared by the cards, so a card mostly
 * copies what an earlier one prepared.
 */
#include "features/pos/widgets/pos_card_face.h"

#include "core/theme/app_motion.h"
#include "core/theme/app_theme.h"
#include "features/pos/widgets/pos_product_grid_model.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace tillora {

namespace {

using Role = PosProductGridModel::Role;

const QColor kAccent(0x25, 0x63, 0xEB);
const QColor kMuted(0x94, 0xA3, 0xB8);
const QColor kInk(0x0F, 0x17, 0x2A);
const QColor kPromo(0xE1, 0x1D, 0x48);
const QColor kRed(0xEF, 0x44, 0x44);
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kAmberText(0xD9, 0x77, 0x06);
const QColor kGreen(0x10, 0xB9, 0x81);
const QColor kGreenText(0x16, 0xA3, 0x4A);
const QColor kTrack(0xF1, 0xF5, 0xF9);

constexpr double kInset = 12; // the content's distance from the face's edges
constexpr double kGap = 4;    // between the price line, the stock tag and the stock bar
constexpr double kTagHeight = 18;
constexpr double kBarHeight = 3;
constexpr double kIconSize = 10;
constexpr double kBadgeHeight = 24;
constexpr int kFadeMs = 200;
constexpr char32_t kWarningIcon = 0xE193; // triangle-alert

// The blue of kAccent written as fractions (0x25 / 255 is 0.145), with a chosen opacity. A change
// to kAccent has to be made here too, or borders and tinted faces drift from the solid accent.
QColor accentAlpha(double alpha) { return QColor::fromRgbF(0.145f, 0.388f, 0.922f, float(alpha)); }

// The faces the card draws in, made once: every card of a page asks for the same six.
enum FontId { NameFont, PriceFont, PromoPriceFont, ListPriceFont, SmallBoldFont, BadgeFont, IconFont, FontCount };

struct Fonts {
    // Goes up each time the fonts are made anew, which is how shaped() learns that the texts it
    // keeps belong to older fonts.
    int generation = 0;
    std::array<QFont, FontCount> font;
    std::array<double, FontCount> lineHeight{};
    // Optional because QFontMetricsF has no default constructor; fonts() fills every slot before
    // handing the struct out, so callers dereference without a check.
    std::array<std::optional<QFontMetricsF>, FontCount> metrics;
};

Fonts &fonts()
{
    static Fonts cache;
    static bool made = false;
    if (!made) {
        const auto body = [](int pixelSize, QFont::Weight weight) {
            QFont font = QGuiApplication::font();
            font.setPixelSize(pixelSize);
            font.setWeight(weight);
            return font;
        };
        cache.font[NameFont] = body(14, QFont::Bold);
        cache.font[PriceFont] = body(18, QFont::Black);
        cache.font[PromoPriceFont] = body(16, QFont::Black);
        cache.font[ListPriceFont] = body(11, QFont::Normal);
        cache.font[ListPriceFont].setStrikeOut(true);
        cache.font[SmallBoldFont] = body(10, QFont::Bold);
        cache.font[BadgeFont] = body(12, QFont::Black);
        cache.font[IconFont] = QFont(QString::fromLatin1(AppTheme::kIconFontFamily));
        cache.font[IconFont].setPixelSize(int(kIconSize));
        for (int i = 0; i < FontCount; ++i) {
            cache.metrics[i].emplace(cache.font[i]);
            // Whole pixels, as a text item sizes itself.
            cache.lineHeight[i] = std::ceil(cache.metrics[i]->ascent() + cache.metrics[i]->descent());
        }
        ++cache.generation;
        made = true;
        // A language switch re-registers the script fallbacks: texts are shaped anew from then on.
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { made = false; });
    }
    return cache;
}

// The short texts of the cards (prices, stock tags, quantities) repeat from card to card: each
// is shaped once and drawn from then on. Bounded: a long scroll through distinct prices starts
// the cache afresh.
QStaticText &shaped(FontId font, const QString &text)
{
    static QHash<QString, QStaticText> cache;
    static int madeFor = -1;
    Fonts &f = fonts();
    if (madeFor != f.generation || cache.size() > 4096) {
        cache.clear();
        madeFor = f.generation;
    }
    // The font's letter comes first in the key, so one text in two fonts gets two entries: "5" is
    // kept as "b5" for PriceFont and as "e5" for SmallBoldFont.
    QString key;
    key.reserve(text.size() + 1);
    key.append(QChar(u'a' + font));
    key.append(text);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QStaticText staticText(text);
        staticText.setTextFormat(Qt::PlainText);
        staticText.setPerformanceHint(QStaticText::AggressiveCaching);
        staticText.prepare(QTransform(), f.font[font]);
        it = cache.insert(key, staticText);
    }
    // The reference points into the hash, and a later call may insert or clear. Use it at once and
    // do not hold it across another call to shaped(), textWidth(), textHeight() or drawShaped().
    return *it;
}

double textWidth(FontId font, const QString &text) { return text.isEmpty() ? 0 : shaped(font, text).size().width(); }

// The height the shaped text takes: the face's line, or more for a script whose fallback face
// is taller (an Urdu unit in Nastaliq needs nearly twice a Latin line).
double textHeight(FontId font, const QString &text)
{
    const double line = fonts().lineHeight[font];
    return text.isEmpty() ? line : std::max(line, std::ceil(shaped(font, text).size().height()));
}

// The painter gets the same font the text was prepared with, since QStaticText lays itself out
// again when the two differ. The point is the text's top left corner, not its baseline, so a
// rectangle from the layout can be passed as it is. The pen is left to the caller.
void drawShaped(QPainter &painter, FontId font, const QPointF &topLeft, const QString &text)
{
    if (text.isEmpty())
        return;
    painter.setFont(fonts().font[font]);
    painter.drawStaticText(topLeft, shaped(font, text));
}

// Blends each channel in a straight line, opacity included: halfway from an opaque white face to
// the highlighted face's 0.12 the opacity is 0.56.
QColor mix(const QColor &from, const QColor &to, double t)
{
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

// The face's background at rest (shadow, border, fill) is the same for most cards of a page:
// drawn once per look and size, then copied.
struct BackgroundKey {
    QSize size;
    QRgb face;
    QRgb border;
    // Width, shadow and pixel ratio are held as scaled whole numbers so that keys compare exactly:
    // a border of 1.5 is 150, a shadow of 0.08 is 80 and a ratio of 1.25 is 125.
    int borderWidth;
    int shadow;
    int dpr;
    bool operator==(const BackgroundKey &) const = default;
};
// Covers the same fields as the comparison. A field added to the key belongs here too, so that
// backgrounds differing in it spread over the hash.
size_t qHash(const BackgroundKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.size.width(), k.size.height(), k.face, k.border, k.borderWidth, k.shadow, k.dpr);
}

} // namespace

PosCardFace::PosCardFace(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // A language switch re-registers the script fallbacks: the texts are laid out again.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, &PosCardFace::invalidate);
}

PosCardFace::~PosCardFace() = default;

void PosCardFace::setModel(QAbstractItemModel *model)
{
    if (m_model == model)
        return;
    // A destroyed model has already cleared the QPointer and taken its connections with it, so
    // only a living one has to be disconnected.
    if (m_model) {
        disconnect(m_dataConnection);
        disconnect(m_resetConnection);
    }
    m_model = model;
    if (m_model) {
        m_dataConnection = connect(m_model, &QAbstractItemModel::dataChanged, this, &PosCardFace::onDataChanged);
        m_resetConnection = connect(m_model, &QAbstractItemModel::modelReset, this, &PosCardFace::readRow);
    }
    readRow();
    emit modelChanged();
}

void PosCardFace::setRow(int row)
{
    if (m_row == row)
        return;
    m_row = row;
    readRow();
    emit modelChanged();
}

void PosCardFace::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    changeLook();
}

void PosCardFace::setMirrored(bool mirrored)
{
    if (m_mirrored == mirrored)
        return;
    m_mirrored = mirrored;
    invalidate();
}

// A change report names a range of rows; a card outside it keeps its content and its layout, so
// one row's change does not make the whole page lay out again.
void PosCardFace::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (m_row >= topLeft.row() && m_row <= bottomRight.row())
        readRow();
}

// Builds the content from defaults and swaps it in whole, so nothing of the previous row lingers.
// Without a model, or with a row out of range, the card falls back to empty texts and a full stock
// bar. Promotion and cart texts are read only while their flags are set. The content must be in
// place before changeLook, which derives the look from it.
void PosCardFace::readRow()
{
    Content c;
    if (m_model && m_row >= 0 && m_row < m_model->rowCount()) {
        const QModelIndex at = m_model->index(m_row, 0);
        c.name = at.data(Role::NameRole).toString();
        c.priceText = at.data(Role::PriceTextRole).toString();
        c.promoActive = at.data(Role::PromoActiveRole).toBool();
        if (c.promoActive) {
            c.listPriceText = at.data(Role::ListPriceTextRole).toString();
            c.shortPromoText = at.data(Role::ShortPromoTextRole).toString();
        }
        c.stockTagText = at.data(Role::StockTagTextRole).toString();
        c.outOfStock = at.data(Role::OutOfStockRole).toBool();
        c.lowStock = at.data(Role::LowStockRole).toBool();
        c.stockFill = at.data(Role::StockFillRole).toDouble();
        c.inCart = at.data(Role::InCartRole).toBool();
        if (c.inCart)
            c.inCartText = at.data(Role::InCartTextRole).toString();
        c.highlighted = at.data(Role::HighlightedRole).toBool();
    }
    m_content = c;
    invalidate();
    changeLook();
}

QString PosCardFace::spokenText() const
{
    QStringList parts{m_content.name, m_content.priceText, m_content.stockTagText};
    if (m_content.inCart)
        parts.append(QStringLiteral("× ") + m_content.inCartText);
    // Empty parts are dropped so that the joined text has no stray commas; a row with only a name
    // and a price reads as "Tea, 3.50".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

// The first match wins: a scan's flash shows over the in-cart look, and that over hovering. An
// out-of-stock card does not react to the pointer, but it can still be highlighted or shown as in
// the cart.
PosCardFace::Look PosCardFace::look() const
{
    if (m_content.highlighted)
        return Look::Highlighted;
    if (m_content.inCart)
        return Look::InCart;
    if (m_hovered && !m_content.outOfStock)
        return Look::Hovered;
    return Look::Plain;
}

QString PosCardFace::lookName() const
{
    switch (look()) {
    case Look::Highlighted:
        return QStringLiteral("highlighted");
    case Look::InCart:
        return QStringLiteral("inCart");
    case Look::Hovered:
        return QStringLiteral("hovered");
    case Look::Plain:
        break;
    }
    return QStringLiteral("plain");
}

// The end state of each look, in the order face, border, border width, shadow. Hovered is the one
// look with a shadow. Several faces and borders are see-through, which paintFace has to allow for.
PosCardFace::Paint PosCardFace::paintFor(Look look)
{
    switch (look) {
    case Look::Highlighted:
        return {accentAlpha(0.12), kAccent, 1.5, 0};
    case Look::InCart:
        return {accentAlpha(0.04), accentAlpha(0.5), 1.5, 0};
    case Look::Hovered:
        return {QColor(0xF8, 0xFA, 0xFC), accentAlpha(0.3), 1.5, 0.08};
    case Look::Plain:
        break;
    }
    return {Qt::white, QColor(0xE2, 0xE8, 0xF0), 1, 0};
}

// What is drawn at this moment. Halfway from plain to hovered the shadow is 0.04 of the final
// 0.08, while the border is already 1.5 wide.
PosCardFace::Paint PosCardFace::currentPaint() const
{
    const Paint to = paintFor(m_shownLook);
    if (m_progress >= 1)
        return to;
    // The colours and the shadow fade; the border's width changes at once.
    return {mix(m_fromPaint.face, to.face, m_progress), mix(m_fromPaint.border, to.border, m_progress),
            to.borderWidth, m_fromPaint.shadow + (to.shadow - m_fromPaint.shadow) * m_progress};
}

QColor PosCardFace::faceColor() const { return currentPaint().face; }
QColor PosCardFace::borderColor() const { return currentPaint().border; }
double PosCardFace::shadowOpacity() const { return currentPaint().shadow; }

// Moves the drawn look to the one look() now gives. It returns early only when that look is
// already fully shown; a call during a fade starts a new one from the colours on screen, so they
// do not jump.
void PosCardFace::changeLook()
{
    const Look now = look();
    if (now == m_shownLook && m_progress >= 1)
        return;
    const int duration = int(AppMotion::duration(std::chrono::milliseconds(kFadeMs)).count());
    if (!m_painted || duration <= 0) {
        // Not on screen yet, or motion is off: the new look at once.
        if (m_fade)
            m_fade->stop();
        m_progress = 1;
    } else {
        // From what is drawn at this moment, also when a fade is under way.
        m_fromPaint = currentPaint();
        if (!m_fade) {
            m_fade = new QVariantAnimation(this);
            m_fade->setStartValue(0.0);
            m_fade->setEndValue(1.0);
            connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                m_progress = value.toDouble();
                update();
                emit lookChanged();
            });
        }
        m_fade->stop();
        m_fade->setDuration(duration);
        m_progress = 0;
        m_fade->start();
    }
    m_shownLook = now;
    update();
    emit lookChanged();
}

// Only marks the layout stale. Several changes in a row thus cost one relayout, done when
// something next asks for a position.
void PosCardFace::invalidate()
{
    m_layout.valid = false;
    update();
    emit contentChanged();
}

void PosCardFace::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move, as when the page scrolls, keeps the layout; positions are relative to the item
    // and depend on its size alone.
    if (newGeometry.size() != oldGeometry.size())
        invalidate();
}

const PosCardFace::Layout &PosCardFace::layout() const
{
    if (!m_layout.valid)
        relayout();
    return m_layout;
}

// Works from both ends: the badge and the name are placed from the top, then the stock bar, the
// stock tag and the price line are stacked upwards from the bottom, each needing the one before.
// On a face 140 high the content ends at 128, the bar starts at 125, and an 18 high tag starts at
// 103. Out of stock there is no bar, so that tag starts at 110. The result is built aside and
// moved into m_layout at the end.
void PosCardFace::relayout() const
{
    Fonts &f = fonts();
    const Content &c = m_content;
    Layout l;
    l.valid = true;
    const double w = width();
    const double h = faceHeight();
    // Whole pixels, as a layout would snap them, so that texts and bars keep sharp edges.
    const double lineWidth = std::round(w - 2 * kInset);
    const double contentBottom = h - kInset;
    // Mirrors a left edge: on a card 200 wide, an item 60 wide with an inset of 12 starts at 12,
    // or at 128 when mirrored.
    const auto startX = [&](double inset, double itemWidth) { return m_mirrored ? w - inset - itemWidth : inset; };

    // ---- in-cart badge, in the top end corner
    if (c.inCart) {
        const double width = textWidth(BadgeFont, c.inCartText);
        // Seven pixels on each side of the text, but at least 30 in all: a text 8 wide gets 30,
        // one 20 wide gets 34.
        const double badgeWidth = std::max(30.0, width + 14);
        l.badge = QRectF(m_mirrored ? 0 : w - badgeWidth, 0, badgeWidth, kBadgeHeight);
        const double height = f.lineHeight[BadgeFont];
        l.badgeText = QRectF(l.badge.x() + std::round((badgeWidth - width) / 2), std::round((kBadgeHeight - height) / 2),
                             width, height);
    }
    const double badgeRoom = c.inCart ? l.badge.width() : 0;

    // ---- name: two lines at most, the second elided, clear of the badge
    {
        l.nameLineHeight = f.lineHeight[NameFont];
        // On a card 200 wide with a 30 wide badge the line is 176 and the name gets 146. It runs
        // from 12 to 158, or from 42 to 188 when mirrored, and so stays 12 clear of the badge.
        const double nameWidth = std::max(0.0, lineWidth - badgeRoom);
        QString text = c.name;
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        auto textLayout = std::make_shared<QTextLayout>(text, f.font[NameFont]);
        // AlignAbsolute keeps left and right literal. Without it Qt swaps them for right-to-left
        // text, and the name's side would follow its script instead of the card's mirroring.
        QTextOption option(Qt::AlignAbsolute | (m_mirrored ? Qt::AlignRight : Qt::AlignLeft));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        textLayout->setTextOption(option);
        textLayout->setCacheEnabled(true);
        textLayout->beginLayout();
        int lastStart = 0;
        for (int i = 0; i < 2; ++i) {
            QTextLine line = textLayout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(nameWidth);
            line.setPosition(QPointF(0, i * l.nameLineHeight));
            lastStart = line.textStart();
            l.nameLines.append(text.mid(line.textStart(), line.textLength()));
        }
        // A probe: if a third line can still be made, text is left over after the second. That
        // extra line stays in the layout but is not drawn.
        l.nameElided = textLayout->createLine().isValid();
        textLayout->endLayout();
        if (l.nameElided) {
            // The elision starts from all the text after the first line, not just the second
            // line's own words, so that the line is filled up to the ellipsis. Line breaks become
            // spaces because the rest is drawn as a single line.
            QString rest = text.mid(lastStart);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            l.nameLines.last() = f.metrics[NameFont]->elidedText(rest, Qt::ElideRight, nameWidth);
        }
        for (QString &line : l.nameLines) {
            while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
                line.chop(1);
        }
        if (l.nameLines.isEmpty())
            l.nameLines.append(QString());
        l.nameLayout = std::move(textLayout);
        l.name = QRectF(m_mirrored ? kInset + badgeRoom : kInset, kInset, nameWidth,
                        l.nameLineHeight * l.nameLines.size());
    }

    // ---- stock bar, on the bottom line while in stock
    if (!c.outOfStock)
        l.stockBar = QRectF(kInset, contentBottom - kBarHeight, lineWidth, kBarHeight);

    // ---- stock tag above it: the warning icon while low, then the stock
    {
        const double width = textWidth(SmallBoldFont, c.stockTagText);
        const double height = textHeight(SmallBoldFont, c.stockTagText);
        // Six pixels of padding, and while stock is low the 10 pixel icon and a gap of 3 as well,
        // so the text starts at 19 instead of 6.
        const double textStart = c.lowStock ? 6 + kIconSize + 3 : 6;
        const double tagWidth = std::min(textStart + width + 6, lineWidth);
        // The tag holds its text's whole line, so a tall script stays off the stock bar.
        const double tagHeight = std::max(kTagHeight, height + 2);
        const double tagY = c.outOfStock ? contentBottom - tagHeight : l.stockBar.y() - kGap - tagHeight;
        l.stockTag = QRectF(startX(kInset, tagWidth), tagY, tagWidth, tagHeight);
        if (c.lowStock) {
            const double line = std::max(height, kIconSize);
            l.stockIcon = QRectF(l.stockTag.x() + (m_mirrored ? tagWidth - 6 - kIconSize : 6),
                                 tagY + std::round((tagHeight - line) / 2) + std::round((line - kIconSize) / 2),
                                 kIconSize, kIconSize);
        }
        const double textY = std::round((tagHeight - std::max(height, c.lowStock ? kIconSize : 0.0)) / 2);
        l.stockText = QRectF(l.stockTag.x() + (m_mirrored ? tagWidth - textStart - width : textStart), tagY + textY,
                             width, height);
    }

    // ---- price line above the tag: the price whole, never elided (it is what the cashier
    // reads); beside a promotion the struck list price takes what is left, then the tag
    {
        const FontId priceFont = c.promoActive ? PromoPriceFont : PriceFont;
        const double priceWidth = textWidth(priceFont, c.priceText);
        const double priceHeight = f.lineHeight[priceFont];
        const bool showTag = c.promoActive && !c.shortPromoText.isEmpty();
        const double listHeight = f.lineHeight[ListPriceFont];
        const double tagWidth = showTag ? textWidth(SmallBoldFont, c.shortPromoText) + 10 : 0;
        const double tagHeight = showTag ? f.lineHeight[SmallBoldFont] + 2 : 0;
        const double promoLine = c.promoActive ? std::max(listHeight, tagHeight) : 0;
        const double lineHeightAll = std::ceil(std::max(priceHeight, promoLine));
        const double lineY = l.stockTag.y() - kGap - lineHeightAll;
        const auto centred = [&](double itemHeight) { return lineY + std::round((lineHeightAll - itemHeight) / 2); };
        l.price = QRectF(startX(kInset, priceWidth), centred(priceHeight), priceWidth, priceHeight);
        if (c.promoActive) {
            // The width left for the list price. With a line of 176, a price of 60 and a tag of 40
            // it is 176 - 60 - 6 - 46 = 64: the list price starts at 78 and the tag at 148, ending
            // at 188 on the inset. When the price takes everything the room is 0 and paint skips
            // the list price.
            const double room =
                std::max(0.0, lineWidth - std::ceil(priceWidth) - 6 - (showTag ? std::ceil(tagWidth) + 6 : 0));
            const double listX = m_mirrored ? l.price.x() - 6 - room : l.price.x() + std::ceil(priceWidth) + 6;
            l.listPrice = QRectF(listX, centred(listHeight), room, listHeight);
            l.shownListPrice = f.metrics[ListPriceFont]->elidedText(c.listPriceText, Qt::ElideRight, room);
            if (showTag) {
                const double tagX = m_mirrored ? listX - 6 - tagWidth : listX + room + 6;
                l.promoTag = QRectF(tagX, centred(tagHeight), tagWidth, tagHeight);
            }
        }
    }
    m_layout = std::move(l);
}

// Draws shadow, border and fill in the item's coordinates. It erases and replaces pixels under the
// card's outline, so it has to come before anything else is drawn there.
void PosCardFace::paintFace(QPainter &p, const Paint &paint) const
{
    const double w = width();
    const double h = faceHeight();
    p.setPen(Qt::NoPen);
    if (paint.shadow > 0) {
        QPainterPath shadow;
        // The face's own shape moved down by kShadowOffset. faceHeight leaves exactly that much of
        // the item's height free, so the shadow's lower edge is not cut off.
        shadow.addRoundedRect(QRectF(0, kShadowOffset, w, h), radius(), radius());
        p.fillPath(shadow, QColor::fromRgbF(0.059f, 0.090f, 0.165f, float(paint.shadow)));
    }
    // Held to half the shorter side so that the inner rectangle cannot turn inside out on a very
    // small card. The inner corner shrinks along with it: 16 less a border of 1.5 is 14.5.
    const double bw = std::clamp(paint.borderWidth, 0.0, std::min(w, h) / 2);
    const QRectF outer(0, 0, w, h);
    const QRectF inner = outer.adjusted(bw, bw, -bw, -bw);
    const double innerRadius = std::max(0.0, radius() - bw);
    // The border over the shadow, then the fill replacing what is inside it, so that a
    // see-through fill shows what is behind the card, as a rectangle with a border does.
    QPainterPath outerPath;
    outerPath.addRoundedRect(outer, radius(), radius());
    if (paint.shadow > 0) {
        // The shadow must not show through the border's see-through colour either.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(outerPath, Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.fillPath(outerPath, paint.border);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, innerRadius, innerRadius);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillPath(innerPath, paint.face);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PosCardFace::paint(QPainter *painter)
{
    // From the first paint on, changeLook fades; until then a new card takes its look at once.
    m_painted = true;
    const Layout &l = layout();
    const Content &c = m_content;
    QPainter &p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // ---- the face
    const Paint paint = currentPaint();
    // Only a finished look is taken from the cache. Each step of a fade has its own colours, and
    // storing those would fill it with images that are hardly used again.
    if (m_progress >= 1) {
        static QHash<BackgroundKey, QImage> backgrounds;
        const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
        const BackgroundKey key{pixels, paint.face.rgba(), paint.border.rgba(), int(paint.borderWidth * 100),
                                int(paint.shadow * 1000), int(dpr * 100)};
        auto it = backgrounds.constFind(key);
        if (it == backgrounds.constEnd()) {
            // Sizes and looks pile up when the window is resized, so the cache is emptied once it
            // holds more than 32 images and fills again from the looks in use.
            if (backgrounds.size() > 32)
                backgrounds.clear();
            // Sized in device pixels and told its ratio, so paintFace goes on drawing in the
            // item's units: a card 200 wide at a ratio of 1.25 gets an image 250 wide.
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter onImage(&image);
            onImage.setRenderHint(QPainter::Antialiasing);
            paintFace(onImage, paint);
            onImage.end();
            it = backgrounds.insert(key, image);
        }
        // Copies the pixels with their opacity instead of blending them, so the see-through parts
        // arrive as they were drawn.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), *it);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        paintFace(p, paint);
    }

    const QColor ink = c.outOfStock ? kMuted : kInk;

    // ---- name
    p.setFont(fonts().font[NameFont]);
    p.setPen(ink);
    // Lines that fit come from the prepared layout. An elided last line is not in it as shown, so
    // it is left out of this count and drawn below from its shortened text.
    const int fullLines = int(l.nameLines.size()) - (l.nameElided ? 1 : 0);
    for (int i = 0; i < fullLines && l.nameLayout && i < l.nameLayout->lineCount(); ++i)
        l.nameLayout->lineAt(i).draw(&p, l.name.topLeft());
    if (l.nameElided) {
        const QRectF box(l.name.x(), l.name.y() + fullLines * l.nameLineHeight, l.name.width(), l.nameLineHeight);
        p.drawText(box,
                   int(Qt::AlignAbsolute | (m_mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop
                       | Qt::TextSingleLine | Qt::TextDontClip),
                   l.nameLines.last());
    }

    // ---- price line
    p.setPen(c.promoActive ? kPromo : (c.outOfStock ? kMuted : kAccent));
    drawShaped(p, c.promoActive ? PromoPriceFont : PriceFont, l.price.topLeft(), c.priceText);
    if (c.promoActive) {
        if (l.listPrice.width() > 0) {
            p.setPen(kMuted);
            drawShaped(p, ListPriceFont, l.listPrice.topLeft(), l.shownListPrice);
        }
        if (!l.promoTag.isEmpty()) {
            QPainterPath tag;
            // The width is rounded up just as relayout did when reserving room. The text's offset
            // of 5 and 1 is half of the 10 and 2 that relayout added around it.
            tag.addRoundedRect(QRectF(l.promoTag.topLeft(), QSizeF(std::ceil(l.promoTag.width()), l.promoTag.height())),
                               6, 6);
            p.setPen(Qt::NoPen);
            p.fillPath(tag, kPromo);
            p.setPen(Qt::white);
            drawShaped(p, SmallBoldFont, l.promoTag.topLeft() + QPointF(5, 1), c.shortPromoText);
        }
    }

    // ---- stock tag
    {
        // Out of stock outranks low stock in the tag's colours, while the icon's presence depends
        // on the low flag alone.
        QColor tone = c.outOfStock ? kRed : (c.lowStock ? kAmber : kGreen);
        tone.setAlphaF(0.12f);
        QPainterPath tag;
        tag.addRoundedRect(l.stockTag, 6, 6);
        p.setPen(Qt::NoPen);
        p.fillPath(tag, tone);
        if (!l.stockIcon.isEmpty()) {
            p.setFont(fonts().font[IconFont]);
            p.setPen(c.outOfStock ? kRed : kAmberText);
            p.drawText(l.stockIcon, Qt::AlignCenter, QString::fromUcs4(&kWarningIcon, 1));
        }
        p.setPen(c.outOfStock ? kRed : (c.lowStock ? kAmberText : kGreenText));
        drawShaped(p, SmallBoldFont, l.stockText.topLeft(), c.stockTagText);
    }

    // ---- stock bar
    if (!l.stockBar.isEmpty()) {
        QPainterPath track;
        track.addRoundedRect(l.stockBar, kBarHeight / 2, kBarHeight / 2);
        p.setPen(Qt::NoPen);
        p.fillPath(track, kTrack);
        // The share is held between 0 and 1 so that the bar stays on its track: 0.25 of a 176 wide
        // track fills 44, growing from the right when mirrored. At 0 just the track shows.
        const double fillWidth = l.stockBar.width() * std::clamp(c.stockFill, 0.0, 1.0);
        if (fillWidth > 0) {
            const QRectF part(m_mirrored ? l.stockBar.right() - fillWidth : l.stockBar.x(), l.stockBar.y(), fillWidth,
                              kBarHeight);
            QPainterPath bar;
            bar.addRoundedRect(part, kBarHeight / 2, kBarHeight / 2);
            p.fillPath(bar, c.lowStock ? kAmber : kGreen);
        }
    }

    // ---- in-cart badge: only the corner on the card's edge is rounded, like the card's
    if (!l.badge.isEmpty()) {
        const QRectF b = l.badge;
        const double r = radius();
        QPainterPath badge;
        // Qt measures arc angles counter-clockwise from three o'clock. Both arcs start at the top,
        // 90; a sweep of +90 rounds the top left corner and one of -90 the top right, with the
        // card's own radius so that the edges coincide.
        if (m_mirrored) {
            badge.moveTo(b.right(), b.top());
            badge.lineTo(b.left() + r, b.top());
            badge.arcTo(QRectF(b.left(), b.top(), 2 * r, 2 * r), 90, 90);
            badge.lineTo(b.left(), b.bottom());
            badge.lineTo(b.right(), b.bottom());
        } else {
            badge.moveTo(b.left(), b.top());
            badge.lineTo(b.right() - r, b.top());
            badge.arcTo(QRectF(b.right() - 2 * r, b.top(), 2 * r, 2 * r), 90, -90);
            badge.lineTo(b.right(), b.bottom());
            badge.lineTo(b.left(), b.bottom());
        }
        badge.closeSubpath();
        p.setPen(Qt::NoPen);
        p.fillPath(badge, kAccent);
        p.setPen(Qt::white);
        drawShaped(p, BadgeFont, l.badgeText.topLeft(), c.inCartText);
    }
}

} // namespace tillora
