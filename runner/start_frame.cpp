#include "start_frame.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace tillora {

namespace {

// The splash screen (src/app/router/SplashScreen.qml) before its name block fades in: the logo in
// a centred column whose height, the block's included, is fixed. Plain Qt Quick: it draws before
// the app library is loaded.
constexpr char kStartFrameQml[] = R"(import QtQuick
Rectangle {
    color: "#FFFFFF"
    Image {
        objectName: "startLogo"
        x: (parent.width - width) / 2
        y: (parent.height - 190) / 2
        width: 96
        height: 96
        source: "image://startFrame/logo"
        fillMode: Image.PreserveAspectFit
    }
}
)";

// The start frame's logo, read as the PNG it is. An image view left to guess the format first
// loads every image format plugin of the system and the libraries they need (JPEG, TIFF, WebP,
// MNG), about 8 ms before the first frame; the splash screen's own view of the logo pays that
// later, while the app is built. The launcher carries its own copy of the logo
// (start_frame.qrc): the app library's pictures are not loaded yet.
class StartLogoProvider : public QQuickImageProvider {
public:
    StartLogoProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        QImageReader reader(QStringLiteral(":/tillora/start/logo.png"), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

void showStartFrame(QQuickView &view)
{
    if (!qGuiApp)
        return;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::white);
    if (!view.engine()->imageProvider(QStringLiteral("startFrame")))
        view.engine()->addImageProvider(QStringLiteral("startFrame"), new StartLogoProvider);
    // The view deletes the component with its root when the app sets its own source.
    auto *component = new QQmlComponent(view.engine(), &view);
    component->setData(kStartFrameQml, QUrl());
    auto *root = qobject_cast<QQuickItem *>(component->create());
    if (!root) {
        // The app's own first frame comes a little later.
        delete component;
        return;
    }
    view.setContent(QUrl(), component, root);
    view.show();
    QEventLoop drawn;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &drawn, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(1000, &drawn, &QEventLoop::quit);
    drawn.exec();
}

} // namespace tillora
