#pragma once

#include "core/widgets/remote_picture.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// A product's picture, scaled to cover the item and clipped to its rounded shape, optionally
// with its colour reduced (the dimmed look of a thumbnail). Loads through the view's network
// access, decodes off the UI thread; a failed load or an undecodable answer ends in Error, so
// the view can show its placeholder instead.
class ProductPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // 1 keeps the colours; 0.3 keeps 30 % of the saturation.
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY saturationChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    // A product picture larger than this is not a thumbnail: it is refused instead of decoded.
    static constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

    explicit ProductPicture(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    double saturation() const { return m_saturation; }
    void setSaturation(double saturation);
    Status status() const { return m_status; }

    void paint(QPainter *painter) override;

    // The picture with each pixel's saturation scaled (Rec. 709 luma weights, alpha kept).
    static QImage saturated(const QImage &image, double saturation);

signals:
    void sourceChanged();
    void radiusChanged();
    void saturationChanged();
    void statusChanged();

private:
    void load();
    void loaded(const QImage &image);
    void setStatus(Status status);
    void rebuildShown();

    QUrl m_source;
    double m_radius = 0;
    double m_saturation = 1;
    Status m_status = Status::Null;
    QImage m_image;
    QImage m_shown;
    RemotePictureLoader m_loader;
};

} // namespace tillora
