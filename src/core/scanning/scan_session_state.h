#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tillora {

class AppTimer;
class TimerFactory;

// One row as the scan session page compares it between builds.
struct ScanSessionRow {
    QString key;
    QString name;
    double quantity = 0;
};

// The scan session page's memory between two item lists: which row a scan has just added or
// grown (changes made through a row's own controls are not scans), its highlight for 1600 ms
// and the name in the chip over the camera. The host rebuilds the list; the page hands each
// new list to `update`.
class ScanSessionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString highlightedKey READ highlightedKey NOTIFY highlightChanged)
    Q_PROPERTY(QString recentName READ recentName NOTIFY highlightChanged)
    // Raised by every new highlight (also for the same name): the chip animates again.
    Q_PROPERTY(int highlightCounter READ highlightCounter NOTIFY highlightChanged)

public:
    static constexpr std::chrono::milliseconds kHighlight{1600};

    explicit ScanSessionState(QObject *parent = nullptr);
    explicit ScanSessionState(TimerFactory &timers, QObject *parent = nullptr);
    ~ScanSessionState() override;

    // The first list is only remembered; later ones may highlight a row. Answers the key of
    // the scanned row ("" : none).
    QString update(const QList<ScanSessionRow> &rows);
    // From QML: a list of objects with "key", "name" and "quantity".
    Q_INVOKABLE QString updateFrom(const QVariantList &items);
    // The row was changed through its own plus, minus or quantity field.
    Q_INVOKABLE void markByHand(const QString &key);

    const QString &highlightedKey() const { return m_highlighted; }
    const QString &recentName() const { return m_recentName; }
    int highlightCounter() const { return m_counter; }
    bool knows(const QString &key) const { return m_seen.contains(key); }

    // A typed quantity: a positive decimal (parseDecimal), rounded half away from zero to 3
    // decimals; none for anything else.
    static std::optional<double> typedQuantity(const QString &text);
    // The same for QML: the value, or 0 for "no change".
    Q_INVOKABLE static double acceptTypedQuantity(const QString &text);
    // What the edit field opens with: "3" for 3, "1.5" for 1.5.
    Q_INVOKABLE static QString quantityEditText(double quantity);
    // The camera pane: 34 % of the screen's height, kept within 192..384.
    Q_INVOKABLE static double paneHeight(double screenHeight);

signals:
    void highlightChanged();
    // Scroll this row into view after the frame (the page checks it is still shown).
    void scrollRequested(const QString &key);

private:
    TimerFactory &m_timers;
    bool m_started = false;
    QHash<QString, double> m_seen;
    QSet<QString> m_byHand;
    QString m_highlighted;
    QString m_recentName;
    int m_counter = 0;
    std::unique_ptr<AppTimer> m_timer;
};

} // namespace tillora
