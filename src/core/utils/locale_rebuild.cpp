/*
 * Compares each announced locale with the last one seen and defers the retranslation through a
 * zero-interval timer.
 */
#include "locale_rebuild.h"

#include "core/services/translations.h"

#include <QQmlEngine>

namespace tillora {

LocaleRebuildScope::LocaleRebuildScope(Translations &translations, QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_translations(translations), m_engine(engine), m_previous(translations.locale())
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &LocaleRebuildScope::rebuild);
    connect(&translations, &Translations::localeChanged, this, &LocaleRebuildScope::localeSeen);
}

void LocaleRebuildScope::localeSeen()
{
    const QString current = m_translations.locale();
    if (!m_previous.isEmpty() && current != m_previous && !m_pending.isActive())
        m_pending.start();
    // Recorded even when nothing was started, so the first language becomes the baseline.
    // Switching away and back in one go still retranslates, as the timer is already running.
    m_previous = current;
}

void LocaleRebuildScope::rebuild()
{
    // The QPointer is null if the engine was destroyed while the timer waited.
    if (m_engine)
        m_engine->retranslate();
    emit retranslated();
}

} // namespace tillora
