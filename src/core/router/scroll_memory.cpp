/*
 * Records the position of a page's main Flickable in a process-wide list as it moves, and scrolls
 * it back on request. componentComplete attaches to the Flickable, copies the saved offset into
 * m_pending and starts the timer; attempt then re-arms the timer until the offset fits, the time
 * window ends or a drag calls dropPending.
 */
#include "scroll_memory.h"

#include "domain/clock.h"
#include "route.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

// Oldest save first.
QList<QPair<QString, qreal>> &offsets()
{
    static QList<QPair<QString, qreal>> list;
    return list;
}

// A linear search is enough, as saveOffset keeps the list at kMaxEntries or fewer.
qsizetype indexOf(const QString &key)
{
    const auto &list = offsets();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].first == key)
            return i;
    }
    return -1;
}

bool isFlickable(const QQuickItem *item)
{
    // The test goes by class name because the C++ type is private to Qt; derived types such as
    // ListView pass too.
    return item->inherits("QQuickFlickable");
}

// Flickable.HorizontalFlick; the automatic modes count as vertical unless the content only
// overflows sideways.
bool scrollsVertically(const QQuickItem *flickable)
{
    constexpr int horizontalFlick = 0x1;
    constexpr int verticalFlick = 0x2;
    const int direction = flickable->property("flickableDirection").toInt();
    if (direction == horizontalFlick)
        return false;
    // A bit test, so that both directions together (0x3) count as vertical.
    if (direction & verticalFlick)
        return true;
    const qreal contentWidth = flickable->property("contentWidth").toReal();
    const qreal contentHeight = flickable->property("contentHeight").toReal();
    // A Flickable with no content yet counts as vertical, so a list that is still loading can be
    // found.
    return !(contentWidth > flickable->width() && contentHeight <= flickable->height());
}

// A sideways Flickable is not chosen itself, but its descendants are still searched before its
// next sibling.
QQuickItem *findVertical(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (isFlickable(child) && scrollsVertically(child))
            return child;
        if (QQuickItem *found = findVertical(child))
            return found;
    }
    return nullptr;
}

struct Extents {
    qreal start = 0; // contentY at offset 0
    qreal max = 0;   // largest offset
};

// With originY 0, a top margin of 20, content 1000 high and a height of 600, start is -20 and max
// is 420, so the end lies at contentY 400. Without a height there is no usable range yet.
std::optional<Extents> extentsOf(const QQuickItem *flickable)
{
    if (flickable->height() <= 0)
        return std::nullopt;
    const qreal top = flickable->property("topMargin").toReal();
    const qreal bottom = flickable->property("bottomMargin").toReal();
    Extents e;
    e.start = flickable->property("originY").toReal() - top;
    e.max = std::max<qreal>(0, flickable->property("contentHeight").toReal() + top + bottom - flickable->height());
    return e;
}

} // namespace

ScrollMemory::ScrollMemory(QQuickItem *parent) : QQuickItem(parent)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kAttemptIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &ScrollMemory::attempt);
}

ScrollMemory::~ScrollMemory()
{
    // The content goes after this object: its last position changes are not ours to save.
    if (m_listened)
        disconnect(m_listened, nullptr, this, nullptr);
}

void ScrollMemory::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    emit locationChanged();
}

// Read only in componentComplete; setting it later starts no restore.
void ScrollMemory::setRestore(bool restore)
{
    if (restore == m_restore)
        return;
    m_restore = restore;
    emit restoreChanged();
}

void ScrollMemory::saveOffset(const QString &location, qreal offset)
{
    const QString key = normalizeLocation(location);
    auto &list = offsets();
    // The old entry is removed and appended again, which makes this location the newest and the
    // last to be dropped.
    if (const qsizetype i = indexOf(key); i >= 0)
        list.removeAt(i);
    // Overshoot above the top gives a negative offset and is stored as 0, as is a value that is
    // not finite.
    list.append({key, std::isfinite(offset) ? std::max<qreal>(0, offset) : 0});
    while (list.size() > kMaxEntries)
        list.removeFirst();
}

std::optional<qreal> ScrollMemory::savedOffset(const QString &location)
{
    const qsizetype i = indexOf(normalizeLocation(location));
    if (i < 0)
        return std::nullopt;
    return offsets().at(i).second;
}

QStringList ScrollMemory::savedLocations()
{
    QStringList keys;
    for (const auto &entry : offsets())
        keys.append(entry.first);
    return keys;
}

void ScrollMemory::forgetAll()
{
    offsets().clear();
}

void ScrollMemory::componentComplete()
{
    QQuickItem::componentComplete();
    attach(primaryScrollable());
    if (!m_restore)
        return;
    const std::optional<qreal> saved = savedOffset(m_location);
    if (!saved || *saved <= 0)
        return;
    // Kept as a copy because the restore's own scrolling triggers onScrolled, which may overwrite
    // the stored offset with a smaller one.
    m_pending = *saved;
    m_deadline = Clock::shared().now().addMSecs(kRestoreWindowMs);
    emit restoringChanged();
    m_retry.start();
}

void ScrollMemory::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // Catches content added after completion, as long as no scrollable is known.
    if (change == ItemChildAddedChange && isComponentComplete() && !m_scrollable)
        attach(primaryScrollable());
}

QQuickItem *ScrollMemory::primaryScrollable()
{
    // Both QPointers turn null when the Flickable is destroyed, so the next call searches again.
    if (!m_scrollable)
        m_scrollable = findVertical(this);
    return m_scrollable;
}

void ScrollMemory::attach(QQuickItem *scrollable)
{
    // Attaching twice to the same item would double the connections and run each slot twice.
    if (!scrollable || scrollable == m_listened)
        return;
    if (m_listened)
        disconnect(m_listened, nullptr, this, nullptr);
    m_listened = scrollable;
    // Flickable is not public C++ API: its signals are reached by name.
    connect(scrollable, SIGNAL(contentYChanged()), this, SLOT(onScrolled()));
    // The receiver is looked up by name as well, so both handlers must stay declared as slots.
    connect(scrollable, SIGNAL(draggingChanged()), this, SLOT(onDraggingChanged()));
}

void ScrollMemory::onScrolled()
{
    QQuickItem *scrollable = m_listened;
    if (!scrollable || m_location.isEmpty())
        return;
    const std::optional<Extents> extents = extentsOf(scrollable);
    // Without a height the raw contentY is saved.
    const qreal start = extents ? extents->start : 0;
    saveOffset(m_location, scrollable->property("contentY").toReal() - start);
}

void ScrollMemory::onDraggingChanged()
{
    // Only the start of a drag cancels; setting contentY from attempt does not change dragging.
    if (m_listened && m_listened->property("dragging").toBool())
        dropPending();
}

void ScrollMemory::dropPending()
{
    m_retry.stop();
    if (!m_pending)
        return;
    // Cleared before the signal, so handlers already read restoring as false.
    m_pending.reset();
    emit restoringChanged();
}

void ScrollMemory::attempt()
{
    if (!m_pending)
        return;
    // Giving up leaves the page at the furthest point reached so far.
    if (Clock::shared().now() > m_deadline) {
        dropPending();
        return;
    }
    QQuickItem *scrollable = primaryScrollable();
    attach(scrollable);
    const std::optional<Extents> extents = scrollable ? extentsOf(scrollable) : std::nullopt;
    if (extents) {
        // With 900 pending and max at 420, the page goes to 420 and stays pending; once max
        // reaches 900 or more it goes to 900 and the restore ends.
        const qreal target = std::clamp<qreal>(*m_pending, 0, extents->max);
        const qreal contentY = extents->start + target;
        // Differences up to half a pixel are left alone, which avoids needless position changes
        // and saves.
        if (std::abs(scrollable->property("contentY").toReal() - contentY) > 0.5)
            scrollable->setProperty("contentY", contentY);
        if (*m_pending <= extents->max) {
            dropPending();
            return;
        }
    }
    m_retry.start();
}

} // namespace tillora
