// The snack bar as the root view places it: its action and close button take a press while a modal
// dialog is open, which is when the app shows it (a receipt that did not print, over the payment
// dialog's success step).
#include "fixtures.h"

#include "core/theme/app_motion.h"
#include "core/widgets/app_snack_bar.h"
#include "platform/motion_settings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestSnackBar : public QObject {
    Q_OBJECT

    MotionSettings m_motion;

private slots:
    void initTestCase()
    {
        AppMotion::instance().attach(&m_motion);
        m_motion.setReducedMotion(true); // the card stands where it ends at once
    }

    void theActionTakesAPressOverAModalDialog()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tillora\n"
                          "Window {\n"
                          "  width: 800; height: 600; visible: true\n"
                          "  Popup { objectName: \"dialog\"; modal: true; x: 200; y: 100; width: 400; height: 300\n"
                          "          closePolicy: Popup.NoAutoClose; Component.onCompleted: open() }\n"
                          "  SnackBarHost { parent: Overlay.overlay; anchors.fill: parent; z: 999999 }\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        int runs = 0;
        AppSnackBar::instance().show(QStringLiteral("Could not connect to the printer."),
                                     QStringLiteral("Use the print dialog"), [&runs] { ++runs; });
        QQuickItem *action = nullptr;
        QTRY_VERIFY((action = findInWindow(*window, QStringLiteral("snackBarAction"))) && action->isVisible());
        QQuickItem *card = findInWindow(*window, QStringLiteral("snackBar"));
        QVERIFY(card);
        // At the bottom of the window, clear of the dialog.
        QTRY_COMPARE(card->mapToScene(QPointF(0, card->height())).y(), 600.0 - 16);

        const QPointF centre = action->mapToScene(QPointF(action->width() / 2, action->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(runs, 1);
        QVERIFY(!AppSnackBar::instance().isShown());

        // The close button too.
        AppSnackBar::instance().show(QStringLiteral("Again"), QStringLiteral("Use the print dialog"), [&runs] { ++runs; });
        QQuickItem *close = findInWindow(*window, QStringLiteral("snackBarClose"));
        QTRY_VERIFY(close && close->isVisible());
        const QPointF closeCentre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, closeCentre.toPoint());
        QTRY_VERIFY(!AppSnackBar::instance().isShown());
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestSnackBar)
#include "test_snack_bar.moc"
