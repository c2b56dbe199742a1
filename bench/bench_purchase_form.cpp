// The new-purchase form with 200 lines: a keystroke in one line's quantity must update that
// card, the grand total and the save button within one 60 Hz frame (16.7 ms). Each sample types
// one digit into the focused quantity field and draws the frame (polish, sync, render). The
// baseline types into a bare text field above 200 plain rows in the same window size, so the
// ratio is what the form itself costs per keystroke.
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "features/purchases/screens/purchase_new_screen_state.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "domain/clock.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>

using namespace tillora;
using namespace tillora::testing;

namespace {

constexpr int kLines = 200;
// Six rounds of ten digits, since typeKeys empties the field at keys 0, 10, 20, 30, 40 and 50.
constexpr int kKeys = 60;
constexpr double kFrameMs = 16.7;

// Takes the list by value, so sorting leaves the caller's samples in typing order. For an even
// count it returns the upper of the two middle values: with 60 samples, index 30 of the sorted
// list.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// Depth-first search of the visual tree below root; root itself is not tested. It follows
// childItems rather than QObject children, so it also reaches items a Repeater created. Returns
// null when no item has the name.
QQuickItem *findChildItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findChildItem(child, name))
            return found;
    }
    return nullptr;
}

// Types one digit at a time into the focused field, each drawn before the next; every tenth
// key empties the field again so the texts stay short.
QList<double> typeKeys(QQuickView &view, QQuickItem *field)
{
    QList<double> ms;
    for (int i = 0; i < kKeys; ++i) {
        // Emptying and redrawing happen before the timer starts, so no sample pays for them. Key 0
        // does this too, which removes whatever the field held at first.
        if (i % 10 == 0) {
            field->setProperty("text", QString());
            view.grabWindow();
        }
        QElapsedTimer timer;
        timer.start();
        // The key goes to the window, which passes it to the item with active focus, so the caller
        // must have focused the field first.
        QTest::keyClick(&view, Qt::Key_1);
        QCoreApplication::processEvents();
        // grabWindow renders before it returns, which puts the whole frame inside the sample. It
        // also reads the image back, a cost the form and the baseline both carry.
        view.grabWindow();
        ms.append(timer.nsecsElapsed() / 1e6);
    }
    return ms;
}

} // namespace

// Runs the same typeKeys loop twice in one window, first on the real form and then on a bare
// field, so both medians come from the same renderer and size. Only the form's median is held to
// the frame limit; the baseline is just reported.
class BenchPurchaseForm : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        // Installing does not hand over ownership, so the translator is a member and outlives the
        // test that uses it.
        QCoreApplication::installTranslator(&m_translator);
    }

    void keystrokeInATwoHundredLineForm()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        for (const char *path : {"/stock-purchases/vendors", "/suppliers"})
            backend.on("GET", path, FakeResponse::json(QJsonArray()));
        // Set before the auth provider is built on this same shared client, so its requests go to
        // the fake backend.
        ApiClient::client().setBaseUrl(QUrl(backend.baseUrl()));
        MemorySecureStore secrets;
        Preferences prefs;
        AuthProvider auth(secrets, prefs, Clock::shared(), ApiClient::client());
        // The stored session has finished loading before setAuth puts the owner in place, so the
        // two do not overlap.
        QVERIFY(QTest::qWaitFor([&] { return auth.isLoaded(); }, 5000));
        UserInfo owner;
        owner.id = "u-owner";
        owner.role = Role::owner;
        owner.roles = {Role::owner};
        owner.organizationCountry = QStringLiteral("BD");
        awaitTask(auth.setAuth(QStringLiteral("token"), owner, {}));
        // The shared pointer refers to a local, so it is set before the screen loads and cleared
        // again once the view is gone.
        AuthProvider::setShared(&auth);

        QStringList errors;
        auto view = loadModuleView("features/purchases/screens/PurchaseNewScreen.qml", &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(1280, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *form = view->rootObject()->property("form").value<PurchaseNewScreenState *>();
        QVERIFY(form && form->provider());
        PurchaseNewProvider *provider = form->provider();
        for (int i = 0; i < kLines; ++i) {
            Product p;
            p.id = QStringLiteral("p%1").arg(i);
            p.name = QStringLiteral("Product number %1 of the shelf").arg(i);
            p.costPrice = 10 + i % 50;
            p.sellingPrice = p.costPrice * 1.2;
            p.stock = i % 30;
            provider->applyScanned(p);
        }
        QCOMPARE(provider->itemCount(), kLines);
        // Waits for the last line's card and then draws once, so building the cards does not fall
        // into the first sample.
        QTRY_VERIFY(findInWindow(*view, "purchaseLine_" + QString::number(provider->items().last()->key())));
        view->grabWindow();

        // The top card's quantity field has the keyboard.
        PurchaseFormItem *line = provider->items().first();
        QQuickItem *card = findInWindow(*view, "purchaseLine_" + QString::number(line->key()));
        // Searched for inside this one card, because the field's name, unlike the card's, carries
        // no line key.
        QQuickItem *quantity = findChildItem(card, "purchaseLineQuantity");
        QVERIFY(quantity);
        quantity->forceActiveFocus();
        // Without active focus the keys would miss the field and the samples would time frames in
        // which nothing changed.
        QVERIFY(quantity->hasActiveFocus());
        const QList<double> realMs = typeKeys(*view, quantity);
        // The field is last emptied at key 50 and ten digits follow, so an empty text here means
        // the typing was lost.
        QVERIFY2(!line->quantityText().isEmpty(), "the keys did not reach the line");
        QVERIFY(form->canSave());
        // Compares the total on screen with the form's own, so the timed keystrokes are known to
        // have reached the display.
        QCOMPARE(findInWindow(*view, "grandTotal")->property("text").toString(), form->totalText());

        // The bare baseline: one text field above 200 plain rows.
        QQmlComponent bare(view->engine());
        // The row count is a literal inside the QML text and has to be changed together with
        // kLines. The alias on the root lets the test reach the text field.
        bare.setData("import QtQuick\nimport QtQuick.Controls\n"
                     "Flickable { anchors.fill: parent; contentHeight: column.height\n"
                     "  property alias field: field\n"
                     "  Column { id: column; width: parent.width\n"
                     "    TextField { id: field; width: 200 }\n"
                     "    Repeater { model: 200; Rectangle { width: column.width; height: 120;"
                     " border.color: \"#E2E8F0\"; Text { text: \"Row \" + index } } } } }",
                     QUrl());
        std::unique_ptr<QObject> bareRoot(bare.create());
        QVERIFY2(bareRoot, qPrintable(bare.errorString()));
        // Hidden, the form is no longer drawn, so the baseline's frames hold only the bare field
        // and its rows.
        view->rootObject()->setProperty("visible", false);
        auto *bareItem = qobject_cast<QQuickItem *>(bareRoot.get());
        // The visual parent makes the item part of the window's scene and gives its anchors
        // something to fill; bareRoot still owns it.
        bareItem->setParentItem(view->contentItem());
        auto *bareField = bareRoot->property("field").value<QQuickItem *>();
        bareField->forceActiveFocus();
        view->grabWindow();
        const QList<double> bareMs = typeKeys(*view, bareField);

        const double real50 = median(realMs);
        const double bare50 = median(bareMs);
        qInfo("%d lines: a keystroke in one quantity, drawn: median %.2f ms (max %.2f), bare field %.2f ms, "
              "ratio %.1f; target %.1f ms",
              kLines, real50, *std::max_element(realMs.begin(), realMs.end()), bare50,
              bare50 > 0 ? real50 / bare50 : 0, kFrameMs);
        // The bare item goes first, since it was made by the view's engine and sits in its window.
        // The view goes next, while the shared auth provider is still set for its screen.
        bareRoot.reset();
        view.reset();
        AuthProvider::setShared(nullptr);
        // Checked last because a failing QVERIFY2 returns at once, which would skip the report and
        // the teardown above.
        QVERIFY2(real50 <= kFrameMs, "a keystroke in the form takes longer than a frame");
    }
};

QTEST_MAIN(BenchPurchaseForm)
#include "bench_purchase_form.moc"
