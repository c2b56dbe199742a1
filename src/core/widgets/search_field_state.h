#pragma once

#include "core/utils/debouncer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tillora {

class TimerFactory;

// When a search box tells its owner about the text: a pause in typing of `debounce` ms after
// the last edit, or at once on submit and on clear (both drop a pending report). Destroying it
// drops a pending report. The text is reported as typed, untrimmed. The delay is read once, at
// the first edit.
class SearchFieldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int debounce READ debounce WRITE setDebounce NOTIFY debounceChanged)

public:
    static constexpr int kDefaultDebounceMs = 300;

    explicit SearchFieldState(QObject *parent = nullptr);
    // Tests drive time through their own timers.
    SearchFieldState(TimerFactory &timers, QObject *parent = nullptr);
    ~SearchFieldState() override;

    int debounce() const { return m_debounce; }
    void setDebounce(int milliseconds);
    bool isPending() const { return m_debouncer && m_debouncer->isPending(); }

    Q_INVOKABLE void edited(const QString &text);
    Q_INVOKABLE void submitted(const QString &text);
    Q_INVOKABLE void cleared();
    // The owner put its own text into the box: a pending report is dropped, nothing is reported.
    Q_INVOKABLE void shown();

signals:
    void debounceChanged();
    // The text the owner should search for.
    void report(const QString &text);

private:
    Debouncer &debouncer();

    TimerFactory &m_timers;
    int m_debounce = kDefaultDebounceMs;
    std::unique_ptr<Debouncer> m_debouncer;
};

} // namespace tillora
