// A warning the toolkit repeats on every repaint is written once; other kinds of lines pass.
#include "core/observability/repeated_warnings.h"

#include <QLoggingCategory>
#include <QTest>

using namespace tillora;

namespace {

// Puts a recording handler in place first and the filter on top of it, so whatever the filter lets
// through ends up in this list and can be compared line by line. A Qt message handler is a plain
// function without an object, which is why the list is global and has to be cleared before use.
QStringList g_written;

void record(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The type number goes in front so that a warning and a debug line with equal text would still
    // differ.
    g_written.append(QString::number(int(type)) + QLatin1Char(' ') + message);
}

Q_LOGGING_CATEGORY(lcFonts, "tillora.test.fonts")

} // namespace

class TestRepeatedWarnings : public QObject {
    Q_OBJECT

private slots:
    void eachWarningOnce()
    {
        g_written.clear();
        QtMessageHandler before = qInstallMessageHandler(record);
        installRepeatedWarningFilter();
        installRepeatedWarningFilter(); // a second install changes nothing
        for (int repaint = 0; repaint < 5; ++repaint)
            qWarning("OpenType support missing for \"Open Sans\", script 12");
        qWarning("OpenType support missing for \"Poppins\", script 12");
        qCWarning(lcFonts, "OpenType support missing for \"Open Sans\", script 12"); // another category
        qDebug("painted");
        qDebug("painted");
        removeRepeatedWarningFilter();
        qWarning("OpenType support missing for \"Open Sans\", script 12"); // the filter is gone
        qInstallMessageHandler(before);

        const QString w = QString::number(int(QtWarningMsg)) + QLatin1Char(' ');
        const QString d = QString::number(int(QtDebugMsg)) + QLatin1Char(' ');
        // Five repaints leave one line, the same text in another category counts as new, and both
        // debug lines stay. The last entry comes from after the removal.
        QCOMPARE(g_written, (QStringList{w + "OpenType support missing for \"Open Sans\", script 12",
                                         w + "OpenType support missing for \"Poppins\", script 12",
                                         w + "OpenType support missing for \"Open Sans\", script 12",
                                         d + "painted", d + "painted",
                                         w + "OpenType support missing for \"Open Sans\", script 12"}));
    }
};

QTEST_GUILESS_MAIN(TestRepeatedWarnings)
#include "test_repeated_warnings.moc"
