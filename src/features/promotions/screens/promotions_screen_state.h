#pragma once

#include "core/offline/cached_products.h"
#include "core/scanning/wedge_scanner_mixin.h"
#include "core/widgets/board_screen_state.h"
#include "domain/date_time.h"
#include "domain/product.h"
#include "features/promotions/providers/promotions_provider.h"
#include "features/promotions/widgets/promo_schedule.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppStateProvider;

// What the promotions screen works with; unset members take the app's own (shared()).
struct PromotionsScreenServices : BoardScreenServices {
    AppStateProvider *appState = nullptr;
    // The shop's zone id for "now" (the signed-in user's).
    std::function<QString()> shopZone;
    std::function<void(const QString &message, const QString &id)> errorToast;
    std::function<void(const QString &sound)> play;
    // The product picker: the chosen products in the order chosen, or none when dismissed.
    std::function<QCoro::Task<std::optional<QList<Product>>>(QObject *context, QStringList listedIds)> pickProducts;
    // The schedule modal: a schedule, or none when closed.
    std::function<QCoro::Task<std::optional<PromoSchedule>>(QObject *context, QString name, std::optional<DateTime> start,
                                                            std::optional<DateTime> end, DateTime now)>
        editSchedule;
    // Keys for the wedge scanner (tests drive them by hand).
    WedgeScannerMixin::MicrosClock wedgeClock;

    static PromotionsScreenServices shared();
    PromotionsScreenServices withDefaults() const;
};

// "/promotions": the promo-price editor over its own PromotionsProvider. It owns the price
// field texts (per product id, so that recreated delegates keep them), the row texts the views
// show, the visit's scans and the hand-offs to the picker, the schedule modal and the save.
// Text written here (the seed, following the catalogue, a reset) never makes a draft: only
// editPrice, the fields' edit entry point, does.
class PromotionsScreenState : public BoardScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::PromotionsProvider *provider READ provider CONSTANT)
    // The visible rows as the cards and the table draw them (see rowView).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool scannerOpen READ scannerOpen WRITE setScannerOpen NOTIFY scannerChanged)
    Q_PROPERTY(QVariantList scanItems READ scanItems NOTIFY scanItemsChanged)
    Q_PROPERTY(tillora::WedgeScannerMixin *wedge READ wedge CONSTANT)
    Q_PROPERTY(int mediumFrom READ mediumFrom CONSTANT)

public:
    static constexpr int kMediumFrom = 768;
    static constexpr int kMinScanLength = 3;

    explicit PromotionsScreenState(QObject *parent = nullptr);
    explicit PromotionsScreenState(PromotionsScreenServices services, QObject *parent = nullptr);
    ~PromotionsScreenState() override;

    PromotionsProvider *provider() const { return m_provider.get(); }
    QVariantList rows() const { return m_rows; }
    // "loading", "error", "empty", "rows" or "noMatch".
    QString body() const override;
    bool scannerOpen() const { return m_scannerOpen; }
    void setScannerOpen(bool open);
    QVariantList scanItems() const;
    WedgeScannerMixin *wedge() const { return m_wedge.get(); }
    int mediumFrom() const { return kMediumFrom; }

    // One row as the views draw it: id, name, sku (upper case), stockText, statusText,
    // statusTone, regularText, regularStruck, costText, removed, dirty, invalid, chip and
    // chipTone (cards: never the discount), tableChip and tableChipTone, stats ({label, value,
    // tone}), scheduleLabel, scheduleSet, imageUrl.
    QVariantMap rowView(const Product &product) const;

    // The price field's text, made on first use from the saved promo price.
    Q_INVOKABLE QString priceText(const QString &id);
    bool hasText(const QString &id) const { return BoardScreenState::hasText(id); }
    // The field's edit entry point: a user's keystroke. Stores the text and sets the price.
    Q_INVOKABLE void editPrice(const QString &id, const QString &text);

    Q_INVOKABLE void onWedgeScan(const QString &code);
    // Camera codes, as detected.
    Q_INVOKABLE void scanDetected(const QString &code);
    Q_INVOKABLE void toggleScanner() { setScannerOpen(!m_scannerOpen); }
    Q_INVOKABLE void add();
    Q_INVOKABLE void schedule(const QString &id);
    Q_INVOKABLE void save();
    // The keyboard's save: only with changes and no save running.
    Q_INVOKABLE void pageSave();
    Q_INVOKABLE void removeRow(const QString &id);
    Q_INVOKABLE void restoreRow(const QString &id);

    QCoro::Task<void> handleBarcode(QString code);
    QCoro::Task<void> handleAdd();
    QCoro::Task<void> handleSchedule(QString id);
    QCoro::Task<void> handleSave();

    DateTime shopNow() const;
    QStringList scannedIds() const { return m_scanned; }
    int scanCount(const QString &id) const { return m_scanCounts.value(id); }

signals:
    void scannerChanged();
    void scanItemsChanged();

protected:
    void storeSwitched() override;
    void disposing() override;

private:
    void followCatalog();
    void resetInputs();
    void rebuild();

    PromotionsScreenServices m_services;
    std::unique_ptr<WedgeScannerMixin> m_wedge;
    std::unique_ptr<PromotionsProvider> m_provider;
    bool m_scannerOpen = false;
    QStringList m_scanned;
    QHash<QString, int> m_scanCounts;
    QVariantList m_rows;
};

} // namespace tillora
