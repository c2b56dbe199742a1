#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace tillora {

// The stored file is there but is not a JSON object (a corrupt preference file).
class PreferencesFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stored file could not be opened, read or written.
class PreferencesIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device-local key-value store: one JSON object in a file of the app data folder, read
// once and then held in memory, so reads never touch the disk. Every change is written at
// once, atomically. Keys are the design's snake_case names ("active_store_id").
//
// A typed getter answers nothing when the key is missing or holds another type; the caller
// then uses its default.
class Preferences : public QObject {
    Q_OBJECT
public:
    // In memory only: nothing is ever written (tests, and the stand-in before start-up).
    explicit Preferences(QObject *parent = nullptr);
    // Backed by the file at filePath; nothing is read until load().
    explicit Preferences(QString filePath, QObject *parent = nullptr);
    ~Preferences() override;

    // Reads the file once. A missing file is an empty store. Throws PreferencesFormatError
    // when the file is not a JSON object, PreferencesIoError when it cannot be read; the file
    // is left as it is in both cases.
    void load();
    bool isLoaded() const { return m_loaded; }
    const QString &filePath() const { return m_filePath; }

    // Moves a corrupt file aside as "<file>.corrupt" (replacing an older one) and starts empty.
    // Answers the path it was moved to, or an empty text when nothing could be moved (then the
    // store stays empty in memory and the first write replaces the file).
    QString setAsideCorruptFile();

    bool contains(const QString &key) const;
    QStringList keys() const;
    QJsonValue value(const QString &key) const;

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;

    // Each setter answers whether the change reached the disk (always true in memory). A
    // failed write keeps the new value in memory and is reported; the next write retries.
    bool setString(const QString &key, const QString &value);
    bool setBool(const QString &key, bool value);
    bool setInt(const QString &key, qint64 value);
    bool setDouble(const QString &key, double value);
    bool setStringList(const QString &key, const QStringList &value);
    bool setValue(const QString &key, const QJsonValue &value);
    bool remove(const QString &key);
    bool clear();

    // For a value rewritten at every keystroke or scan (the counter's draft): in memory at once,
    // on disk once the changes pause for a quarter of a second, written on a thread of its own
    // so the caller never waits for the file. A burst writes once; no later write of either
    // kind can bring back an older value; a failed write is reported, and the next write
    // retries.
    void setValueInBackground(const QString &key, const QJsonValue &value);
    void removeInBackground(const QString &key);
    // Waits until every change is on disk; answers whether the last write succeeded. Also done
    // at destruction, so quitting loses nothing.
    bool flush();

    // The process-wide store; before start-up installs one, an in-memory store.
    static Preferences &shared();
    // Installs the process-wide store (not owned); nullptr restores the in-memory stand-in.
    static void setShared(Preferences *preferences);

signals:
    // A key changed or was removed; clear() sends one signal with an empty key.
    void changed(const QString &key);

private:
    struct Writer;
    bool ensureLoaded() const;
    bool persist();
    void persistInBackground();
    // Held while the values change (the writer thread copies them under it); empty in memory.
    std::unique_lock<std::mutex> lockValues();

    QString m_filePath;
    QJsonObject m_values;
    bool m_loaded = false;
    bool m_blocked = false; // the file exists but could not be read: never overwrite it
    std::unique_ptr<Writer> m_writer;
};

} // namespace tillora
