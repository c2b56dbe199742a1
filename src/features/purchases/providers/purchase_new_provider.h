#pragma once

#include "core/widgets/text_controller.h"
#include "features/purchases/providers/purchase_lines_model.h"
#include "domain/json_writer.h"
#include "domain/product.h"
#include "domain/smart_suggestion.h"
#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppDatabase;
class Debouncer;
class HttpClient;
class Preferences;
class SaleSubmitter;
class TimerFactory;

// One line of the new-purchase form: the product it buys (with the prices and stock the product
// had when the line was filled) and the three texts the user types. The texts are kept exactly
// as typed; they are read as numbers only where a rule needs it.
class PurchaseFormItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lines belong to the new-purchase form.")
    Q_PROPERTY(int key READ key CONSTANT)
    Q_PROPERTY(QString productId READ productId NOTIFY changed)
    Q_PROPERTY(QString productName READ productName NOTIFY changed)
    Q_PROPERTY(QString currentCostPrice READ currentCostPrice NOTIFY changed)
    Q_PROPERTY(QString currentSellingPrice READ currentSellingPrice NOTIFY changed)
    Q_PROPERTY(QString currentStock READ currentStock NOTIFY changed)
    Q_PROPERTY(bool updateStock READ updateStock NOTIFY changed)
    Q_PROPERTY(QString quantityText READ quantityText WRITE setQuantityText NOTIFY changed)
    Q_PROPERTY(QString unitCostText READ unitCostText WRITE setUnitCostText NOTIFY changed)
    Q_PROPERTY(QString sellingPriceText READ sellingPriceText WRITE setSellingPriceText NOTIFY changed)
    Q_PROPERTY(double lineTotal READ lineTotal NOTIFY changed)
    Q_PROPERTY(bool costDiffers READ costDiffers NOTIFY changed)
    Q_PROPERTY(bool sellingDiffers READ sellingDiffers NOTIFY changed)
    // Display texts of the line's card, in the interface language.
    Q_PROPERTY(QString stockText READ stockText NOTIFY changed)
    Q_PROPERTY(QString stockAfterText READ stockAfterText NOTIFY changed)
    Q_PROPERTY(QString costWasText READ costWasText NOTIFY changed)
    Q_PROPERTY(QString sellingWasText READ sellingWasText NOTIFY changed)
    Q_PROPERTY(QString lineTotalText READ lineTotalText NOTIFY changed)

public:
    struct Fields {
        QString productId;
        QString productName;
        QString currentCostPrice;
        QString currentSellingPrice;
        QString currentStock;
        bool updateStock = true;
        QString quantityText;
        QString unitCostText;
        QString sellingPriceText;
    };

    PurchaseFormItem(int key, Fields fields, QObject *parent = nullptr);

    // A line of a stashed draft; missing texts are empty, a missing updateStock is true.
    static PurchaseFormItem *fromDraft(int key, const QVariantMap &draft, QObject *parent = nullptr);
    QVariantMap toDraft() const;

    int key() const { return m_key; }
    QString productId() const { return m_fields.productId; }
    QString productName() const { return m_fields.productName; }
    QString currentCostPrice() const { return m_fields.currentCostPrice; }
    QString currentSellingPrice() const { return m_fields.currentSellingPrice; }
    QString currentStock() const { return m_fields.currentStock; }
    bool updateStock() const { return m_fields.updateStock; }
    QString quantityText() const { return m_fields.quantityText; }
    QString unitCostText() const { return m_fields.unitCostText; }
    QString sellingPriceText() const { return m_fields.sellingPriceText; }
    const Fields &fields() const { return m_fields; }

    void setQuantityText(const QString &text);
    void setUnitCostText(const QString &text);
    void setSellingPriceText(const QString &text);

    // Quantity × unit cost, each 0 when it does not read as a number; not rounded.
    double lineTotal() const;
    // The typed unit cost differs from the product's cost by more than 0.001 (both readable).
    bool costDiffers() const;
    // The same for the selling price; it needs no product.
    bool sellingDiffers() const;

    // The stock when the line was filled, and after this purchase; an unreadable text counts as 0.
    QString stockText() const;
    QString stockAfterText() const;
    QString costWasText() const;
    QString sellingWasText() const;
    QString lineTotalText() const;

    // Fills the line from a product; the quantity text stays (the texts changed notify).
    void fillFrom(const Product &product);
    void setUpdateStock(bool on);

signals:
    // Any field of the line.
    void changed();
    // Only the three typed texts; the form follows these.
    void textsChanged();

private:
    void setText(QString Fields::*field, const QString &text);

    int m_key;
    Fields m_fields;
};

// The lines a save may send, and how many lines with a product could not be sent.
struct PurchaseLines {
    QList<OrderedJson> items;
    int invalidCount = 0;
};

// Lines without a product id or name are skipped; a line with a product is invalid when its
// quantity is not a number above 0 or its unit cost not a number of at least 0 (both trimmed).
PurchaseLines validatePurchaseItems(const QList<PurchaseFormItem *> &lines);

// The state of the new-purchase form: supplier, invoice, date, payment, notes and the lines,
// the supplier list with the match of the typed name, the warning for an invoice number already
// recorded, and the save (through the outbox when a submitter and an active store exist, else
// posted directly). A form can be stashed in process memory while the user detours to the
// product editor; the next form takes it back, once.
//
// Tasks still running after dispose() (or destruction) drop their answers. The phone, paid
// amount and notes are not followed by the form: views that show something derived from them
// follow those controllers.
class PurchaseNewProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The new-purchase screen creates its form state.")
    Q_PROPERTY(tillora::TextController *vendorNameController READ vendorNameController CONSTANT)
    Q_PROPERTY(tillora::TextController *vendorPhoneController READ vendorPhoneController CONSTANT)
    Q_PROPERTY(tillora::TextController *invoiceNumberController READ invoiceNumberController CONSTANT)
    Q_PROPERTY(tillora::TextController *paidAmountController READ paidAmountController CONSTANT)
    Q_PROPERTY(tillora::TextController *notesController READ notesController CONSTANT)
    Q_PROPERTY(QString purchaseDate READ purchaseDate WRITE setPurchaseDate NOTIFY changed)
    Q_PROPERTY(QString paymentStatus READ paymentStatus WRITE setPaymentStatus NOTIFY changed)
    Q_PROPERTY(QString paymentMethod READ paymentMethod WRITE setPaymentMethod NOTIFY changed)
    // The lines, told row by row: views keep their cards (and the cursor in a field) while
    // lines come and go or their texts change.
    Q_PROPERTY(tillora::PurchaseLinesModel *lines READ lines CONSTANT)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(QStringList vendorNames READ vendorNames NOTIFY changed)
    Q_PROPERTY(QVariantList suppliers READ qmlSuppliers NOTIFY changed)
    Q_PROPERTY(bool suppliersLoaded READ suppliersLoaded NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool savedOffline READ savedOffline NOTIFY changed)
    Q_PROPERTY(QVariant matchedSupplier READ qmlMatchedSupplier NOTIFY changed)
    Q_PROPERTY(bool isNewSupplier READ isNewSupplier NOTIFY changed)
    Q_PROPERTY(QVariant duplicate READ qmlDuplicate NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(bool hasCostChange READ hasCostChange NOTIFY changed)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY changed)

public:
    static inline const QString kVendorsCacheKey = QStringLiteral("purchase_vendors");
    static constexpr int kDuplicateDelayMs = 400;

    using FindProduct = std::function<QCoro::Task<std::optional<Product>>(QString)>;

    // On the shared HTTP client, preferences and timers. database: the vendor-name cache (none:
    // never cached); submitter: the outbox (none: purchases are posted directly).
    PurchaseNewProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                        QObject *parent = nullptr);
    PurchaseNewProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter, HttpClient &client,
                        Preferences &preferences, TimerFactory &timers, QObject *parent = nullptr);
    ~PurchaseNewProvider() override;

    // Empties the process-wide draft slot and restarts nothing else (line keys keep counting).
    static void resetDraftForTests();
    static bool hasDraft();

    TextController *vendorNameController() const { return m_vendorName; }
    TextController *vendorPhoneController() const { return m_vendorPhone; }
    TextController *invoiceNumberController() const { return m_invoiceNumber; }
    TextController *paidAmountController() const { return m_paidAmount; }
    TextController *notesController() const { return m_notes; }

    QString purchaseDate() const { return m_purchaseDate; }
    QString paymentStatus() const { return m_paymentStatus; }
    QString paymentMethod() const { return m_paymentMethod; }
    const QList<PurchaseFormItem *> &items() const { return m_lines->lines(); }
    PurchaseLinesModel *lines() const { return m_lines; }
    int itemCount() const { return m_lines->count(); }
    Q_INVOKABLE tillora::PurchaseFormItem *itemAt(int index) const;
    const QStringList &vendorNames() const { return m_vendorNames; }
    const QList<Supplier> &suppliers() const { return m_suppliers; }
    bool suppliersLoaded() const { return m_suppliersLoaded; }
    bool saving() const { return m_saving; }
    bool savedOffline() const { return m_savedOffline; }

    std::optional<Supplier> matchedSupplier() const;
    bool isNewSupplier() const;
    std::optional<DuplicateInvoice> duplicate() const;
    double total() const;
    bool hasCostChange() const;
    bool isDirty() const;

    // Cached vendor names first, then the server's names and the suppliers. Never throws.
    QCoro::Task<void> fetchVendors();
    // fetchVendors for a callback (the screen after a store switch).
    Q_INVOKABLE void refetchVendors();

    Q_INVOKABLE void setSupplierName(const QString &name);
    void setPurchaseDate(const QString &date);
    void setPaymentStatus(const QString &status);
    void setPaymentMethod(const QString &method);

    void applyScanned(const Product &product);
    void applyPrefill(const Product &product);
    void applyLinked(const SmartSuggestion &suggestion);
    // False, with nothing changed, when another line already holds the product.
    bool pickProduct(int index, const Product &product);
    Q_INVOKABLE void removeItem(int index);
    Q_INVOKABLE void toggleUpdateStock(int index, bool on);
    QSet<QString> takenProductIds(int skipIndex) const;
    QSet<QString> pickedProductIds() const;

    // The matched supplier's products, most often bought first, as the local catalogue knows
    // them; cached per supplier. A failure is reported and answers an empty list.
    QCoro::Task<QList<Product>> supplierProducts(FindProduct findProduct);

    // Keeps the form in process memory for the next new-purchase form.
    Q_INVOKABLE void stashDraft();

    // Nothing when saved; otherwise the text to show (one of the four given, or the reason the
    // submission failed). All input is kept either way.
    QCoro::Task<std::optional<QString>> save(QString createErrorText, QString itemsRequiredText,
                                             QString partialAmountInvalidText, QString quantityRequiredText);
    // The payload a save would send now (validation aside): for the save and its tests.
    OrderedJson buildPayload(const PurchaseLines &lines, double totalAmount, double paidAmount) const;

    Q_INVOKABLE void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void changed();
    void itemsChanged();

private:
    static bool alive(const QPointer<PurchaseNewProvider> &self);
    QString supplierFields() const;
    void onSupplierFieldsChanged();
    QCoro::Task<void> checkDuplicate(QString key, QString invoice, QString vendor);
    QCoro::Task<std::optional<QStringList>> loadCachedVendors(std::optional<QString> storeId);
    PurchaseFormItem *newLine(PurchaseFormItem::Fields fields);
    PurchaseFormItem *track(PurchaseFormItem *line);
    void placeNewLine(PurchaseFormItem *line, bool atEnd);
    int indexOfProduct(const QString &productId) const;
    void bumpQuantity(PurchaseFormItem *line);
    void applyProduct(const Product &product, const QString &quantity);
    void restore(const QVariantMap &draft);
    QString todayText() const;
    void notify();

    QVariantList qmlSuppliers() const;
    QVariant qmlMatchedSupplier() const;
    QVariant qmlDuplicate() const;

    PurchasesApiService m_api;
    QPointer<AppDatabase> m_database;
    QString m_zone;
    QPointer<SaleSubmitter> m_submitter;
    Preferences &m_preferences;
    std::unique_ptr<Debouncer> m_duplicateTimer;

    TextController *m_vendorName;
    TextController *m_vendorPhone;
    TextController *m_invoiceNumber;
    TextController *m_paidAmount;
    TextController *m_notes;

    QString m_purchaseDate;
    QString m_paymentStatus = QStringLiteral("PAID");
    QString m_paymentMethod = QStringLiteral("CASH");
    // Every change of the line list goes through the model.
    PurchaseLinesModel *m_lines;
    QStringList m_vendorNames;
    QList<Supplier> m_suppliers;
    bool m_suppliersLoaded = false;
    bool m_saving = false;
    bool m_savedOffline = false;
    // The client id of a direct post (no outbox): the same for every try of this form's
    // purchase, so the server records it once; a new one after the server recorded it.
    QString m_directSyncId;

    std::optional<DuplicateInvoice> m_duplicate;
    QString m_duplicateFor;
    QString m_lastSupplierFields;
    std::optional<QString> m_supplierProductsFor;
    QList<Product> m_supplierProducts;
    bool m_disposed = false;

    static std::optional<QVariantMap> s_draft;
    static int s_nextKey;
};

} // namespace tillora
