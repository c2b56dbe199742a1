#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The colours of one figure tile.
struct StatTone {
    QString name;
    QColor surface;
    QColor border;
    QColor accent;
    QColor ink;
};

// The nine named tones, in the order the design lists them.
const QList<StatTone> &kStatTones();
// The tone of that name; "slate" for an unknown one.
const StatTone &statTone(const QString &name);

// The rules of the stat cards, hero, strip and meter. QML reaches them as "StatRules".
class StatRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kCompactBelow = 768;
    static constexpr int kStripOneRowFrom = 1024;

    explicit StatRules(QObject *parent = nullptr);

    Q_INVOKABLE static bool isCompact(double windowWidth) { return windowWidth < kCompactBelow; }
    // { surface, border, accent, ink } of a named tone.
    Q_INVOKABLE static QVariantMap tone(const QString &name);
    // value / max within 0..1; 0 when max is below 1.
    Q_INVOKABLE static double meterFraction(double value, double max);
    // All cells in one row from 1024, else two per row.
    Q_INVOKABLE static int stripPerRow(double windowWidth, int cellCount);
    Q_INVOKABLE static int stripRows(double windowWidth, int cellCount);
    // The scale that fits a one-line figure of `natural` width into `available` (never up).
    Q_INVOKABLE static double fitScale(double natural, double available);
};

} // namespace tillora
