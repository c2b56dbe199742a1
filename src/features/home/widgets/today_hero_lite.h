#pragma once

#include "features/home/widgets/home_navigation.h"

#include "features/home/widgets/home_card_state.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {


// What the today card of users who are not owners or admins is drawn from.
struct TodayHeroLiteInput {
    bool canPos = false;
    std::optional<qint64> todaySaleCount;
    std::optional<int> lowStockCount;
    std::optional<int> outOfStockCount;
    bool loading = false;
    bool hasSummaryError = false;
    double windowWidth = 0;
};

enum class TodayHeroLiteFace { sell, stock };

struct TodayHeroLiteValues {
    // The seller's card when the user may open the sale screen, else the stock keeper's (also
    // for a user who may do neither: its counts then stay absent).
    TodayHeroLiteFace face = TodayHeroLiteFace::stock;
    bool compact = false;
    // Seller's card: one row (caption over the figure, the button at its natural width) when
    // compact without an error, else a column.
    bool oneRow = false;
    bool showsError = false;
    bool figureLoading = false;
    QString figure; // "3 sales", or "—" while the server's count is absent
    bool buttonFullWidth = false;
    QString lowText;
    QString outText;
    bool lowLoading = false;
    bool outLoading = false;
};

inline constexpr double kHeroLiteCompactBelow = 768;

// The counts in the language's digits; the seller's figure is the server's count of today's
// sales alone (sales still queued on this device are not added).
TodayHeroLiteValues todayHeroLiteValues(const TodayHeroLiteInput &input, const QString &language);

// TodayHeroLite.qml's figures and taps, recomputed whenever the provider notifies or the
// window width changes.
class TodayHeroLiteState : public HomeCardState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    // "sell" or "stock".
    Q_PROPERTY(QString face READ face NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(bool oneRow READ oneRow NOTIFY changed)
    Q_PROPERTY(bool showsError READ showsError NOTIFY changed)
    Q_PROPERTY(bool figureLoading READ figureLoading NOTIFY changed)
    Q_PROPERTY(QString figureText READ figureText NOTIFY changed)
    Q_PROPERTY(bool buttonFullWidth READ buttonFullWidth NOTIFY changed)
    Q_PROPERTY(QString lowText READ lowText NOTIFY changed)
    Q_PROPERTY(QString outText READ outText NOTIFY changed)
    Q_PROPERTY(bool lowLoading READ lowLoading NOTIFY changed)
    Q_PROPERTY(bool outLoading READ outLoading NOTIFY changed)
    Q_PROPERTY(QVariant error READ error NOTIFY changed)

public:
    explicit TodayHeroLiteState(QObject *parent = nullptr);

    qreal windowWidth() const { return m_width; }
    void setWindowWidth(qreal width);

    TodayHeroLiteValues values() const;
    QString face() const;
    bool compact() const { return values().compact; }
    bool oneRow() const { return values().oneRow; }
    bool showsError() const { return values().showsError; }
    bool figureLoading() const { return values().figureLoading; }
    QString figureText() const { return values().figure; }
    bool buttonFullWidth() const { return values().buttonFullWidth; }
    QString lowText() const { return values().lowText; }
    QString outText() const { return values().outText; }
    bool lowLoading() const { return values().lowLoading; }
    bool outLoading() const { return values().outLoading; }
    QVariant error() const;

    void setNavigation(HomeNavigation navigation) { m_navigation = std::move(navigation); }

    // "/pos" by plain navigation; the other two with a way back home.
    Q_INVOKABLE void sellNow();
    Q_INVOKABLE void openInventory();
    Q_INVOKABLE void newPurchase();

private:
    qreal m_width = 0;
    HomeNavigation m_navigation = HomeNavigation::app();
};

} // namespace tillora
