#pragma once

#include "core/offline/cached_products.h"
#include "core/scanning/wedge_scanner_mixin.h"
#include "domain/user_info.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/screens/purchase_link_sheet.h"
#include "features/purchases/widgets/product_picker_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace tillora {

class AppDatabase;
class HttpClient;
class LocationNavigator;
class Preferences;
class SaleSubmitter;
class TimerFactory;

// What the new-purchase screen works with; unset members take the app's own (see shared()).
struct PurchaseNewScreenServices {
    AppDatabase *database = nullptr;
    SaleSubmitter *submitter = nullptr;
    HttpClient *client = nullptr;        // null: the shared client
    Preferences *preferences = nullptr;  // null: the shared preferences
    TimerFactory *timers = nullptr;      // null: the system's timers
    LocationNavigator *navigator = nullptr;
    // The signed-in user: roles, shop zone and country. None: nobody may start a purchase.
    std::optional<UserInfo> user;
    // The barcode and product look-ups (local catalogue first, then the server).
    std::optional<CachedProducts> catalogue;
    std::function<void(const QString &sound)> play;
    std::function<void(const QString &message)> errorToast;
    std::function<void(const QString &message)> successToast;
    // The barcode-link sheet; finishes when it has closed.
    std::function<QCoro::Task<void>(QObject *context, QString code, LinkSheetActions actions)> openLinkSheet;
    // Whether the user types in a text field (the wedge leaves the keys alone then).
    std::function<bool()> textInputFocused;
    // Key times for the wedge scanner (tests drive them by hand).
    WedgeScannerMixin::MicrosClock wedgeClock;

    // The app's own: the registered database and outbox, the signed-in user, the router.
    static PurchaseNewScreenServices shared();
    PurchaseNewScreenServices withDefaults() const;
};

// The new-purchase screen's state: it owns the form state and runs the screen's actions
// (save with its toasts and return, the date, adding and picking lines, leaving, the store
// switch), the keyboard-wedge and camera scans, the barcode-link detour and the prefill from
// the route. Every wait checks that the screen is still shown before it acts.
//
// Only owner, admin and stock manager may start a purchase: anyone else is sent to the back
// target as the screen starts, and no form state is made (provider stays null).
class PurchaseNewScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(tillora::PurchaseNewProvider *provider READ provider CONSTANT)
    Q_PROPERTY(bool allowed READ allowed CONSTANT)
    // The screen item: whether it is still shown, and the window the sheets open over.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // Route parameters, read once as the screen starts.
    Q_PROPERTY(QString supplier READ supplier WRITE setSupplier NOTIFY routeChanged)
    Q_PROPERTY(QString addBarcode READ addBarcode WRITE setAddBarcode NOTIFY routeChanged)
    Q_PROPERTY(QString productId READ productId WRITE setProductId NOTIFY routeChanged)
    Q_PROPERTY(QStringList productIds READ productIds WRITE setProductIds NOTIFY routeChanged)
    // Follows the app's store generation; a change after the start refetches the vendors.
    Q_PROPERTY(int storeGeneration READ storeGeneration WRITE setStoreGeneration NOTIFY changed)
    Q_PROPERTY(QStringList tenders READ tenders CONSTANT)
    Q_PROPERTY(QString phoneHint READ phoneHint CONSTANT)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString today READ today NOTIFY changed)
    Q_PROPERTY(QString duplicateText READ duplicateText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString itemsHeading READ itemsHeading NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // Scanning.
    Q_PROPERTY(tillora::WedgeScannerMixin *wedge READ wedge CONSTANT)
    Q_PROPERTY(bool scannerOpen READ scannerOpen WRITE setScannerOpen NOTIFY scannerChanged)
    Q_PROPERTY(bool linkSheetOpen READ linkSheetOpen NOTIFY scannerChanged)
    Q_PROPERTY(QString linkCode READ linkCode NOTIFY scannerChanged)
    // The camera page's rows (lines with a product, in line order) and its total.
    Q_PROPERTY(QVariantList scanItems READ scanItems NOTIFY changed)

public:
    static constexpr int kMinWedgeLength = 3;
    static inline const QString kList = QStringLiteral("/purchases");
    static inline const QString kSelf = QStringLiteral("/purchases/new");

    explicit PurchaseNewScreenState(QObject *parent = nullptr);
    explicit PurchaseNewScreenState(PurchaseNewScreenServices services, QObject *parent = nullptr);
    ~PurchaseNewScreenState() override;

    PurchaseNewProvider *provider() const { return m_provider; }
    bool allowed() const { return m_provider != nullptr; }
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    QString supplier() const { return m_supplier; }
    void setSupplier(const QString &name);
    QString addBarcode() const { return m_addBarcode; }
    void setAddBarcode(const QString &code);
    QString productId() const { return m_productId; }
    void setProductId(const QString &id);
    QStringList productIds() const { return m_productIds; }
    void setProductIds(const QStringList &ids);
    int storeGeneration() const { return m_storeGeneration; }
    void setStoreGeneration(int generation);
    QStringList tenders() const { return m_tenders; }
    QString phoneHint() const { return m_phoneHint; }
    QString dateText() const;
    QString today() const;
    QString duplicateText() const;
    QString totalText() const;
    QString itemsHeading() const;
    bool canSave() const;

    WedgeScannerMixin *wedge() const { return m_wedge.get(); }
    bool scannerOpen() const { return m_scannerOpen; }
    void setScannerOpen(bool open);
    Q_INVOKABLE void toggleScanner() { setScannerOpen(!m_scannerOpen); }
    Q_INVOKABLE void closeScanner() { setScannerOpen(false); }
    bool linkSheetOpen() const { return m_linkSheetOpen; }
    QString linkCode() const { return m_linkCode; }
    QVariantList scanItems() const;
    // The camera row's plus and minus, by line key.
    Q_INVOKABLE void scanIncrease(const QString &key);
    Q_INVOKABLE void scanDecrease(const QString &key);

    // Starts the wedge scanner and the prefill (the QML screen: once it is complete). The
    // screen of someone who may not start a purchase is sent to the back target instead.
    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

    // A finished wedge burst: trimmed, kept as typed; shorter than 3 characters is dropped.
    void onWedgeScan(const QString &code);
    // A camera code, as detected.
    Q_INVOKABLE void scanDetected(const QString &code);
    QCoro::Task<void> handleBarcode(QString code);
    QCoro::Task<void> handleProductPrefill(QString productId);
    QCoro::Task<void> handleProductsPrefill(QStringList productIds);
    // The back request: closes an open camera page (true: handled).
    Q_INVOKABLE bool handleBack();

    // Nothing while a save runs or while the total is not above 0.
    Q_INVOKABLE void save();
    QCoro::Task<void> runSave();
    // A picked day ("yyyy-MM-dd" or a date); empty means cancelled.
    Q_INVOKABLE void pickDate(const QVariant &day);
    Q_INVOKABLE void addItem(QQuickItem *context);
    Q_INVOKABLE void pickLine(int index, QQuickItem *context);
    Q_INVOKABLE void leave(QQuickItem *context);
    Q_INVOKABLE void openDuplicate(QQuickItem *context);
    Q_INVOKABLE void dispose();

signals:
    void changed();
    void viewChanged();
    void routeChanged();
    void scannerChanged();

private:
    bool shown() const;
    void afterFrame(std::function<void()> step);
    QCoro::Task<void> openLinkSheet(QString code);
    void createProductFor(const QString &code);
    void applyLinked(const SmartSuggestion &suggestion);
    PurchaseFormItem *lineByKey(const QString &key) const;
    QCoro::Task<std::optional<FeaturedProducts>> supplierFeatured();
    QCoro::Task<void> runAddItem(QPointer<QQuickItem> context);
    QCoro::Task<void> runPickLine(QPointer<PurchaseFormItem> line, QPointer<QQuickItem> context);
    QCoro::Task<void> runLeave(QPointer<QQuickItem> context, QString target, bool back);
    void goBack();

    PurchaseNewScreenServices m_services;
    CachedProducts m_catalogue;
    QString m_zone;
    PurchaseNewProvider *m_provider = nullptr;
    std::unique_ptr<WedgeScannerMixin> m_wedge;
    QPointer<QObject> m_view;
    QStringList m_tenders;
    QString m_phoneHint;
    QString m_supplier;
    QString m_addBarcode;
    QString m_productId;
    QStringList m_productIds;
    int m_storeGeneration = 0;
    bool m_scannerOpen = false;
    bool m_linkSheetOpen = false;
    QString m_linkCode;
    bool m_started = false;
    bool m_disposed = false;
};

} // namespace tillora
