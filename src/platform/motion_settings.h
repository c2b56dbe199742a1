#pragma once

#include <QObject>

class QFileSystemWatcher;
class QProcess;

namespace tillora {

// Whether the desktop asks apps to leave out animations. The runner hands in the desktop's
// reading; tests set it by hand.
class MotionSettings : public QObject {
    Q_OBJECT
public:
    explicit MotionSettings(QObject *parent = nullptr) : QObject(parent) {}

    bool reducedMotion() const { return m_reduced; }
    void setReducedMotion(bool reduced);

signals:
    void reducedMotionChanged(bool reduced);

private:
    bool m_reduced = false;
};

// Reads the desktop's own animation setting: GNOME's "enable-animations" (and its changes,
// through `gsettings monitor`) or KDE's animation speed of 0 in kdeglobals (watched). Off when
// none can be read.
class DesktopMotionSettings final : public MotionSettings {
    Q_OBJECT
public:
    explicit DesktopMotionSettings(QObject *parent = nullptr);
    ~DesktopMotionSettings() override;

private:
    void readKde();
    void startGnome();

    QString m_kdeGlobals;
    QFileSystemWatcher *m_watcher = nullptr;
    QProcess *m_gnomeMonitor = nullptr;
    bool m_gnomeReduced = false;
    bool m_kdeReduced = false;
};

} // namespace tillora
