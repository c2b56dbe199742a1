#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The rules of the shared list views (table or cards, row frames, product pictures, status
// pills). QML reaches them as the singleton "ListPresentation".
class ListPresentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int cardGap MEMBER m_cardGap CONSTANT)
    Q_PROPERTY(int cardRadius MEMBER m_cardRadius CONSTANT)
    Q_PROPERTY(int frameScrollMs MEMBER m_frameScrollMs CONSTANT)
    Q_PROPERTY(double dimmedSaturation MEMBER m_dimmedSaturation CONSTANT)
    Q_PROPERTY(double dimmedOpacity MEMBER m_dimmedOpacity CONSTANT)

public:
    static constexpr int kCardGap = 12;
    static constexpr int kCardRadius = 16;
    // The active row's frame scrolls it to the middle of its list this fast.
    static constexpr int kFrameScrollMs = 150;
    static constexpr double kDimmedSaturation = 0.3;
    static constexpr double kDimmedOpacity = 0.7;

    explicit ListPresentation(QObject *parent = nullptr);

    Q_INVOKABLE static bool showsTable(double windowWidth, double breakpoint) { return windowWidth >= breakpoint; }
    // Whether row `index` carries the cursor frame; -1 (or anything out of range) means none.
    Q_INVOKABLE static bool isActiveIndex(int index, int activeIndex, int count)
    {
        return activeIndex >= 0 && activeIndex < count && index == activeIndex;
    }
    // Column widths from their flex shares; a share below 1 counts as 1.
    static QList<double> columnWidths(const QList<int> &flexes, double width);
    // The same for a view's array of shares.
    Q_INVOKABLE static QVariantList columnWidthsOf(const QVariantList &flexes, double width);
    // Where a scroll view's content must start so that an item is centred in it, within the
    // content's bounds.
    Q_INVOKABLE static double centredContentY(double itemTop, double itemHeight, double viewHeight,
                                              double contentHeight, double originY);
    // Only http and https picture addresses from server data are loaded; anything else (file,
    // data, qrc, blank, malformed) shows the placeholder.
    Q_INVOKABLE static bool isPictureAddress(const QString &address);
    Q_INVOKABLE static QString pillText(const QString &text) { return text.toUpper(); }
    // The dimmed look of a picture: each pixel's saturation kept at `saturation` with the
    // Rec. 709 luma weights, alpha unchanged. Pixels as 0xAARRGGBB.
    static unsigned saturate(unsigned argb, double saturation);
    Q_INVOKABLE static QColor saturatedColor(const QColor &color, double saturation);

private:
    int m_cardGap = kCardGap;
    int m_cardRadius = kCardRadius;
    int m_frameScrollMs = kFrameScrollMs;
    double m_dimmedSaturation = kDimmedSaturation;
    double m_dimmedOpacity = kDimmedOpacity;
};

} // namespace tillora
