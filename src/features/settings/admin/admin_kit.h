#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The measures the administration pages (stores, staff) and their dialogs share.
struct AdminLayout {
    static constexpr int kMaxContentWidth = 1280;
    static constexpr int kGridGap = 16;
    // From this window width the header's refresh button serves; below it the page pulls to refresh.
    static constexpr int kNoPullFrom = 1024;
    // From this window width the dialogs put two fields in one row.
    static constexpr int kFormWideFrom = 768;
    static constexpr int kEdgeGap = 16;
    static constexpr int kStoreFormMaxWidth = 512;
    static constexpr int kInviteMaxWidth = 576;

    // Card columns of both pages: 3 from a window width of 1280, 2 from 1024, else 1.
    static constexpr int columnsFor(double windowWidth)
    {
        return windowWidth >= 1280 ? 3 : windowWidth >= 1024 ? 2 : 1;
    }
    static constexpr bool pullsToRefresh(double windowWidth) { return windowWidth < kNoPullFrom; }
    // Rows a grid of `count` cards takes in `columns` (at least 1); the last row is padded with empty cells.
    static constexpr int rowsFor(int count, int columns)
    {
        const int c = columns < 1 ? 1 : columns;
        return count <= 0 ? 0 : (count + c - 1) / c;
    }
    // The width of one cell when `columns` share `width` with the gaps between them.
    static constexpr double cellWidth(double width, int columns)
    {
        const int c = columns < 1 ? 1 : columns;
        const double w = (width - kGridGap * (c - 1)) / c;
        return w < 0 ? 0 : w;
    }
    // A dialog of at most `maxWidth`, kept kEdgeGap clear of both window edges.
    static constexpr double dialogWidth(double windowWidth, double maxWidth)
    {
        const double room = windowWidth - 2 * kEdgeGap;
        const double w = room < maxWidth ? room : maxWidth;
        return w < 0 ? 0 : w;
    }
    // The page's outer spacing, wider on wider windows.
    static constexpr int pageMargin(double windowWidth)
    {
        return windowWidth >= 1024 ? 32 : windowWidth >= 768 ? 24 : 16;
    }
};

// AdminLayout for the views.
class AdminKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maxContentWidth READ maxContentWidth CONSTANT)
    Q_PROPERTY(int gridGap READ gridGap CONSTANT)
    Q_PROPERTY(int formWideFrom READ formWideFrom CONSTANT)
    Q_PROPERTY(int edgeGap READ edgeGap CONSTANT)
    Q_PROPERTY(int storeFormMaxWidth READ storeFormMaxWidth CONSTANT)
    Q_PROPERTY(int inviteMaxWidth READ inviteMaxWidth CONSTANT)

public:
    explicit AdminKit(QObject *parent = nullptr) : QObject(parent) {}

    int maxContentWidth() const { return AdminLayout::kMaxContentWidth; }
    int gridGap() const { return AdminLayout::kGridGap; }
    int formWideFrom() const { return AdminLayout::kFormWideFrom; }
    int edgeGap() const { return AdminLayout::kEdgeGap; }
    int storeFormMaxWidth() const { return AdminLayout::kStoreFormMaxWidth; }
    int inviteMaxWidth() const { return AdminLayout::kInviteMaxWidth; }

    Q_INVOKABLE int columnsFor(double windowWidth) const { return AdminLayout::columnsFor(windowWidth); }
    Q_INVOKABLE bool pullsToRefresh(double windowWidth) const { return AdminLayout::pullsToRefresh(windowWidth); }
    Q_INVOKABLE int rowsFor(int count, int columns) const { return AdminLayout::rowsFor(count, columns); }
    Q_INVOKABLE double cellWidth(double width, int columns) const { return AdminLayout::cellWidth(width, columns); }
    Q_INVOKABLE double dialogWidth(double windowWidth, double maxWidth) const
    {
        return AdminLayout::dialogWidth(windowWidth, maxWidth);
    }
    Q_INVOKABLE int pageMargin(double windowWidth) const { return AdminLayout::pageMargin(windowWidth); }
    // The colour of a card tone ("indigo", "blue", "amber", "rose", "green"); slate for any other.
    Q_INVOKABLE QColor toneColor(const QString &tone) const
    {
        if (tone == QLatin1String("indigo"))
            return QColor(0x4F, 0x46, 0xE5);
        if (tone == QLatin1String("blue"))
            return QColor(0x25, 0x63, 0xEB);
        if (tone == QLatin1String("amber"))
            return QColor(0xD9, 0x77, 0x06);
        if (tone == QLatin1String("rose"))
            return QColor(0xE1, 0x1D, 0x48);
        if (tone == QLatin1String("green"))
            return QColor(0x05, 0x96, 0x69);
        return QColor(0x64, 0x74, 0x8B);
    }
};

} // namespace tillora
