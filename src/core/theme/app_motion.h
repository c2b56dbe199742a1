#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QJSEngine;
class QQmlEngine;

namespace tillora {

class MotionSettings;

// Every animation and dialog takes its timing from here, so that reduced motion on the
// desktop makes the whole app still. Views use the QML singleton AppMotion (AppMotion.qml:
// AppMotion.duration(300), AppMotion.dialogAnimated), whose bindings follow live changes;
// it reads this object as AppMotionState.
class AppMotion : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppMotionState)
    QML_SINGLETON
    Q_PROPERTY(bool off READ off NOTIFY offChanged)
    Q_PROPERTY(bool dialogAnimated READ dialogAnimated NOTIFY offChanged)

public:
    static AppMotion &instance();
    static AppMotion *create(QQmlEngine *, QJSEngine *);

    // Follows the platform's setting (not owned); null: animations on.
    void attach(MotionSettings *settings);

    bool off() const;
    bool dialogAnimated() const { return !off(); }
    static bool isOff() { return instance().off(); }
    static std::chrono::milliseconds duration(std::chrono::milliseconds d)
    {
        return isOff() ? std::chrono::milliseconds(0) : d;
    }

signals:
    void offChanged();

private:
    explicit AppMotion(QObject *parent = nullptr);

    QPointer<MotionSettings> m_settings;
    QMetaObject::Connection m_connection;
};

} // namespace tillora
