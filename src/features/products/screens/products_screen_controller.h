#pragma once

#include "product_screen_services.h"

#include "core/widgets/refresh.h"
#include "features/products/providers/products_provider.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tillora {

class AppStateProvider;

// The wedge scan's way to the new-product form: "" for a code of 3 characters or fewer.
QString productsScanLocation(const QString &code);

// "/products": the catalogue list's actions (open, new, duplicate, delete, wedge scans) and
// its store-switch rule over the list state.
class ProductsScreenController : public QObject, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(tillora::Refreshable)

    // Taken once, when the list state is made.
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY providerChanged)
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(tillora::ProductsProvider *provider READ provider NOTIFY providerChanged)
    // The table-or-cards width, for the view: QML sees no static C++ constant of a created type.
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)

public:
    static constexpr int kWideFrom = 1024;

    explicit ProductsScreenController(QObject *parent = nullptr);
    // `provider` stands in for the list state the screen would make (tests); `appState` gives
    // the store generation.
    ProductsScreenController(ProductScreenServices services, AppStateProvider *appState,
                             std::function<std::unique_ptr<ProductsProvider>(const QString &status)> makeProvider,
                             QObject *parent = nullptr);
    ~ProductsScreenController() override;

    QString status() const { return m_status; }
    void setStatus(const QString &status);
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    ProductsProvider *provider() const { return m_provider.get(); }
    int wideFrom() const { return kWideFrom; }

    // The header's refresh and pull-to-refresh: the list from the server again.
    QCoro::Task<void> refresh() override;

    // Builds the list state and starts its first load.
    Q_INVOKABLE void start();
    Q_INVOKABLE void onWedgeScan(const QString &code);
    Q_INVOKABLE void openNew();
    Q_INVOKABLE void openEdit(const QString &productId);
    Q_INVOKABLE void duplicate(const QString &productId);
    Q_INVOKABLE void openRow(int index);
    Q_INVOKABLE void confirmDelete(const QString &productId, const QString &name);
    // After the frame: a store switch resets the list (a first generation other than 0 too).
    Q_INVOKABLE void storeGenerationSeen(int generation);

    // The delete the confirmation runs; its own errors end in a toast.
    QCoro::Task<void> deleteProduct(QString productId);
    QCoro::Task<void> runDelete(QString productId, QString name);

signals:
    void providerChanged();
    void viewChanged();
    // Each change of the list clears the keyboard row cursor.
    void listChanged();

private:
    ProductScreenServices m_services;
    QPointer<AppStateProvider> m_appState;
    std::function<std::unique_ptr<ProductsProvider>(const QString &)> m_makeProvider;
    QString m_status = QStringLiteral("all");
    QPointer<QQuickItem> m_view;
    std::unique_ptr<ProductsProvider> m_provider;
    int m_lastGeneration = 0;
};

} // namespace tillora
