#pragma once

#include "features/home/utils/attention.h"
#include "features/home/widgets/home_navigation.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tillora {

// How an attention row is drawn: its accent (the badge), a light tint for its border and a
// lighter one for its fill, and its icon.
struct AttentionVisual {
    QColor accent;
    QColor border;
    QColor fill;
    char32_t icon = 0;
};

// The row's text in the home cards' digit language: {count} = formatNumber of the count and
// {amount} = formatTotal of the amount, 0 for either when the row has none.
QString attentionLabel(const AttentionRow &row, const QString &language);
AttentionVisual attentionVisual(AttentionKind kind);
// Where the row's tap leads (with a way back home); none for closeDay, whose tap is the
// dashboard's count-the-drawer action.
std::optional<QString> attentionTarget(AttentionKind kind);
// The row's tap.
void openAttention(const AttentionRow &row, const HomeNavigation &navigation, const std::function<void()> &countDrawer);
std::optional<AttentionKind> attentionKindNamed(const QString &name);

// The attention card of AttentionList.qml: the rows the dashboard hands over (in its order),
// placeholders until the first load has ended, then the rows or the all-clear box. The card
// never shows an error: a failed group simply gives no row.
class AttentionListState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // { kind, count, amount } maps, as HomeProvider.attention gives them.
    Q_PROPERTY(QVariantList rows READ rowValues WRITE setRowValues NOTIFY changed)
    Q_PROPERTY(bool loadedOnce READ loadedOnce WRITE setLoadedOnce NOTIFY changed)
    // "placeholder", "rows" or "allClear".
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QColor tone READ tone NOTIFY changed)
    // The number of rows, formatted; empty without rows.
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // { kind, label, accent, border, fill, icon } per row.
    Q_PROPERTY(QVariantList rowViews READ rowViews NOTIFY changed)

public:
    explicit AttentionListState(QObject *parent = nullptr);

    const QList<AttentionRow> &rows() const { return m_rows; }
    void setRows(const QList<AttentionRow> &rows);
    QVariantList rowValues() const;
    void setRowValues(const QVariantList &rows);
    bool loadedOnce() const { return m_loadedOnce; }
    void setLoadedOnce(bool loaded);
    QString body() const;
    QColor tone() const;
    QString countText() const;
    QVariantList rowViews() const;

    void setNavigation(HomeNavigation navigation) { m_navigation = std::move(navigation); }

    // The row's tap: its page with a way back, or countDrawerRequested for closeDay.
    Q_INVOKABLE void open(int index);

signals:
    void changed();
    void countDrawerRequested();

private:
    QList<AttentionRow> m_rows;
    bool m_loadedOnce = false;
    HomeNavigation m_navigation = HomeNavigation::app();
};

} // namespace tillora
