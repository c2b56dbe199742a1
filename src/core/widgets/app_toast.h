#pragma once

#include "platform/timers.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace tillora {

// The one way the app tells the user, briefly and without blocking, that something succeeded or failed. All toasts
// of the process share one list, newest first, shown by the one toast stack of the root view (ToastStack.qml), which
// lies in the window's overlay above every popup.
//
// The list is a model whose rows are only ever inserted and removed (never reset), so each card on screen keeps its
// entrance animation while newer cards arrive. Each toast keeps its own life timer here: 4 s after it was shown it
// starts closing (its `closing` role turns true and the card plays its exit), and it leaves the list once the exit
// has run. The close button starts the same close step early; a second press during the exit does nothing.
//
// QML reaches it as the singleton "AppToast" (AppToast.success(...), AppToast.error(...), AppToast.info(...));
// C++ uses AppToast::instance().
class AppToast : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(int count READ count NOTIFY revisionChanged)

public:
    enum class Kind { Success, Error, Info };
    Q_ENUM(Kind)

    enum Role {
        SequenceRole = Qt::UserRole + 1,
        ToastIdRole,
        MessageRole,
        DescriptionRole,
        KindRole,
        ClosingRole,
        FillRole,
        BorderRole,
        InkRole,
        IconRole,
    };

    struct Style {
        QColor fill;
        QColor border;
        QColor ink;
        char32_t icon;
    };

    static constexpr int kMaxToasts = 4;
    static constexpr std::chrono::milliseconds kDisplayTime{4000};
    static constexpr std::chrono::milliseconds kMotionTime{250};
    static constexpr int kCardWidth = 356;
    static constexpr int kNarrowWindowBelow = 420;

    static AppToast &instance();
    static AppToast *create(QQmlEngine *, QJSEngine *);

    static Style styleFor(Kind kind);
    // 356 from a window 420 wide on, else the window less 32.
    Q_INVOKABLE static qreal cardWidthFor(qreal windowWidth);

    // The three kinds of toast. An id replaces, at once, every listed toast with the same id.
    Q_INVOKABLE void success(const QString &message, const QString &description = {}, const QString &id = {});
    Q_INVOKABLE void error(const QString &message, const QString &id = {});
    Q_INVOKABLE void info(const QString &message);

    // Starts the close step of a toast (its card's close button, or its life timer). Nothing when it is already
    // closing or gone.
    Q_INVOKABLE void close(int sequence);

    // The stack view that shows the toasts registers itself here; while none is attached toasts are dropped.
    Q_INVOKABLE void attachStack(QObject *stack);
    bool hasStack() const { return !m_stack.isNull(); }

    int revision() const { return m_revision; }
    int count() const { return int(m_toasts.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Tests: where the life and exit timers come from (null: the event loop's).
    void setTimers(TimerFactory *timers);
    // Tests: forgets every toast and the attached stack; the sequence keeps counting.
    void resetForTests();

signals:
    void revisionChanged();

private:
    struct Toast {
        int sequence = 0;
        QString id;
        QString message;
        QString description;
        Kind kind = Kind::Info;
        bool closing = false;
        std::unique_ptr<AppTimer> timer;
    };

    AppToast();
    void show(const QString &message, const QString &description, const QString &id, Kind kind);
    void removeRow(int row);
    void removeSequence(int sequence);
    int rowOf(int sequence) const;
    void raiseRevision();
    TimerFactory &timers() const;

    std::vector<std::unique_ptr<Toast>> m_toasts; // newest first
    std::vector<std::unique_ptr<AppTimer>> m_retiredTimers; // of removed toasts, freed at the next turn of the loop
    int m_revision = 0;
    int m_nextSequence = 0;
    QPointer<QObject> m_stack;
    TimerFactory *m_timers = nullptr;
};

} // namespace tillora
