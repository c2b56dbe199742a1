#include "preferences.h"

#include "platform/error_reporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace tillora {

namespace {

Preferences *sharedPreferences = nullptr;

Preferences &standIn()
{
    static Preferences memory;
    return memory;
}

} // namespace

namespace {

// Writes the whole store to the file atomically; the error text, empty on success.
QString writeFile(const QString &filePath, const QJsonObject &values)
{
    const QFileInfo info(filePath);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(QJsonDocument(values).toJson(QJsonDocument::Compact));
    if (!file.commit())
        return file.errorString();
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

} // namespace

// Every write of the file, from the caller's thread or the writer's, carries the number of the
// change it holds; the file only ever moves forward, so a slow background write can never
// overwrite what a later write put there.
struct Preferences::Writer {
    static constexpr std::chrono::milliseconds kSettle{250};

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // The newest change not yet written. The writer copies the values only when it writes, so
    // a change never copies the whole store.
    std::optional<quint64> pending;
    std::mutex values; // held by the owner while it changes the values, by the writer to copy them
    bool writing = false;
    bool stopping = false;
    bool urgent = false; // someone waits in flush()
    bool lastOk = true;
    quint64 changes = 0; // numbered on the owner's thread
    quint64 written = 0; // the change the file holds
    std::mutex file;     // one write of the file at a time
    std::thread thread;

    // Writes values, the store as of change number `change`, unless a later one is there.
    bool write(const QString &path, quint64 change, const QJsonObject &values, QString &error)
    {
        const std::lock_guard lock(file);
        if (written >= change)
            return true;
        error = writeFile(path, values);
        if (!error.isEmpty())
            return false;
        written = change;
        return true;
    }
};

Preferences::Preferences(QObject *parent) : QObject(parent), m_loaded(true) {}

Preferences::Preferences(QString filePath, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_writer(std::make_unique<Writer>())
{
}

Preferences::~Preferences()
{
    if (!m_writer || !m_writer->thread.joinable())
        return;
    flush();
    {
        const std::lock_guard lock(m_writer->mutex);
        m_writer->stopping = true;
    }
    m_writer->wake.notify_all();
    m_writer->thread.join();
}

void Preferences::load()
{
    if (m_filePath.isEmpty()) {
        m_loaded = true;
        return;
    }
    QFile file(m_filePath);
    if (!file.exists()) {
        {
            const auto changing = lockValues();
            m_values = {};
        }
        m_loaded = true;
        m_blocked = false;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_blocked = true;
        throw PreferencesIoError(
            QStringLiteral("cannot open preferences %1: %2").arg(m_filePath, file.errorString()).toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_blocked = true;
        throw PreferencesIoError(
            QStringLiteral("cannot read preferences %1: %2").arg(m_filePath, file.errorString()).toStdString());
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        m_blocked = true;
        throw PreferencesFormatError(QStringLiteral("preferences %1 are not a JSON object (%2)")
                                         .arg(m_filePath, parseError.errorString())
                                         .toStdString());
    }
    {
        const auto changing = lockValues();
        m_values = doc.object();
    }
    m_loaded = true;
    m_blocked = false;
}

QString Preferences::setAsideCorruptFile()
{
    {
        const auto changing = lockValues();
        m_values = {};
    }
    m_loaded = true;
    m_blocked = false;
    if (m_filePath.isEmpty() || !QFile::exists(m_filePath))
        return {};
    const QString aside = m_filePath + QStringLiteral(".corrupt");
    QFile::remove(aside);
    if (!QFile::rename(m_filePath, aside))
        return {};
    return aside;
}

bool Preferences::ensureLoaded() const
{
    if (m_loaded)
        return true;
    if (m_blocked)
        return false;
    // Reached only when start-up did not load the store: read it now, but never let a
    // failure here reach a caller that only wanted a setting.
    auto *self = const_cast<Preferences *>(this);
    try {
        self->load();
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("Preferences.load"));
    }
    return m_loaded;
}

bool Preferences::contains(const QString &key) const { return ensureLoaded() && m_values.contains(key); }

QStringList Preferences::keys() const { return ensureLoaded() ? m_values.keys() : QStringList(); }

QJsonValue Preferences::value(const QString &key) const
{
    return ensureLoaded() ? m_values.value(key) : QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<bool> Preferences::getBool(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> Preferences::getInt(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Whole numbers only, and only where a double holds them exactly.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(d);
}

std::optional<double> Preferences::getDouble(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    const QJsonValue v = value(key);
    if (!v.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

bool Preferences::setString(const QString &key, const QString &value) { return setValue(key, value); }

bool Preferences::setBool(const QString &key, bool value) { return setValue(key, value); }

bool Preferences::setInt(const QString &key, qint64 value) { return setValue(key, QJsonValue(value)); }

bool Preferences::setDouble(const QString &key, double value) { return setValue(key, value); }

bool Preferences::setStringList(const QString &key, const QStringList &value)
{
    return setValue(key, QJsonArray::fromStringList(value));
}

bool Preferences::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        return remove(key);
    if (!ensureLoaded()) {
        // The file is there but unreadable: writing now would destroy what it holds.
        ErrorReporter::report(QStringLiteral("preferences not loaded; change to \"%1\" refused").arg(key),
                              QStringLiteral("Preferences.setValue"));
        return false;
    }
    if (m_values.value(key) == value && m_values.contains(key))
        return true;
    {
        const auto changing = lockValues();
        m_values.insert(key, value);
    }
    const bool written = persist();
    emit changed(key);
    return written;
}

bool Preferences::remove(const QString &key)
{
    if (!ensureLoaded())
        return false;
    if (!m_values.contains(key))
        return true;
    {
        const auto changing = lockValues();
        m_values.remove(key);
    }
    const bool written = persist();
    emit changed(key);
    return written;
}

bool Preferences::clear()
{
    if (!ensureLoaded())
        return false;
    {
        const auto changing = lockValues();
        m_values = {};
    }
    const bool written = persist();
    emit changed(QString());
    return written;
}

bool Preferences::persist()
{
    if (m_filePath.isEmpty())
        return true;
    quint64 change = 0;
    {
        const std::lock_guard lock(m_writer->mutex);
        change = ++m_writer->changes;
        m_writer->pending.reset(); // this write holds every change before it
    }
    QString error;
    if (!m_writer->write(m_filePath, change, m_values, error)) {
        ErrorReporter::report(QStringLiteral("cannot write preferences: %1").arg(error),
                              QStringLiteral("Preferences.persist"));
        return false;
    }
    return true;
}

std::unique_lock<std::mutex> Preferences::lockValues()
{
    return m_writer ? std::unique_lock<std::mutex>(m_writer->values) : std::unique_lock<std::mutex>();
}

void Preferences::persistInBackground()
{
    if (m_filePath.isEmpty())
        return;
    Writer &writer = *m_writer;
    {
        const std::lock_guard lock(writer.mutex);
        writer.pending = ++writer.changes;
    }
    if (!writer.thread.joinable()) {
        writer.thread = std::thread([this, &writer, path = m_filePath] {
#ifdef __linux__
            // A batch thread never takes the processor from the UI thread when it wakes up: on a
            // busy machine the write would otherwise run in the middle of the next scan.
            const sched_param normal{};
            pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
#endif
            std::unique_lock lock(writer.mutex);
            for (;;) {
                writer.wake.wait(lock, [&] { return writer.pending || writer.stopping; });
                if (!writer.pending)
                    return; // stopping, nothing left
                // A burst of changes (one per scan) is written once it pauses: the file is not
                // rewritten while the next scans are coming in. flush() and the end go at once.
                while (writer.pending && !writer.urgent && !writer.stopping) {
                    const quint64 seen = *writer.pending;
                    const bool moved = writer.wake.wait_for(lock, Writer::kSettle, [&] {
                        return !writer.pending || *writer.pending != seen || writer.urgent || writer.stopping;
                    });
                    if (!moved)
                        break; // quiet for a while: write now
                }
                if (!writer.pending)
                    continue; // a plain write took it along
                const quint64 change = *writer.pending;
                writer.pending.reset();
                writer.writing = true;
                QJsonObject values;
                {
                    // At least change number `change` (it was made before it was numbered).
                    const std::lock_guard copying(writer.values);
                    values = m_values;
                }
                lock.unlock();
                QString error;
                const bool ok = writer.write(path, change, values, error);
                if (!ok) {
                    // Reported on the owner's thread (the reporter is not for other threads).
                    QMetaObject::invokeMethod(
                        this,
                        [error] {
                            ErrorReporter::report(QStringLiteral("cannot write preferences: %1").arg(error),
                                                  QStringLiteral("Preferences.persist"));
                        },
                        Qt::QueuedConnection);
                }
                lock.lock();
                writer.lastOk = ok;
                writer.writing = false;
                writer.idle.notify_all();
            }
        });
    }
    writer.wake.notify_one();
}

void Preferences::setValueInBackground(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined()) {
        removeInBackground(key);
        return;
    }
    if (!ensureLoaded()) {
        ErrorReporter::report(QStringLiteral("preferences not loaded; change to \"%1\" refused").arg(key),
                              QStringLiteral("Preferences.setValue"));
        return;
    }
    if (m_values.value(key) == value && m_values.contains(key))
        return;
    {
        const auto changing = lockValues();
        m_values.insert(key, value);
    }
    persistInBackground();
    emit changed(key);
}

void Preferences::removeInBackground(const QString &key)
{
    if (!ensureLoaded() || !m_values.contains(key))
        return;
    {
        const auto changing = lockValues();
        m_values.remove(key);
    }
    persistInBackground();
    emit changed(key);
}

bool Preferences::flush()
{
    if (!m_writer)
        return true;
    std::unique_lock lock(m_writer->mutex);
    m_writer->urgent = true;
    m_writer->wake.notify_all();
    m_writer->idle.wait(lock, [this] { return !m_writer->pending && !m_writer->writing; });
    m_writer->urgent = false;
    return m_writer->lastOk;
}

Preferences &Preferences::shared() { return sharedPreferences ? *sharedPreferences : standIn(); }

void Preferences::setShared(Preferences *preferences) { sharedPreferences = preferences; }

} // namespace tillora
