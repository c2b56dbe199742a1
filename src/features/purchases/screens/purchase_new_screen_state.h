#pragma once

#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/widgets/product_picker_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class QQuickItem;

namespace tillora {

class AppDatabase;
class HttpClient;
class LocationNavigator;
class Preferences;
class SaleSubmitter;
class TimerFactory;

// The new-purchase screen's state: it owns the form state and runs the screen's actions
// (save with its toasts and return, the date, adding and picking lines, leaving, the store
// switch). Every wait checks that the screen is still shown before it acts.
class PurchaseNewScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::PurchaseNewProvider *provider READ provider CONSTANT)
    // The route's supplier name, put into the vendor field once, at start.
    Q_PROPERTY(QString supplier READ supplier WRITE setSupplier NOTIFY changed)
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

public:
    // On the app's services: the signed-in user's shop zone and country, the local database,
    // the outbox and the router.
    explicit PurchaseNewScreenState(QObject *parent = nullptr);
    PurchaseNewScreenState(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                           std::optional<QString> country, HttpClient &client, Preferences &preferences,
                           TimerFactory &timers, LocationNavigator *navigator, QObject *parent = nullptr);
    ~PurchaseNewScreenState() override;

    PurchaseNewProvider *provider() const { return m_provider; }
    QString supplier() const { return m_supplier; }
    void setSupplier(const QString &name);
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

private:
    QCoro::Task<std::optional<FeaturedProducts>> supplierFeatured();
    QCoro::Task<void> runAddItem(QPointer<QQuickItem> context);
    QCoro::Task<void> runPickLine(QPointer<PurchaseFormItem> line, QPointer<QQuickItem> context);
    QCoro::Task<void> runLeave(QPointer<QQuickItem> context, QString target, bool back);
    void goBack();
    QString language() const;

    AppDatabase *m_database;
    QString m_zone;
    PurchaseNewProvider *m_provider;
    LocationNavigator *m_navigator;
    QStringList m_tenders;
    QString m_phoneHint;
    QString m_supplier;
    bool m_supplierApplied = false;
    int m_storeGeneration = 0;
    bool m_disposed = false;
};

} // namespace tillora
