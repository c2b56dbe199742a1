#pragma once

#include "platform/completer.h"
#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "domain/product.h"
#include "features/inventory/utils/inventory_utils.h"
#include "features/inventory/widgets/adjust_inventory_result.h"

#include "features/products/widgets/price_margin.h"

#include <QObject>
#include <QVariantMap>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

class HttpClient;

// From this window width on the modal is a centred dialog; below it a bottom sheet.
inline constexpr int kAdjustDialogFrom = 768;
inline constexpr int kAdjustDialogMaxWidth = 560;
inline constexpr int kAdjustReasonMaxLength = 255;

// Whether the modal opens as a bottom sheet in a window this wide.
bool adjustModalAsSheet(double windowWidth);

// The state of the adjust-stock modal of one product: the amount of a stock correction or of
// a damage write-off, the cost and selling price as edited, an optional reason, and the save
// that sends the stock change and then the price change. The product is the one given at
// opening; it is never read again while the modal is open.
//
// The four texts are the fields' contents: the views show them and report each edit, which
// the state checks against the field's pattern (an edit that does not match is refused) and
// reads as a number without rewriting the text.
//
// The view owns the state: it goes with the view. A save runs to its end all the same (its
// API client and catalogue facade live in the save's own frame): after a dismissal only the
// field reset, the success toast and the close are skipped.
class AdjustInventoryBodyState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("showAdjustInventoryModal creates the modal's state.")
    Q_PROPERTY(tillora::Product product READ product CONSTANT)
    Q_PROPERTY(bool asSheet READ asSheet CONSTANT)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(double adjustment READ adjustment NOTIFY changed)
    Q_PROPERTY(QString adjustmentText READ adjustmentText NOTIFY changed)
    Q_PROPERTY(QString adjustmentPattern READ adjustmentPattern NOTIFY changed)
    Q_PROPERTY(QString costText READ costText NOTIFY changed)
    Q_PROPERTY(QString sellText READ sellText NOTIFY changed)
    Q_PROPERTY(QString reasonText READ reasonText NOTIFY changed)
    Q_PROPERTY(double cost READ cost NOTIFY changed)
    Q_PROPERTY(double sell READ sell NOTIFY changed)
    Q_PROPERTY(double stockDelta READ stockDelta NOTIFY changed)
    Q_PROPERTY(double resultingStock READ resultingStock NOTIFY changed)
    Q_PROPERTY(QString currentStockText READ currentStockText NOTIFY changed)
    Q_PROPERTY(QString resultingStockText READ resultingStockText NOTIFY changed)
    Q_PROPERTY(bool stockChanged READ stockChanged NOTIFY changed)
    Q_PROPERTY(bool costChanged READ costChanged NOTIFY changed)
    Q_PROPERTY(bool sellChanged READ sellChanged NOTIFY changed)
    Q_PROPERTY(bool priceChanged READ priceChanged NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(bool invalid READ invalid NOTIFY changed)
    Q_PROPERTY(bool belowZero READ belowZero NOTIFY changed)
    Q_PROPERTY(bool stockAlreadyZero READ stockAlreadyZero NOTIFY changed)
    Q_PROPERTY(QString headerStatus READ headerStatusName NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool savedSomething READ savedSomething NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString saveLabelKey READ saveLabelKey NOTIFY changed)
    Q_PROPERTY(QString currencySymbol READ currencySymbolText CONSTANT)
    // The pricing section's margin: the chip (none while either price is not above 0), the
    // profit line (a gain, once a price changed) and the loss line (a loss, edited or not).
    Q_PROPERTY(bool hasMargin READ hasMargin NOTIFY changed)
    Q_PROPERTY(bool marginIsLoss READ marginIsLoss NOTIFY changed)
    Q_PROPERTY(QString marginText READ marginText NOTIFY changed)
    Q_PROPERTY(bool profitLineShown READ profitLineShown NOTIFY changed)
    Q_PROPERTY(QVariantMap profitLine READ profitLine NOTIFY changed)
    Q_PROPERTY(bool lossLineShown READ lossLineShown NOTIFY changed)

public:
    static constexpr const char *kCorrection = "CORRECTION";
    static constexpr const char *kDamage = "DAMAGE";

    // catalogue: where a saved product is written. client: the HTTP client the save talks
    // through; it must outlive any save.
    AdjustInventoryBodyState(Product product, bool asSheet, HttpClient &client, CachedProducts catalogue,
                             QObject *parent = nullptr);
    ~AdjustInventoryBodyState() override;

    const Product &product() const { return m_product; }
    bool asSheet() const { return m_asSheet; }
    const QString &kind() const { return m_kind; }
    double adjustment() const { return m_adjustment; }
    const QString &adjustmentText() const { return m_adjustmentText; }
    QString adjustmentPattern() const;
    const QString &costText() const { return m_costText; }
    const QString &sellText() const { return m_sellText; }
    const QString &reasonText() const { return m_reasonText; }
    double cost() const { return m_cost; }
    double sell() const { return m_sell; }

    // Derived on every read.
    double stockDelta() const { return adjustmentDelta(m_kind, m_adjustment); }
    double resultingStock() const { return normalizeStock(m_product.unit, m_product.stock + stockDelta()); }
    QString currentStockText() const { return formatStock(m_product.unit, m_product.stock); }
    QString resultingStockText() const { return formatStock(m_product.unit, resultingStock()); }
    bool stockChanged() const { return stockDelta() != 0; }
    bool costChanged() const { return m_cost != m_product.costPrice; }
    bool sellChanged() const { return m_sell != m_product.sellingPrice; }
    bool priceChanged() const { return costChanged() || sellChanged(); }
    bool hasChanges() const { return stockChanged() || priceChanged(); }
    // The stock would go below 0: rounded, or as sent (stock + delta to 3 decimals), so that
    // a whole-unit product cannot be taken to -0.3 by a removal that rounds to 0.
    bool belowZero() const;
    bool invalid() const { return belowZero() || m_cost < 0 || m_sell < 0; }
    // "DAMAGE" on a product that has nothing left to lose.
    bool stockAlreadyZero() const { return m_kind == QLatin1String(kDamage) && m_product.stock <= 0; }
    StockStatus headerStatus() const { return stockStatusOf(resultingStock(), m_product.lowStockThreshold); }
    QString headerStatusName() const { return stockStatusName(headerStatus()); }
    bool saving() const { return m_saving; }
    bool savedSomething() const { return m_savedSomething; }
    bool canSave() const { return hasChanges() && !invalid() && !m_saving; }
    QString saveLabelKey() const;
    bool isShown() const { return m_shown; }
    QString currencySymbolText() const;
    std::optional<Margin> margin() const { return computeMargin(m_cost, m_sell); }
    bool hasMargin() const { return margin().has_value(); }
    bool marginIsLoss() const;
    // The whole percent, halves away from zero, and "%": "29%", "0%", "-12%" (no plus sign).
    QString marginText() const;
    bool profitLineShown() const;
    // "before", "amount" (the currency symbol and the profit with 2 decimals, not grouped) and
    // "after": "product.profitPerUnit" cut at its "{{amount}}" (none: the whole text, then the amount).
    QVariantMap profitLine() const;
    bool lossLineShown() const { return marginIsLoss(); }

    // The answer of the modal, completed once.
    Completer<AdjustInventoryResult> result() const { return m_result; }

    // The segments: another kind resets the amount to 0; the current kind again does nothing.
    Q_INVOKABLE void setAdjustType(const QString &kind);
    // Stores the amount and writes it into the field (whole values without decimals).
    Q_INVOKABLE void setAdjustment(double value);
    // The stepper: +1 or -1 ("DAMAGE" never below 0).
    Q_INVOKABLE void stepAdjustment(int direction);
    // An edit of a field. False (nothing changes) when the text does not match its pattern.
    Q_INVOKABLE bool typeAdjustment(const QString &text);
    Q_INVOKABLE bool typeCost(const QString &text);
    Q_INVOKABLE bool typeSell(const QString &text);
    // At most 255 characters are kept.
    Q_INVOKABLE void typeReason(const QString &text);

    Q_INVOKABLE void createPurchase();
    // Saved when some request of an earlier save succeeded, else no result.
    Q_INVOKABLE void cancel();
    // Does nothing without changes, when invalid or while a save runs.
    Q_INVOKABLE void save();
    QCoro::Task<void> handleSave();

public slots:
    // The view closed without an answer (outside tap, Escape, back, drag) or went away.
    void viewGone();

signals:
    void changed();
    // The view closes itself on this.
    void closeRequested();

private:
    void close(AdjustInventoryResult result);
    bool typePrice(const QString &text, QString &field, double &value);

    Product m_product;
    bool m_asSheet;
    HttpClient &m_client;
    CachedProducts m_catalogue;
    QString m_adjustmentText = QStringLiteral("0");
    QString m_costText;
    QString m_sellText;
    QString m_reasonText;
    double m_adjustment = 0;
    QString m_kind = QString::fromLatin1(kCorrection);
    double m_cost;
    double m_sell;
    bool m_saving = false;
    bool m_savedSomething = false;
    bool m_shown = true;
    Completer<AdjustInventoryResult> m_result;
};

// Opens the modal for the product over the window that holds context: a dialog from a width
// of 768, else a bottom sheet. Answers once it has closed; dismissed when there is no window.
QCoro::Task<AdjustInventoryResult> showAdjustInventoryModal(QObject *context, Product product);

} // namespace tillora
