#pragma once

#include "domain/clock.h"
#include "platform/audio_player.h"
#include "platform/clipboard.h"
#include "platform/url_launcher.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickView;
class QQuickWindow;

namespace tillora::testing {

// A clock that stands still until the test moves it; installs itself as Clock::shared()
// for its lifetime.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC));
    ~ManualClock() override;

    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advance(qint64 milliseconds) { m_now = m_now.addMSecs(milliseconds); }

private:
    QDateTime m_now;
};

// Records what the app asked to open; answers `answer`.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl &) const override { return answer; }
    QCoro::Task<bool> launch(const QUrl &url, Mode mode) override;

    bool answer = true;
    QList<QUrl> launched;
    QList<Mode> modes;
};

// Records what the app put on the clipboard; installs itself as Clipboard::shared() for its
// lifetime.
class RecordingClipboard final : public Clipboard {
public:
    RecordingClipboard() { Clipboard::setShared(this); }
    ~RecordingClipboard() override { Clipboard::setShared(nullptr); }
    RecordingClipboard(const RecordingClipboard &) = delete;
    RecordingClipboard &operator=(const RecordingClipboard &) = delete;

    void setText(const QString &text) override { texts.append(text); }
    QStringList texts;
};

class RecordingAudioPlayer final : public AudioPlayer {
public:
    void play(const QString &assetPath, double volume) override
    {
        played.append(assetPath);
        volumes.append(volume);
    }
    QStringList played;
    QList<double> volumes;
};

// Collects everything handed to ErrorReporter::report while it lives.
class ReportedErrors {
public:
    ReportedErrors();
    ~ReportedErrors();
    ReportedErrors(const ReportedErrors &) = delete;
    ReportedErrors &operator=(const ReportedErrors &) = delete;

    int count() const { return static_cast<int>(errors.size()); }
    bool anyContext(const QString &text) const;

    QStringList errors;
    QStringList contexts;
};

// A temporary app data folder, removed at the end of the test.
class TempDataDir {
public:
    TempDataDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// The folder the build writes the QML module to (build/qml).
QString qmlImportDir();

// Loads a view of the Tillora module (e.g. "app/TilloraApp.qml") into an offscreen window.
// Answers null, with the errors in *errors, when it does not load.
std::unique_ptr<QQuickView> loadModuleView(const QString &relativePath, QStringList *errors = nullptr,
                                           const QVariantMap &initialProperties = {});

// The first item below root whose objectName is name.
QQuickItem *findItem(QQuickItem *root, const QString &name);
// The item of the window named name, popups included: they are drawn in the window's overlay,
// which only the visual tree reaches (findChild does not).
QQuickItem *findInWindow(QQuickWindow &window, const QString &name);

} // namespace tillora::testing
