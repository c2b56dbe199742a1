// bench_startup's baseline: the same kind of application and window as the runner's, showing one
// plain rectangle, linked to Qt alone.
#include "startup_report.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QQuickView window;
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.setGeometry(0, 0, 1280, 800);
    QQmlComponent component(window.engine());
    component.setData("import QtQuick\nRectangle { color: \"#F8FAFC\" }", QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    window.setContent(QUrl(), &component, root);
    startupbench::watch(window);
    window.show();
    return app.exec();
}
