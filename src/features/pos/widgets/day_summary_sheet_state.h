#pragma once

#include "features/pos/widgets/day_summary_watch.h"
#include "platform/completer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

// The end-of-day summary sheet over one DaySummaryData: the figures as shown, and its four
// ways on (send, count the cash, today's report, done). Every way closes the sheet first.
class DaySummarySheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The day summary opens through showDaySummarySheet.")
    Q_PROPERTY(QString dateLine READ dateLine CONSTANT)
    Q_PROPERTY(QString salesLabel READ salesLabel CONSTANT)
    Q_PROPERTY(QString salesTotalText READ salesTotalText CONSTANT)
    Q_PROPERTY(QString profitText READ profitText CONSTANT)
    Q_PROPERTY(bool profitNegative READ isProfitNegative CONSTANT)
    Q_PROPERTY(QString duesText READ duesText CONSTANT)
    // Empty when every sale's profit is known.
    Q_PROPERTY(QString unknownProfitNote READ unknownProfitNote CONSTANT)

public:
    static inline const QString kTodayReport = QStringLiteral("/reports?period=today");

    struct Hooks {
        // The chat with the text, without a recipient; not awaited.
        std::function<void(std::optional<QString> country, QString text)> openChat;
        // Opens the day-close sheet once this one has closed.
        std::function<void()> openDayClose;
        // Navigation carrying the current location as "returnTo".
        std::function<void(const QString &target)> goWithReturn;
    };

    // language: "bn" or anything else (English).
    DaySummarySheetState(DaySummaryData data, QString language, Hooks hooks, QObject *parent = nullptr);
    ~DaySummarySheetState() override;

    const DaySummaryData &data() const { return m_data; }
    QString dateLine() const;
    QString salesLabel() const;
    QString salesTotalText() const;
    QString profitText() const;
    bool isProfitNegative() const { return m_data.profit < 0; }
    QString duesText() const;
    QString unknownProfitNote() const;
    // The chat text (daySummaryMessage).
    QString message() const;

    Q_INVOKABLE void sendToChat();
    Q_INVOKABLE void countCash();
    Q_INVOKABLE void viewReport();
    Q_INVOKABLE void close();
    bool isFinished() const { return m_finished; }

    // Completes once the sheet has closed, whatever the way.
    Completer<bool> result() const { return m_result; }

signals:
    void finished();

private:
    DaySummaryData m_data;
    QString m_language;
    Hooks m_hooks;
    bool m_finished = false;
    Completer<bool> m_result;
};

// Opens the summary over the window that holds context; completes once it has closed (at once
// when it cannot open).
QCoro::Task<void> showDaySummarySheet(QObject *context, DaySummaryData data);

} // namespace tillora
