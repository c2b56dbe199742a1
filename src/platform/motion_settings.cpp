/*
 * Combines a KDE and a GNOME reading into one reduced-motion flag and announces its changes. The
 * constructor reads and watches kdeglobals if it exists, then asks gsettings once and starts a
 * monitor process for later changes. Each source keeps its own flag, and every update passes the
 * OR of both to setReducedMotion, so one desktop's "animations on" does not cancel the other's
 * "off".
 */
#include "motion_settings.h"

#include "child_process.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace tillora {

void MotionSettings::setReducedMotion(bool reduced)
{
    // Both sources report each reading, changed or not; this test keeps the signal to real
    // changes.
    if (m_reduced == reduced)
        return;
    m_reduced = reduced;
    emit reducedMotionChanged(reduced);
}

DesktopMotionSettings::DesktopMotionSettings(QObject *parent) : MotionSettings(parent)
{
    m_kdeGlobals = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                       .filePath(QStringLiteral("kdeglobals"));
    if (QFile::exists(m_kdeGlobals)) {
        m_watcher = new QFileSystemWatcher({m_kdeGlobals}, this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
            readKde();
            // Editors replace the file: watch the new one.
            if (!m_watcher->files().contains(m_kdeGlobals) && QFile::exists(m_kdeGlobals))
                m_watcher->addPath(m_kdeGlobals);
        });
        readKde();
    }
    startGnome();
}

DesktopMotionSettings::~DesktopMotionSettings()
{
    if (m_gnomeMonitor) {
        // Disconnected first, since waitForFinished can still deliver output, and its handler
        // would then run on an object being destroyed. The process is a child, so the QObject base
        // deletes it only after this class's members are gone.
        m_gnomeMonitor->disconnect(this);
        m_gnomeMonitor->kill();
        m_gnomeMonitor->waitForFinished(1000);
    }
}

void DesktopMotionSettings::readKde()
{
    const QSettings kde(m_kdeGlobals, QSettings::IniFormat);
    const QVariant factor = kde.value(QStringLiteral("KDE/AnimationDurationFactor"));
    // An invalid QVariant also converts to 0.0, so without isValid() a missing key would count as
    // reduced. A factor of 0 is reduced, 0.5 is not.
    m_kdeReduced = factor.isValid() && factor.toDouble() == 0.0;
    setReducedMotion(m_kdeReduced || m_gnomeReduced);
}

void DesktopMotionSettings::startGnome()
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return;
    const QStringList key = {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")};
    QProcess get;
    get.start(gsettings, QStringList{QStringLiteral("get")} + key);
    // This blocks the constructor for up to two seconds. A timeout, a failed start or a non-zero
    // exit code leaves the GNOME flag false and starts no monitor.
    if (!get.waitForFinished(2000) || get.exitCode() != 0)
        return;
    // The output ends in a newline, which must go before the exact comparison.
    m_gnomeReduced = get.readAllStandardOutput().trimmed() == "false";
    setReducedMotion(m_kdeReduced || m_gnomeReduced);

    m_gnomeMonitor = new QProcess(this);
    connect(m_gnomeMonitor, &QProcess::readyReadStandardOutput, this, [this] {
        // One signal may bring several lines or part of one: complete lines are taken here, and a
        // partial one stays buffered for the next signal.
        while (m_gnomeMonitor->canReadLine()) {
            const QByteArray line = m_gnomeMonitor->readLine().trimmed();
            // "enable-animations: false"
            if (line.startsWith("enable-animations:")) {
                m_gnomeReduced = line.endsWith("false");
                setReducedMotion(m_kdeReduced || m_gnomeReduced);
            }
        }
    });
    // The monitor runs as long as the app: it must not outlive it when the app is stopped
    // without running its destructors (SIGTERM from a session manager).
    endWithThisProcess(*m_gnomeMonitor);
    // Started last, once the output handler and endWithThisProcess are in place.
    m_gnomeMonitor->start(gsettings, QStringList{QStringLiteral("monitor")} + key);
}

} // namespace tillora
