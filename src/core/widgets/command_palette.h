#pragma once

#include "core/utils/debouncer.h"
#include "domain/customer.h"
#include "domain/product.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class LocationNavigator;

// One thing the palette can jump to.
struct PaletteItem {
    int icon = 0;
    QString title;
    QString subtitle; // empty: none
    QString target;   // the location it goes to
};

struct PaletteGroup {
    QString titleKey;
    QList<PaletteItem> items;
};

// The command palette's state: the query, what it finds (cached products, the server's
// customers, the pages and the actions the user may open), the highlighted row and the keys
// that move and pick it. Picking closes the palette first, then goes to the row's location,
// once. Answers that arrive for an older text, or after the palette closed, are dropped.
class CommandPaletteState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{title, items: [{index, icon, title, subtitle}]}], empty groups left out.
    Q_PROPERTY(QVariantList groups READ groupsForView NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int selected READ selected NOTIFY changed)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY changed)

public:
    static constexpr int kMinQueryLength = 2;
    static constexpr std::chrono::milliseconds kCustomerDelay{300};
    static constexpr int kCustomerLimit = 6;

    using ProductSearch = std::function<QCoro::Task<QList<Product>>(QString query)>;
    using CustomerSearch = std::function<QCoro::Task<QList<Customer>>(QString query)>;
    using RolesSource = std::function<QStringList()>;

    explicit CommandPaletteState(QObject *parent = nullptr);
    CommandPaletteState(TimerFactory &timers, QObject *parent = nullptr);
    ~CommandPaletteState() override;

    // Defaults: the cached catalogue, GET "/customers" on the shared client, the app's router,
    // the signed-in user's roles.
    void setProductSearch(ProductSearch search) { m_productSearch = std::move(search); }
    void setCustomerSearch(CustomerSearch search) { m_customerSearch = std::move(search); }
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }
    void setRolesSource(RolesSource roles) { m_roles = std::move(roles); }

    // Every change of the search box.
    Q_INVOKABLE void setQuery(const QString &text);
    Q_INVOKABLE void moveDown();
    Q_INVOKABLE void moveUp();
    // Enter: the highlighted row, clamped into the list; nothing without rows.
    Q_INVOKABLE void activate();
    // A tap on the row at that flat index.
    Q_INVOKABLE void pick(int index);
    Q_INVOKABLE void highlight(int index);
    // The palette was closed without a choice (Escape, a tap outside): nothing more may land.
    Q_INVOKABLE void dismissed();

    QList<PaletteGroup> groups() const;
    QVariantList groupsForView() const;
    int count() const;
    int selected() const { return m_selected; }
    bool isEmpty() const { return count() == 0; }
    QString lastCustomerQuery() const { return m_lastCustomerQuery; }

    // The default customer search: GET "/customers" with search and limit 6.
    static QCoro::Task<QList<Customer>> fetchCustomers(QString query);

signals:
    void changed();
    // Close the palette: a row was picked (its navigation follows at once).
    void closeRequested();

private:
    QCoro::Task<void> searchProducts(QString query);
    QCoro::Task<void> searchCustomers(QString query);
    void go(const QString &target);
    QStringList roles() const;
    LocationNavigator *navigator() const;

    Debouncer m_debounce;
    QString m_query; // trimmed
    QList<Product> m_products;
    QList<Customer> m_customers;
    QString m_lastCustomerQuery;
    int m_selected = 0;
    bool m_open = true;
    ProductSearch m_productSearch;
    CustomerSearch m_customerSearch;
    LocationNavigator *m_navigator = nullptr;
    RolesSource m_roles;
};

} // namespace tillora
