/*
 * Keeps the one switch for animations, read live from the attached MotionSettings; with none
 * attached, or once it is destroyed, animations run.
 */
#include "app_motion.h"

#include "platform/motion_settings.h"

#include <QJSEngine>

namespace tillora {

AppMotion::AppMotion(QObject *parent) : QObject(parent) {}

AppMotion &AppMotion::instance()
{
    static AppMotion motion;
    return motion;
}

AppMotion *AppMotion::create(QQmlEngine *, QJSEngine *)
{
    // The instance is a function-local static, so the QML engine must not take ownership and
    // delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void AppMotion::attach(MotionSettings *settings)
{
    const bool before = off();
    disconnect(m_connection);
    m_settings = settings;
    if (settings)
        m_connection = connect(settings, &MotionSettings::reducedMotionChanged, this, &AppMotion::offChanged);
    if (off() != before)
        emit offChanged();
}

bool AppMotion::off() const { return m_settings && m_settings->reducedMotion(); }

} // namespace tillora
