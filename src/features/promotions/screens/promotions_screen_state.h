#pragma once

#include "core/offline/cached_products.h"
#include "core/scanning/wedge_scanner_mixin.h"
#include "core/widgets/refresh.h"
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
class HttpClient;
class TimerFactory;

// What the promotions screen works with; unset members take the app's own (shared()).
struct PromotionsScreenServices {
    CachedProducts catalogue{nullptr};
    HttpClient *client = nullptr; // null: the shared client
    TimerFactory *timers = nullptr;
    AppStateProvider *appState = nullptr;
    // The shop's zone id for "now" (the signed-in user's).
    std::function<QString()> shopZone;
    std::function<QString()> language;
    std::function<void(const QString &message, const QString &id)> errorToast;
    std::function<void(const QString &message)> successToast;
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
class PromotionsScreenState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(tillora::PromotionsProvider *provider READ provider CONSTANT)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // The visible rows as the cards and the table draw them (see rowView).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The visible rows' ids: changes only when the list does, so that the views keep their
    // delegates (and a focused price field) while a row's texts change; each delegate reads
    // rowFor(id), again at every rowRevision.
    Q_PROPERTY(QStringList rowIds READ rowIds NOTIFY rowIdsChanged)
    Q_PROPERTY(int rowRevision READ rowRevision NOTIFY rowsChanged)
    // "loading", "error", "empty", "rows" or "noMatch".
    Q_PROPERTY(QString body READ body NOTIFY rowsChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY rowsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY rowsChanged)
    Q_PROPERTY(bool scannerOpen READ scannerOpen WRITE setScannerOpen NOTIFY scannerChanged)
    Q_PROPERTY(QVariantList scanItems READ scanItems NOTIFY scanItemsChanged)
    // Raised whenever a price text changes: field bindings read priceText again.
    Q_PROPERTY(int textRevision READ textRevision NOTIFY textsChanged)
    Q_PROPERTY(tillora::WedgeScannerMixin *wedge READ wedge CONSTANT)
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)
    Q_PROPERTY(int mediumFrom READ mediumFrom CONSTANT)
    Q_PROPERTY(QString currencySymbol READ currencySymbolText CONSTANT)

public:
    static constexpr int kWideFrom = 1024;
    static constexpr int kMediumFrom = 768;
    static constexpr int kMinScanLength = 3;

    explicit PromotionsScreenState(QObject *parent = nullptr);
    explicit PromotionsScreenState(PromotionsScreenServices services, QObject *parent = nullptr);
    ~PromotionsScreenState() override;

    PromotionsProvider *provider() const { return m_provider.get(); }
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    QVariantList rows() const { return m_rows; }
    QStringList rowIds() const { return m_rowIds; }
    int rowRevision() const { return m_rowRevision; }
    Q_INVOKABLE QVariantMap rowFor(const QString &id) const { return m_rowById.value(id); }
    QString body() const;
    bool hasChanges() const { return m_provider->hasChanges(); }
    bool saving() const { return m_provider->isSaving(); }
    bool scannerOpen() const { return m_scannerOpen; }
    void setScannerOpen(bool open);
    QVariantList scanItems() const;
    int textRevision() const { return m_textRevision; }
    WedgeScannerMixin *wedge() const { return m_wedge.get(); }
    int wideFrom() const { return kWideFrom; }
    int mediumFrom() const { return kMediumFrom; }
    QString currencySymbolText() const;

    // One row as the views draw it: id, name, sku (upper case), stockText, statusText,
    // statusTone, regularText, regularStruck, costText, removed, dirty, invalid, chip and
    // chipTone (cards: never the discount), tableChip and tableChipTone, stats ({label, value,
    // tone}), scheduleLabel, scheduleSet, imageUrl.
    QVariantMap rowView(const Product &product) const;

    // The price field's text, made on first use from the saved promo price.
    Q_INVOKABLE QString priceText(const QString &id);
    bool hasText(const QString &id) const { return m_texts.contains(id); }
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
    Q_INVOKABLE void setSearch(const QString &text);
    // The store generation of AppStateProvider, read after each change (and once at start).
    Q_INVOKABLE void storeGenerationSeen(int generation);
    Q_INVOKABLE void dispose();

    QCoro::Task<void> refresh() override;
    QCoro::Task<void> handleBarcode(QString code);
    QCoro::Task<void> handleAdd();
    QCoro::Task<void> handleSchedule(QString id);
    QCoro::Task<void> handleSave();

    DateTime shopNow() const;
    QStringList scannedIds() const { return m_scanned; }
    int scanCount(const QString &id) const { return m_scanCounts.value(id); }

signals:
    void viewChanged();
    void rowsChanged();
    void rowIdsChanged();
    void scannerChanged();
    void scanItemsChanged();
    void textsChanged();

private:
    bool shown() const;
    void followCatalog();
    void resetInputs();
    void rebuild();
    void setText(const QString &id, const QString &text);

    PromotionsScreenServices m_services;
    std::unique_ptr<WedgeScannerMixin> m_wedge;
    std::unique_ptr<PromotionsProvider> m_provider;
    QPointer<QObject> m_view;
    int m_storeGenerationSeen = 0;
    bool m_scannerOpen = false;
    QStringList m_scanned;
    QHash<QString, int> m_scanCounts;
    QHash<QString, QString> m_texts;
    int m_textRevision = 0;
    QVariantList m_rows;
    QStringList m_rowIds;
    QHash<QString, QVariantMap> m_rowById;
    int m_rowRevision = 0;
    bool m_disposed = false;
};

} // namespace tillora
