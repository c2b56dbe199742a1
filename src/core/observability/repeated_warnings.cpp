#include "repeated_warnings.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace tillora {

namespace {

// Distinct warnings remembered at most (a bound, so a run that warns about ever new things does
// not grow without end).
constexpr qsizetype kMaxRemembered = 4096;

QMutex g_mutex;
QtMessageHandler g_previous = nullptr;
bool g_installed = false;
QSet<QString> g_seen;

void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler next = nullptr;
    {
        QMutexLocker lock(&g_mutex);
        next = g_previous;
        if (type == QtWarningMsg) {
            const QString key = QString::fromUtf8(context.category ? context.category : "") + QLatin1Char('\n') + message;
            if (g_seen.contains(key))
                return;
            if (g_seen.size() < kMaxRemembered)
                g_seen.insert(key);
        }
    }
    // Qt answers its own default handler as the previous one when none was installed.
    if (next)
        next(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void installRepeatedWarningFilter()
{
    QMutexLocker lock(&g_mutex);
    if (g_installed)
        return;
    g_installed = true;
    g_previous = qInstallMessageHandler(filter);
}

void removeRepeatedWarningFilter()
{
    QMutexLocker lock(&g_mutex);
    if (!g_installed)
        return;
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_installed = false;
    g_seen.clear();
}

} // namespace tillora
