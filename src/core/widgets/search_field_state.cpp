#include "search_field_state.h"

#include "platform/timers.h"


namespace tillora {

SearchFieldState::SearchFieldState(QObject *parent)
    : SearchFieldState(TimerFactory::system(), parent)
{
}

SearchFieldState::SearchFieldState(TimerFactory &timers, QObject *parent)
    : QObject(parent), m_timers(timers)
{
}

SearchFieldState::~SearchFieldState()
{
    if (m_debouncer)
        m_debouncer->cancel();
}

void SearchFieldState::setDebounce(int milliseconds)
{
    // A field already in use keeps the delay it started with.
    if (m_debouncer || milliseconds == m_debounce)
        return;
    m_debounce = qMax(0, milliseconds);
    emit debounceChanged();
}

Debouncer &SearchFieldState::debouncer()
{
    if (!m_debouncer)
        m_debouncer = std::make_unique<Debouncer>(std::chrono::milliseconds(m_debounce), m_timers);
    return *m_debouncer;
}

void SearchFieldState::edited(const QString &text)
{
    debouncer().run([this, text] { emit report(text); });
}

void SearchFieldState::submitted(const QString &text)
{
    debouncer().cancel();
    emit report(text);
}

void SearchFieldState::shown()
{
    // The owner's own text: nothing to report, and an older keystroke must not come back.
    if (m_debouncer)
        m_debouncer->cancel();
}

void SearchFieldState::cleared()
{
    debouncer().cancel();
    emit report(QString());
}

} // namespace tillora
