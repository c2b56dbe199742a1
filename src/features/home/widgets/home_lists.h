#pragma once

#include "domain/date_time.h"
#include "domain/product.h"
#include "domain/sale.h"
#include "features/home/widgets/home_navigation.h"
#include "features/reports/data/reports_api_service.h"

#include <QColor>
#include <QList>
#include "features/home/widgets/home_card_state.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {


// What a dashboard list card shows below its header, first match: its own error (only while it
// never had its list), placeholders until the list first arrives, the empty line, the rows.
enum class HomeListBody { error, loading, empty, rows };
HomeListBody homeListBody(bool hasError, std::optional<qsizetype> size);

// Zero and negative stock: out of stock.
bool isUrgentStock(double stock);

struct LowStockRowView {
    QString name;
    bool urgent = false;
    QString chip;   // upper-cased
    QString target; // the stock list searched for the product
};
LowStockRowView lowStockRowView(const Product &product, const QString &language);

// "h:mm AP" of the time's own (UTC) clock fields, in the language's locale: a server time is
// shown as the server wrote it, never moved to the device's or the shop's zone.
QString saleTimeText(const DateTime &createdAt, const QString &language);

struct SaleRowView {
    QString title;    // the translation of "payment." + the method in lower case (the key when missing)
    QString subtitle; // time + "  ·  #" + receipt number
    QString amount;
    bool voided = false;
    QString target;
    QString logo; // "qrc:/…" or empty
    int icon = 0;
    QColor accent;
    QColor light;
};
SaleRowView saleRowView(const Sale &sale, const QString &language);

// revenue ÷ max, kept between 0.06 (a sliver stays visible) and 1.
double shareFraction(double revenue, double max);

struct TopSellerRowView {
    int index = 0;    // 0-based rank: 0 gold, 1 silver, 2 bronze, then plain
    QString rank;     // formatNumber(index + 1)
    QString name;
    QString revenue;
    double fraction = 0;
    QString sold;     // "reports.soldCount" with the quantity, upper-cased
};
// max = the largest revenue of the list, at least 1.
QList<TopSellerRowView> topSellerRows(const QList<TopProduct> &products, const QString &language);

// One of the dashboard's three lists (LowStockList, RecentSales, TopSellers), read off the
// provider whenever it notifies, with the rows' texts in the digit language and their taps.
class HomeListState : public HomeCardState {
    Q_OBJECT
    QML_ELEMENT
    // "lowStock", "recent" or "top".
    Q_PROPERTY(QString list READ list WRITE setList NOTIFY changed)
    // "error", "loading", "empty" or "rows".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QVariant error READ error NOTIFY changed)

public:
    explicit HomeListState(QObject *parent = nullptr);

    const QString &list() const { return m_list; }
    void setList(const QString &list);
    HomeListBody bodyKind() const;
    QString body() const;
    QVariantList rows() const;
    QVariant error() const;
    // Where the header's action leads.
    QString allTarget() const;

    void setNavigation(HomeNavigation navigation) { m_navigation = std::move(navigation); }

    Q_INVOKABLE void open(int index);
    Q_INVOKABLE void openAll();

private:
    QString m_list;
    HomeNavigation m_navigation = HomeNavigation::app();
};

} // namespace tillora
