#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/refresh.h"
#include "platform/error_reporter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tillora {

// What every page of one record (a sale, a purchase, a customer) does the same way: the record's
// id from the route, the view it is shown in, the loading flag and the load's error, and the rule
// that only the newest load stores its answer, so a refresh that was slow to answer cannot bring
// back the record as it was before a write. Once the page is gone (markGone() or the holder's
// destruction) late answers are dropped: nothing is stored, toasted or navigated.
//
// The holder keeps what is its own: the endpoint, the record type and what it shows of it, the
// texts, and what a write does once it went through.
class RecordDetailFlow {
public:
    // Which late answers are dropped: only those that come once the page is gone, or also those
    // that come while its view is hidden.
    enum class DropAnswers { onceGone, whileHidden };
    // How a confirmed write ended.
    enum class Written { dropped, failed, done };

    // notify: the holder's change signal; it is only called while the page is not gone.
    explicit RecordDetailFlow(std::function<void()> notify, DropAnswers drop = DropAnswers::onceGone);
    ~RecordDetailFlow();
    RecordDetailFlow(const RecordDetailFlow &) = delete;
    RecordDetailFlow &operator=(const RecordDetailFlow &) = delete;

    const QString &id() const { return m_id; }
    // Answers true for the first id set, which starts the page's first load; a later different
    // id only notifies.
    bool setId(const QString &id);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    // Where a dialog of the page opens: its view, else the holder itself.
    QObject *dialogContext(QObject *holder) const { return m_view ? m_view.data() : holder; }
    // Not gone, and the view (when there is one) visible. Without a view (driven from C++, in
    // tests) the page counts as shown while it exists.
    bool shown() const;
    bool gone() const { return m_life->gone; }
    void markGone() { m_life->gone = true; }

    bool loading() const { return m_loading; }
    const ShownText &error() const { return m_error; }
    // The error's text for QML; none without an error.
    QVariant qmlError() const;
    void notify() const;

    struct LoadOptions {
        // The page stays as it is until the answer (no loader).
        bool quiet = false;
        // A full load also takes the error away at once.
        bool clearErrorFirst = false;
    };

    // Loads the record under a new generation: call() starts the request, store(answer) keeps
    // the newest answer, drop() runs instead on the newest failure (the holder forgets the
    // record or keeps it behind the error). The failure is reported under `where` whatever its
    // age, shown as the error and ends loading. Answers true once the newest answer was stored.
    template <typename T>
    QCoro::Task<bool> load(LoadOptions options, std::function<QCoro::Task<T>()> call, std::function<void(T)> store,
                           std::function<void()> drop, QString where);

    // Awaits a write the user confirmed (a delete, an undo, a void). A failure is reported under
    // `where`, and toasted while the page is still shown (the server's message, else
    // errorFallback). `dropped`: the page is gone or hidden by the time the answer came.
    QCoro::Task<Written> write(std::function<QCoro::Task<void>()> call, QString where, QString errorFallback);

    // The question before such a write (a delete, an undo, a void): destructive, and `write` runs
    // once confirmed while the page is not gone, the dialog busy until it ended.
    ConfirmationDialogState::Options destructiveQuestion(QString title, QString message, QString confirmText,
                                                         std::function<QCoro::Task<void>()> write) const;

private:
    struct Life {
        bool gone = false;
    };

    // Its own, while the holder's page exists; a coroutine's copy outlives both.
    std::shared_ptr<Life> m_life = std::make_shared<Life>();
    std::function<void()> m_notify;
    DropAnswers m_drop;
    QString m_id;
    QPointer<QObject> m_view;
    bool m_loading = true;
    ShownText m_error;
    int m_generation = 0;

    bool current(int generation) const;
    void beginLoad(const LoadOptions &options);
    void endLoad();
    void failLoad(std::exception_ptr failure);
};

// The QML face of a record's page over its RecordDetailFlow: the view, the loader, the load's
// error and one change signal for all of it; viewGone() drops every later answer. The record, its
// id property and what the page does with it are the subclass's own.
class RecordDetailState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)

public:
    ~RecordDetailState() override;

    QObject *view() const { return m_flow.view(); }
    void setView(QObject *view) { m_flow.setView(view); }
    bool loading() const { return m_flow.loading(); }
    std::optional<QString> error() const { return m_flow.error().optionalText(); }

    Q_INVOKABLE void viewGone() { m_flow.markGone(); }

signals:
    void changed();

protected:
    explicit RecordDetailState(QObject *parent, RecordDetailFlow::DropAnswers drop = RecordDetailFlow::DropAnswers::onceGone);

    // Only while the page is not gone.
    void notify() { m_flow.notify(); }
    QVariant qmlError() const { return m_flow.qmlError(); }

    RecordDetailFlow m_flow;
};

// One payment against a due, as the payment forms send it: all the attempts of one payment carry
// one `offlineSyncId`, and a new one is taken only once the server recorded it, so a retry after
// a failure or a lost answer is recorded once.
class RecordedPayment {
public:
    using IdGenerator = std::function<QString()>;
    enum class Outcome { dropped, failed, recorded };

    // newId: none for random UUID v4s. notify: the holder's change signal.
    RecordedPayment(IdGenerator newId, std::function<void()> notify);
    ~RecordedPayment();
    RecordedPayment(const RecordedPayment &) = delete;
    RecordedPayment &operator=(const RecordedPayment &) = delete;

    QString offlineSyncId() const { return m_offlineSyncId; }
    bool busy() const { return m_busy; }
    // The holder turns it off itself where the form stays after a recorded payment.
    void setBusy(bool busy);

    // Sends one attempt: send(offlineSyncId) posts it, busy while it runs. A failure is reported
    // under `where`; while stillHere() it turns busy off and toasts (the server's message, else
    // errorFallback), the id staying for the next attempt. Once recorded the id is renewed, even
    // when the page is gone; busy stays on for the holder to finish. `dropped`: the holder is
    // gone, or failed or recorded while not stillHere().
    QCoro::Task<Outcome> submit(std::function<QCoro::Task<void>(QString offlineSyncId)> send,
                                std::function<bool()> stillHere, QString where, QString errorFallback);

private:
    struct Life {
        bool gone = false;
    };

    std::shared_ptr<Life> m_life = std::make_shared<Life>();
    IdGenerator m_newId;
    std::function<void()> m_notify;
    QString m_offlineSyncId;
    bool m_busy = false;
};

template <typename T>
QCoro::Task<bool> RecordDetailFlow::load(LoadOptions options, std::function<QCoro::Task<T>()> call,
                                         std::function<void(T)> store, std::function<void()> drop, QString where)
{
    if (m_life->gone)
        co_return false;
    const std::shared_ptr<Life> life = m_life;
    const int generation = ++m_generation;
    beginLoad(options);
    std::exception_ptr failure;
    std::optional<T> answer;
    try {
        QCoro::Task<T> request = call();
        answer = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
        ErrorReporter::report(failure, where);
    }
    // `life` first: once it says gone, this flow may be freed already.
    if (life->gone || !current(generation))
        co_return false;
    if (failure) {
        drop();
        failLoad(failure);
        co_return false;
    }
    store(std::move(*answer));
    m_error.clear();
    endLoad();
    co_return true;
}

} // namespace tillora
