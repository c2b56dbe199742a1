// Draws one QML file of the app's views into a window of the given size and saves a picture
// of it, for looking at shared views before a screen uses them:
//   tillora-view-harness <file.qml> <out.png> [width height [wait-ms]]
// The file imports Tillora and may open its popups as it completes.
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "fixtures.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: tillora-view-harness <file.qml> <out.png> [width height [wait-ms]]\n");
        return 2;
    }
    const int width = args.size() > 4 ? args.at(3).toInt() : 1280;
    const int height = args.size() > 4 ? args.at(4).toInt() : 800;
    const int waitMs = args.size() > 5 ? args.at(5).toInt() : 600;

    tillora::loadShippedFonts();
    tillora::AppTheme::applyTo(app);
    tillora::JsonTranslator translator;
    translator.loadLanguage(QStringLiteral("en"), tillora::Translations::kDefaultDirectory);
    QCoreApplication::installTranslator(&translator);

    QQuickView view;
    view.engine()->addImportPath(tillora::testing::qmlImportDir());
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(QColor(0xF8FAFC));
    view.resize(width, height);
    view.setSource(QUrl::fromLocalFile(args.at(1)));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();
    QTimer::singleShot(waitMs, &app, [&] {
        const bool saved = view.grabWindow().save(args.at(2));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
