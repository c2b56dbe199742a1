#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/record_detail_flow.h"
#include "core/widgets/refresh.h"
#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;
class LocationNavigator;
struct UserInfo;

// Owner, admin and stock manager work with a purchase: edit it, pay it, open its supplier.
bool mayOperatePurchase(const UserInfo *user);
// Owner and admin may also delete it and undo a payment of the shop day.
bool mayManagePurchase(const UserInfo *user);

// "/purchases/:id": one stock purchase with its figures, lines, payments and notes, and what a
// user may do with it (correct its header, delete it, undo a payment of today, pay it).
//
// Every load takes a new generation and only the newest stores its answer or its error, so a
// refresh that was slow to answer cannot bring back the purchase as it was before an edit. The
// reloads after a write also skip any identical request still in flight for the same reason.
// Rights, texts and the undo windows are worked out each time the view reads them. Once the
// page is gone (viewGone() or destruction) late answers are dropped: nothing is stored,
// toasted or navigated. The view (PurchaseDetailScreen.qml) only binds.
class PurchaseDetailState : public RecordDetailState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString purchaseId READ purchaseId WRITE setPurchaseId NOTIFY changed)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY changed)
    Q_PROPERTY(bool canOperate READ canOperate NOTIFY changed)
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool titleIsLink READ titleIsLink NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QVariantList moneyCards READ moneyCards NOTIFY changed)
    Q_PROPERTY(bool showRecordPayment READ showRecordPayment NOTIFY changed)
    Q_PROPERTY(QString itemsLabel READ itemsLabel NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QString unallocatedText READ unallocatedText NOTIFY changed)
    Q_PROPERTY(QString paymentsLabel READ paymentsLabel NOTIFY changed)
    Q_PROPERTY(QVariantList payments READ payments NOTIFY changed)
    Q_PROPERTY(bool showUndoHint READ showUndoHint NOTIFY changed)
    Q_PROPERTY(QString notesText READ notesText NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(QStringList vendorNames READ vendorNames NOTIFY changed)
    Q_PROPERTY(int wideFrom MEMBER m_wideFrom CONSTANT)
    Q_PROPERTY(int paddedFrom MEMBER m_paddedFrom CONSTANT)
    Q_PROPERTY(int maxContentWidth MEMBER m_maxContentWidth CONSTANT)

public:
    // Header actions beside the title and paired money cards from here; a row under the header below.
    static constexpr int kWideFrom = 640;
    // Page padding 24 from here, 16 below.
    static constexpr int kPaddedFrom = 768;
    static constexpr int kMaxContentWidth = 896;

    using Confirm = std::function<QCoro::Task<bool>(QObject *context, ConfirmationDialogState::Options options)>;
    // Opens the edit dialog; answers true once the changes were saved.
    using EditDialog = std::function<QCoro::Task<std::optional<bool>>(
        QObject *context, StockPurchase purchase, QString shopZone, QStringList vendorNames)>;

    // On the shared HTTP client, the app's router, the confirmation dialog and the edit dialog.
    explicit PurchaseDetailState(QObject *parent = nullptr);
    explicit PurchaseDetailState(HttpClient &client, QObject *parent = nullptr);
    ~PurchaseDetailState() override;

    QString purchaseId() const { return m_flow.id(); }
    // The first id set starts the loads of the purchase and of the vendor names.
    void setPurchaseId(const QString &id);
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    void setEditDialog(EditDialog dialog) { m_editDialog = std::move(dialog); }

    bool hasDetail() const { return m_detail.has_value(); }
    const std::optional<StockPurchaseDetail> &detail() const { return m_detail; }
    bool canOperate() const;
    bool canManage() const;

    // The vendor, else "No supplier".
    QString title() const;
    // Only with a supplier and the right to work with it.
    bool titleIsLink() const;
    // The purchase date, then " · #" and the invoice when there is one.
    QString subtitle() const;
    QString status() const;
    // Grand total, paid, due: { key, label, value, tone } with tone "plain", "paid", "owing"
    // or "muted".
    QVariantList moneyCards() const;
    bool showRecordPayment() const;
    QString itemsLabel() const;
    // Per line: { name, quantityLine, total, dueLine, settled, fraction }.
    QVariantList items() const;
    // "Unallocated: ..." while more than half a cent of the paid amount sits on no line; else "".
    QString unallocatedText() const;
    QString paymentsLabel() const;
    // Per payment: { id, amount, meta (list), chips (list), notes, canUndo, undoLabel }.
    QVariantList payments() const;
    bool showUndoHint() const;
    // The notes in straight double quotes; "" without notes.
    QString notesText() const;
    QString footerText() const;
    QStringList vendorNames() const { return m_vendorNames; }

    // The title's size at a window width: 20 below 640, 24 from 640, 30 from 768.
    Q_INVOKABLE static int titleSize(double windowWidth);

    // A full load: the page shows the loader until the answer.
    Q_INVOKABLE void load();
    // A quiet reload: the page stays as it is until the answer.
    QCoro::Task<void> refresh() override;
    // The header's refresh: a quiet reload past the cached answers.
    Q_INVOKABLE void reloadFromServer();
    // The error view's retry: a full load past the cached answers, so that a bad answer still
    // in the cache is not shown again.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void openSupplier();
    Q_INVOKABLE void openEdit();
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void openPayment();
    Q_INVOKABLE void confirmUndoPayment(const QString &paymentId);

    // The steps themselves, for tests that await them.
    QCoro::Task<void> runLoad(bool quiet, bool fresh);
    QCoro::Task<void> runLoadVendors();
    QCoro::Task<void> runEdit();
    QCoro::Task<void> runConfirmDelete();
    QCoro::Task<void> runConfirmUndo(QString paymentId);

private:
    QCoro::Task<void> deleteNow();
    QCoro::Task<void> undoNow(QString paymentId);
    void startLoad(bool quiet, bool fresh);
    LocationNavigator *navigator() const;

    PurchasesApiService m_api;
    Confirm m_confirm;
    EditDialog m_editDialog;
    LocationNavigator *m_navigator = nullptr;
    std::optional<StockPurchaseDetail> m_detail;
    QStringList m_vendorNames;
    int m_vendorGeneration = 0;
    bool m_editing = false;
    int m_wideFrom = kWideFrom;
    int m_paddedFrom = kPaddedFrom;
    int m_maxContentWidth = kMaxContentWidth;
};

} // namespace tillora
