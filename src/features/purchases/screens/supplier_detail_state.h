#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/refresh.h"
#include "domain/stock_purchase.h"
#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;
class LocationNavigator;
class UrlLauncher;

// "/purchases/new" for a new purchase from this supplier, and with the picked products; every
// value percent-encoded, so a name with "&", "#" or "+" stays one value.
QString supplierNewPurchaseLocation(const QString &supplierName);
QString supplierBuyAgainLocation(const QString &supplierName, const QStringList &productIds);

// "/suppliers/:id": one supplier's account. The supplier, its due purchases and one page of its
// history load together (the products when their tab is shown); each kind of load is numbered,
// and only the newest of a kind stores its answer or clears its loader. The due tab ticks
// purchases and pays them in one go; the products tab picks products for a new purchase.
//
// A store switch empties the due list and the ticks before everything loads again, so nothing
// of the old store can be paid under the new one. Once the page is gone (viewGone() or
// destruction) late answers are dropped. The view (SupplierDetailScreen.qml) only binds.
class SupplierDetailState : public QObject, public QQmlParserStatus, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus tillora::Refreshable)
    Q_PROPERTY(QString supplierId READ supplierId WRITE setSupplierId NOTIFY changed)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

    // ---- the supplier
    Q_PROPERTY(bool loadingSupplier READ loadingSupplier NOTIFY changed)
    Q_PROPERTY(bool hasSupplier READ hasSupplier NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // { name, initial, phone, hasPhone, notes, owes, owedText, totalBought, totalPaid, purchases }
    Q_PROPERTY(QVariantMap supplier READ supplierView NOTIFY changed)

    // ---- the tabs: "due", "purchases", "products"
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY changed)
    // [{ key, label }] with the labels upper-cased.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)

    // ---- the due tab
    Q_PROPERTY(bool loadingDue READ loadingDue NOTIFY changed)
    // [{ id, date, status, meta, dueText, ticked }]
    Q_PROPERTY(QVariantList dueRows READ dueRows NOTIFY changed)
    Q_PROPERTY(int dueCount READ dueCount NOTIFY changed)
    Q_PROPERTY(bool allDueTicked READ allDueTicked NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(QString payCountText READ payCountText NOTIFY changed)
    Q_PROPERTY(QString payTotalText READ payTotalText NOTIFY changed)
    Q_PROPERTY(bool paying READ paying NOTIFY changed)
    Q_PROPERTY(bool canPay READ canPay NOTIFY changed)
    Q_PROPERTY(bool payBarShown READ payBarShown NOTIFY changed)

    // ---- the history tab
    Q_PROPERTY(bool loadingHistory READ loadingHistory NOTIFY changed)
    // [{ id, date, status, invoice, total, dueLine }]
    Q_PROPERTY(QVariantList historyRows READ historyRows NOTIFY changed)
    Q_PROPERTY(int historyPage READ historyPage NOTIFY changed)
    Q_PROPERTY(int historyPages READ historyPages NOTIFY changed)

    // ---- the products tab
    Q_PROPERTY(bool loadingProducts READ loadingProducts NOTIFY changed)
    Q_PROPERTY(int productCount READ productCount NOTIFY changed)
    Q_PROPERTY(bool productSearchShown READ productSearchShown NOTIFY changed)
    Q_PROPERTY(QString productSearch READ productSearch WRITE setProductSearch NOTIFY changed)
    // [{ id, name, meta, cost, picked }] of the products the search shows.
    Q_PROPERTY(QVariantList productRows READ productRows NOTIFY changed)
    Q_PROPERTY(bool allShownPicked READ allShownPicked NOTIFY changed)
    Q_PROPERTY(int pickedCount READ pickedCount NOTIFY changed)
    Q_PROPERTY(QString buyCountText READ buyCountText NOTIFY changed)
    Q_PROPERTY(bool buyBarShown READ buyBarShown NOTIFY changed)

    // Room kept below the page for a bottom bar (0 without one).
    Q_PROPERTY(int bottomRoom READ bottomRoom NOTIFY changed)

public:
    // The due purchases asked for at most.
    static constexpr int kDueLimit = 100;
    // From this many products the tab has a search.
    static constexpr int kSearchFrom = 7;
    static constexpr int kBarRoom = 84;

    using FormDialog = std::function<QCoro::Task<std::optional<Supplier>>(
        QObject *context, std::optional<QString> country, std::optional<Supplier> supplier)>;
    using BulkPaySheet = std::function<QCoro::Task<std::optional<QString>>(
        QObject *context, int count, std::optional<QString> country, QString language, double total)>;

    // On the shared HTTP client, the app's router and launcher, the real dialog and sheet.
    explicit SupplierDetailState(QObject *parent = nullptr);
    SupplierDetailState(HttpClient &client, QObject *parent = nullptr);
    ~SupplierDetailState() override;

    QString supplierId() const { return m_id; }
    void setSupplierId(const QString &id);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    // Tests replace these.
    void setFormDialog(FormDialog dialog) { m_formDialog = std::move(dialog); }
    void setBulkPaySheet(BulkPaySheet sheet) { m_bulkPaySheet = std::move(sheet); }
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }
    void setLauncher(UrlLauncher *launcher) { m_launcher = launcher; }

    bool loadingSupplier() const { return m_loadingSupplier; }
    bool hasSupplier() const { return m_supplier.has_value(); }
    const std::optional<Supplier> &supplier() const { return m_supplier; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorText() const { return m_error.text(); }
    QVariantMap supplierView() const;

    QString tab() const { return m_tab; }
    void setTab(const QString &tab);
    QVariantList tabs() const;

    bool loadingDue() const { return m_loadingDue; }
    const QList<StockPurchase> &due() const { return m_due; }
    QVariantList dueRows() const;
    int dueCount() const { return int(m_due.size()); }
    // The due purchases ticked, in the due list's order; ticks of purchases no longer due
    // do not count.
    QList<StockPurchase> selected() const;
    const QSet<QString> &selectedIds() const { return m_selectedIds; }
    int selectedCount() const { return int(selected().size()); }
    // Σ outstanding of the ticked purchases, rounded to cents once at the end.
    double selectedTotal() const;
    bool allDueTicked() const { return !m_due.isEmpty() && selectedCount() == m_due.size(); }
    QString payCountText() const;
    QString payTotalText() const;
    bool paying() const { return m_paying; }
    bool canPay() const { return !m_paying && selectedCount() > 0; }
    bool payBarShown() const { return m_tab == QLatin1String("due") && selectedCount() > 0; }

    bool loadingHistory() const { return m_loadingHistory; }
    const QList<StockPurchase> &history() const { return m_history; }
    QVariantList historyRows() const;
    int historyPage() const { return m_historyPage; }
    int historyPages() const { return m_historyPages; }

    bool loadingProducts() const { return m_loadingProducts; }
    bool productsLoaded() const { return m_products.has_value(); }
    int productCount() const { return m_products ? int(m_products->size()) : 0; }
    bool productSearchShown() const { return productCount() >= kSearchFrom; }
    QString productSearch() const { return m_productSearch; }
    void setProductSearch(const QString &text);
    QList<SupplierProduct> shownProducts() const;
    QVariantList productRows() const;
    bool allShownPicked() const;
    const QStringList &pickedProductIds() const { return m_picked; }
    int pickedCount() const { return int(m_picked.size()); }
    QString buyCountText() const;
    bool buyBarShown() const { return m_tab == QLatin1String("products") && !m_picked.isEmpty() && hasSupplier(); }

    int bottomRoom() const { return payBarShown() || buyBarShown() ? kBarRoom : 0; }

    void classBegin() override {}
    // Reads the store generation once and starts the first load (once an id is set).
    void componentComplete() override;
    // The same for a state made in C++.
    void start();

    // Supplier, due list and history together, then the products while on their tab. The
    // header's refresh and pull-to-refresh run it through refreshFromServer.
    QCoro::Task<void> loadAll();
    QCoro::Task<void> refresh() override;
    Q_INVOKABLE void reload();
    // The error view's retry: the loader again, then everything.
    Q_INVOKABLE void retry();

    Q_INVOKABLE void toggleDue(const QString &purchaseId);
    // Every due purchase ticked: none; otherwise all of them.
    Q_INVOKABLE void selectAllDue();
    // The pay bar: asks for the tender, then pays the ticked purchases in one go.
    Q_INVOKABLE void pay();

    Q_INVOKABLE void goToHistoryPage(int page);
    Q_INVOKABLE void openPurchase(const QString &purchaseId);

    Q_INVOKABLE void toggleProduct(const QString &productId);
    // All shown picked: the shown ones are unpicked (the others stay); else the shown ones not
    // yet picked are added, in shown order.
    Q_INVOKABLE void selectAllProducts();

    Q_INVOKABLE void edit();
    Q_INVOKABLE void call();
    Q_INVOKABLE void copyPhone();
    Q_INVOKABLE void message();
    Q_INVOKABLE void newPurchase();
    Q_INVOKABLE void buySelected();
    Q_INVOKABLE void viewGone();

signals:
    void changed();
    void viewChanged();

private:
    QCoro::Task<void> loadSupplier();
    QCoro::Task<void> loadDue();
    QCoro::Task<void> loadHistory();
    QCoro::Task<void> loadProducts();
    QCoro::Task<void> runPay();
    QCoro::Task<void> runEdit();
    void startLoadAll(const QString &context);
    void onAppStateChanged();
    LocationNavigator *navigator() const;
    UrlLauncher *launcher() const;
    void notify();

    PurchasesApiService m_api;
    QString m_id;
    QPointer<QObject> m_view;
    FormDialog m_formDialog;
    BulkPaySheet m_bulkPaySheet;
    LocationNavigator *m_navigator = nullptr;
    UrlLauncher *m_launcher = nullptr;

    std::optional<Supplier> m_supplier;
    bool m_loadingSupplier = true;
    ShownText m_error;
    QString m_tab = QStringLiteral("due");

    QList<StockPurchase> m_due;
    bool m_loadingDue = true;
    QSet<QString> m_selectedIds;
    bool m_paying = false;

    QList<StockPurchase> m_history;
    int m_historyPage = 1;
    int m_historyPages = 1;
    bool m_loadingHistory = false;

    std::optional<QList<SupplierProduct>> m_products;
    bool m_loadingProducts = false;
    QString m_productSearch;
    QStringList m_picked;

    // One counter per kind of load: only the newest call of a kind applies its outcome.
    int m_supplierGeneration = 0;
    int m_dueGeneration = 0;
    int m_historyGeneration = 0;
    int m_productsGeneration = 0;
    int m_storeGeneration = 0;
    bool m_completed = false;
    bool m_started = false;
    bool m_gone = false;
};

} // namespace tillora
