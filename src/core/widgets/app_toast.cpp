/*
 * A list model of the toasts on screen, newest in row 0, that also runs their lifetimes. Showing
 * one inserts a row and starts its timer; when that fires, the row is marked as closing so the
 * view can play the exit, and the same timer then waits for the exit before the row is removed.
 * Timer callbacks identify a toast by sequence number, because rows shift as toasts come and go.
 * Changes to the set of rows end by raising a revision that observers can follow.
 */
#include "core/widgets/app_toast.h"

#include "core/theme/app_icons.h"
#include "core/theme/app_motion.h"

#include <QJSEngine>

namespace tillora {

AppToast::AppToast() = default;

AppToast &AppToast::instance()
{
    // Lives for the whole process, like the stack that shows it.
    static AppToast *toast = new AppToast;
    return *toast;
}

AppToast *AppToast::create(QQmlEngine *, QJSEngine *)
{
    // A QML engine normally takes ownership of a singleton it gets from create and would delete it
    // on shutdown; this object is shared with C++ and must outlive the engine.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

// The numbers are plain RGB; QColor ignores the alpha byte here and makes them opaque. Info leaves
// the switch and uses the last return, which also covers a value outside the enum.
AppToast::Style AppToast::styleFor(Kind kind)
{
    switch (kind) {
    case Kind::Success:
        return {QColor(0xECFDF5), QColor(0xD1FAE5), QColor(0x008A2E), icons::kCircleCheck};
    case Kind::Error:
        return {QColor(0xFFF0F0), QColor(0xFFE0E1), QColor(0xE60000), icons::kCircleAlert};
    case Kind::Info:
        break;
    }
    return {QColor(0xF0F8FF), QColor(0xD3E8FF), QColor(0x0973DC), icons::kInfo};
}

qreal AppToast::cardWidthFor(qreal windowWidth)
{
    // In a narrow window the card follows the width less 32, and the lower bound keeps a window
    // under 32 from producing a negative width.
    return windowWidth >= kNarrowWindowBelow ? qreal(kCardWidth) : qMax<qreal>(0, windowWidth - 32);
}

void AppToast::success(const QString &message, const QString &description, const QString &id)
{
    show(message, description, id, Kind::Success);
}

void AppToast::error(const QString &message, const QString &id)
{
    show(message, {}, id, Kind::Error);
}

void AppToast::info(const QString &message)
{
    show(message, {}, {}, Kind::Info);
}

void AppToast::show(const QString &message, const QString &description, const QString &id, Kind kind)
{
    if (!hasStack())
        return; // nothing could show it

    // A toast with the same id is replaced at once, without its exit, even if it is already
    // closing. Toasts with an empty id do not replace one another.
    if (!id.isEmpty()) {
        // Runs from the end because removing a row moves the later ones down; the rows still to be
        // checked keep their numbers.
        for (int row = count() - 1; row >= 0; --row)
            if (m_toasts[size_t(row)]->id == id)
                removeRow(row);
    }

    auto toast = std::make_unique<Toast>();
    toast->sequence = m_nextSequence++;
    toast->id = id;
    toast->message = message;
    toast->description = description;
    toast->kind = kind;
    toast->timer = timers().create(TimerFactory::Mode::SingleShot);
    // The callback captures the number, not the row or a pointer: by the time it fires the toast
    // may have moved or be gone.
    const int sequence = toast->sequence;
    toast->timer->start(kDisplayTime, [this, sequence] { close(sequence); });

    // Qt requires the begin call before the list changes and the end call after it, or attached
    // views lose track of the rows.
    beginInsertRows({}, 0, 0);
    m_toasts.insert(m_toasts.begin(), std::move(toast));
    endInsertRows();

    // The oldest toasts are at the end, so they are the ones pushed out, also without an exit.
    while (count() > kMaxToasts)
        removeRow(count() - 1);
    raiseRevision();
}

void AppToast::close(int sequence)
{
    // The timer and a user's click can both ask to close the same toast; the second request, or
    // one for a toast already gone, does nothing.
    const int row = rowOf(sequence);
    if (row < 0 || m_toasts[size_t(row)]->closing)
        return;
    Toast &toast = *m_toasts[size_t(row)];
    toast.closing = true;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {ClosingRole});

    const std::chrono::milliseconds exit = AppMotion::duration(kMotionTime);
    // With no exit animation to wait for, the row goes immediately instead of through another
    // timer round.
    if (exit.count() == 0) {
        removeSequence(sequence);
        return;
    }
    // The life timer has fired or is no longer wanted: the same timer now waits for the exit to end.
    toast.timer->start(exit, [this, sequence] { removeSequence(sequence); });
}

void AppToast::removeSequence(int sequence)
{
    const int row = rowOf(sequence);
    if (row < 0)
        return; // replaced or pushed out meanwhile
    removeRow(row);
    raiseRevision();
}

// Does not raise the revision; callers do so once after their last removal, so a show that drops
// several rows signals a single time.
void AppToast::removeRow(int row)
{
    beginRemoveRows({}, row, row);
    // Taken out first: destroying the timer from inside its own callback must not touch the list being changed.
    std::unique_ptr<Toast> gone = std::move(m_toasts[size_t(row)]);
    m_toasts.erase(m_toasts.begin() + row);
    endRemoveRows();
    if (gone->timer)
        gone->timer->stop();
    // Another toast's callback may still be on the stack above us; the timer object itself must outlive it.
    // It waits in the model (not in the queued call, which is dropped unrun when the app goes away).
    if (gone->timer) {
        m_retiredTimers.push_back(std::move(gone->timer));
        // Only the first retired timer queues the cleanup. Later ones join the list and are freed
        // by the same call, which empties it so that the next one queues again.
        if (m_retiredTimers.size() == 1)
            QMetaObject::invokeMethod(this, [this] { m_retiredTimers.clear(); }, Qt::QueuedConnection);
    }
}

int AppToast::rowOf(int sequence) const
{
    for (size_t row = 0; row < m_toasts.size(); ++row)
        if (m_toasts[row]->sequence == sequence)
            return int(row);
    return -1;
}

void AppToast::raiseRevision()
{
    ++m_revision;
    emit revisionChanged();
}

void AppToast::attachStack(QObject *stack)
{
    m_stack = stack;
}

int AppToast::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invisible root has rows, and a toast has no children.
    return parent.isValid() ? 0 : count();
}

QVariant AppToast::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Toast &toast = *m_toasts[size_t(index.row())];
    switch (role) {
    case SequenceRole:
        return toast.sequence;
    case ToastIdRole:
        return toast.id;
    case Qt::DisplayRole:
    case MessageRole:
        return toast.message;
    case DescriptionRole:
        return toast.description;
    case KindRole:
        return int(toast.kind);
    case ClosingRole:
        return toast.closing;
    case FillRole:
        return styleFor(toast.kind).fill;
    case BorderRole:
        return styleFor(toast.kind).border;
    case InkRole:
        return styleFor(toast.kind).ink;
    case IconRole:
        // Sent as a plain number, like the kind, so QML gets a code point it can turn into a
        // glyph.
        return int(styleFor(toast.kind).icon);
    default:
        return {};
    }
}

// These names are what the QML delegates read, so renaming one here breaks them.
QHash<int, QByteArray> AppToast::roleNames() const
{
    return {
        {SequenceRole, "sequence"}, {ToastIdRole, "toastId"},     {MessageRole, "message"},
        {DescriptionRole, "description"}, {KindRole, "kind"},     {ClosingRole, "closing"},
        {FillRole, "fill"},         {BorderRole, "border"},       {InkRole, "ink"},
        {IconRole, "icon"},
    };
}

void AppToast::setTimers(TimerFactory *timers)
{
    // Affects toasts shown from now on; those already up keep the timer they were given. Null goes
    // back to the system timers.
    m_timers = timers;
}

TimerFactory &AppToast::timers() const
{
    return m_timers ? *m_timers : TimerFactory::system();
}

void AppToast::resetForTests()
{
    // A full reset replaces row-by-row removal, so no exits play. The sequence counter and the
    // timer factory are left as they are.
    beginResetModel();
    m_toasts.clear();
    endResetModel();
    m_stack.clear();
    raiseRevision();
}

} // namespace tillora
