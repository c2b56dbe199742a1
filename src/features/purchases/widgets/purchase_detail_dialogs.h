#pragma once

#include "core/widgets/text_controller.h"
#include "domain/date_time.h"
#include "domain/json_writer.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"
#include "platform/completer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The day the edit dialog opens on: the calendar date of the stored purchase date as the shop
// reads it, else the shop's today ("yyyy-MM-dd").
QString editStartDay(const QString &purchaseDate, const DateTime &shopNow);

// The purchase date an edit sends, first rule that holds:
// 1. the day was not changed (the stored date parses and falls on `pickedDay`): the stored
//    text exactly as the server wrote it;
// 2. today was picked: the shop's wall clock now, with a trailing "Z";
// 3. any other day: that day at midnight, "yyyy-MM-ddT00:00:00.000Z".
QString resolvePurchaseDate(const QString &storedPurchaseDate, const QString &pickedDay, const DateTime &shopNow);

// The update's body in its order: "vendorName", "invoiceNumber", "purchaseDate", "notes", each
// trimmed and only when not empty. An emptied field is left out (the server keeps its value).
OrderedJson editPurchaseBody(const QString &vendor, const QString &invoice, const QString &purchaseDate,
                             const QString &notes);

// The edit-purchase dialog's state: the vendor, invoice, date and notes of one purchase as
// typed, and the one update that saves them. A save running ignores further taps; a tap outside
// closes the dialog at any time without a result, and a save that ends after that shows
// nothing. The view (EditPurchaseDialog.qml) only binds.
class EditPurchaseState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showEditPurchaseDialog.")
    Q_PROPERTY(tillora::TextController *vendor READ vendor CONSTANT)
    Q_PROPERTY(tillora::TextController *invoice READ invoice CONSTANT)
    Q_PROPERTY(tillora::TextController *notes READ notes CONSTANT)
    Q_PROPERTY(QStringList vendorNames READ vendorNames CONSTANT)
    // "yyyy-MM-dd".
    Q_PROPERTY(QString purchaseDay READ purchaseDay NOTIFY changed)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
    // The shop's today: the last day the picker offers.
    Q_PROPERTY(QString today READ today NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(int maxWidth MEMBER m_maxWidth CONSTANT)

public:
    static constexpr int kMaxWidth = 448;

    EditPurchaseState(StockPurchase purchase, QString shopZone, QStringList vendorNames, HttpClient &client,
                      QObject *parent = nullptr);
    ~EditPurchaseState() override;

    TextController *vendor() const { return m_vendor; }
    TextController *invoice() const { return m_invoice; }
    TextController *notes() const { return m_notes; }
    QStringList vendorNames() const { return m_vendorNames; }
    QString purchaseDay() const { return m_day; }
    // "d MMM y" in Bengali for "bn", else English; a text that is no day as it is.
    QString dateLabel() const;
    QString today() const;
    bool saving() const { return m_saving; }

    // A day from the picker (a date, a date-time or "yyyy-MM-dd"); none keeps the day. Days
    // after the shop's today are refused.
    Q_INVOKABLE void pickDate(const QVariant &day);
    // Save: nothing while a save runs.
    Q_INVOKABLE void submit();
    // A tap outside, Escape, back: closes at once without a result.
    Q_INVOKABLE void dismiss();
    // The view is gone: late answers are dropped; the result, if none was given, is none.
    Q_INVOKABLE void viewGone();

    // true after a save; none when closed in any other way.
    Completer<std::optional<bool>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

    QCoro::Task<void> runSave();

signals:
    void changed();
    // The view closes itself on this.
    void finished();

private:
    DateTime shopNow() const;
    void finish(std::optional<bool> saved);
    void notify();

    PurchasesApiService m_api;
    StockPurchase m_purchase;
    QString m_zone;
    QStringList m_vendorNames;
    TextController *m_vendor;
    TextController *m_invoice;
    TextController *m_notes;
    QString m_day;
    bool m_saving = false;
    bool m_gone = false;
    int m_maxWidth = kMaxWidth;
    Completer<std::optional<bool>> m_result;
};

// Opens the edit-purchase dialog over the window that holds `context`. Answers true once the
// update was saved, none when it was closed in any other way (or without a window to show it).
QCoro::Task<std::optional<bool>> showEditPurchaseDialog(QObject *context, StockPurchase purchase, QString shopZone,
                                                        QStringList vendorNames);

} // namespace tillora
