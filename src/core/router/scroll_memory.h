#pragma once

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// Remembers how far the page of each location was scrolled, and scrolls a page back there
// when the user comes back to it.
//
// The page's primary scrollable is the first vertically scrolling Flickable in a depth-first
// walk of the content (its own descendants are not looked at). Every change of its position
// is saved under the location. Created with `restore` set, it scrolls to the saved offset,
// trying again each frame for up to 3 seconds while the content is still too short (a list
// whose rows are still loading); a drag by the user cancels that.
//
// Offsets live for the whole process, for at most 40 locations: the one saved least
// recently goes first. Reads do not count as use.
class ScrollMemory : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(bool restore READ restore WRITE setRestore NOTIFY restoreChanged)
    // A restore is still waiting for the content.
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)

public:
    static constexpr int kMaxEntries = 40;
    static constexpr qint64 kRestoreWindowMs = 3000;
    static constexpr int kAttemptIntervalMs = 16;

    explicit ScrollMemory(QQuickItem *parent = nullptr);
    ~ScrollMemory() override;

    QString location() const { return m_location; }
    void setLocation(const QString &location);
    bool restore() const { return m_restore; }
    void setRestore(bool restore);
    bool restoring() const { return m_pending.has_value(); }

    // The process-wide offsets, by normalised location.
    static void saveOffset(const QString &location, qreal offset);
    static std::optional<qreal> savedOffset(const QString &location);
    // Least recently saved first.
    static QStringList savedLocations();
    static void forgetAll();

signals:
    void locationChanged();
    void restoreChanged();
    void restoringChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private slots:
    void onScrolled();
    void onDraggingChanged();

private:
    QQuickItem *primaryScrollable();
    void attach(QQuickItem *scrollable);
    void attempt();
    void dropPending();

    QString m_location;
    bool m_restore = false;
    QPointer<QQuickItem> m_scrollable;
    QPointer<QQuickItem> m_listened;
    std::optional<qreal> m_pending;
    QDateTime m_deadline;
    QTimer m_retry;
};

} // namespace tillora
