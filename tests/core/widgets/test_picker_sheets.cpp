// The picker sheets, the filter sheet and the date-range picker as they open over a window:
// counted as popups, every row tap reported without closing, the frame chosen by the window
// width, and what each reports when it closes.
#include "fixtures.h"

#include "core/keyboard/modal_tracker.h"
#include "core/services/translations.h"
#include "platform/preferences.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

struct Harness {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> window;
    QQuickWindow *quick() const { return qobject_cast<QQuickWindow *>(window.get()); }
    QObject *popup() const { return window->property("popup").value<QObject *>(); }
    // Walks the visual tree: the rows a list or a repeater makes have no QObject parent
    // below the window, so findChild never reaches them.
    QQuickItem *find(const QString &name) const
    {
        QList<QQuickItem *> pending{quick()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == name)
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    }
    void tap(const QString &name) const;
};

// A window of the given size holding one popup (`popup`) declared by body.
Harness harness(const QByteArray &body, int width, int height)
{
    Harness h;
    h.engine = std::make_unique<QQmlEngine>();
    h.engine->addImportPath(qmlImportDir());
    h.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(h.engine.get());
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tillora\nWindow {\n width: " +
                          QByteArray::number(width) + "; height: " + QByteArray::number(height) +
                          "\n visible: true\n property var popup: thePopup\n" + body + "\n}",
                      QUrl(QStringLiteral("qrc:/harness/Harness.qml")));
    h.window.reset(component.create());
    if (!h.window)
        qWarning() << component.errors();
    return h;
}

// Lets the window lay out and draw what the last change built (a tap rebuilds the calendar's
// cells), so a tap lands where a person would see the item.
void settle(QQuickWindow *window)
{
    QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
    window->requestUpdate();
    drawn.wait(1000);
}

// Taps the item where it is drawn.
void tap(QQuickWindow *window, QQuickItem *item)
{
    if (!item) {
        QTest::qFail("no item to tap", __FILE__, __LINE__);
        return;
    }
    settle(window);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// Looks the item up once the window has settled, since a tap may have rebuilt it.
void Harness::tap(const QString &name) const
{
    settle(quick());
    ::tap(quick(), find(name));
}

} // namespace

class TestPickerSheets : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // The views read the interface language from the app's one Translations.
    Preferences m_prefs;
    Translations m_translations{m_prefs};

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        Translations::setShared(&m_translations);
    }
    void cleanupTestCase() { Translations::setShared(nullptr); }
    void init() { QCOMPARE(ModalTracker::instance().openCount(), 0); }

    // Every tap reports the row's name, also on the selected row; the sheet stays open until
    // its owner closes it. A search without a match shows the empty state.
    void countrySheet()
    {
        Harness h = harness(R"(CountryPickerSheet { id: thePopup; selectedCountry: "Nepal" })", 400, 800);
        QVERIFY(h.window);
        QVERIFY(QTest::qWaitForWindowExposed(h.quick()));
        QSignalSpy picked(h.popup(), SIGNAL(selected(QString)));
        QMetaObject::invokeMethod(h.popup(), "open");
        QTRY_COMPARE(h.popup()->property("opened").toBool(), true);
        QCOMPARE(ModalTracker::instance().openCount(), 1);
        // At most half the window.
        QVERIFY(h.popup()->property("height").toDouble() <= 400);

        QQuickItem *title = h.find(QStringLiteral("pickerTitle"));
        QCOMPARE(title->property("text").toString(), m_translator.text(QStringLiteral("auth.country")));
        QQuickItem *search = h.find(QStringLiteral("pickerSearch"));
        search->setProperty("text", QStringLiteral("nep"));
        QQuickItem *nepal = nullptr;
        QTRY_VERIFY((nepal = h.find(QStringLiteral("countryRow_Nepal"))) && nepal->isVisible());
        QVERIFY(nepal->property("selected").toBool());
        tap(h.quick(), nepal);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("Nepal"));
        QVERIFY(h.popup()->property("visible").toBool());

        search->setProperty("text", QStringLiteral("atlantis"));
        QQuickItem *empty = h.find(QStringLiteral("pickerEmptyText"));
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->property("text").toString(), QStringLiteral("No country found"));

        QMetaObject::invokeMethod(h.popup(), "close");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        // A new opening starts with an empty search.
        QMetaObject::invokeMethod(h.popup(), "open");
        QTRY_COMPARE(search->property("text").toString(), QString());
        QMetaObject::invokeMethod(h.popup(), "close");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
    }

    // The automatic row passes "" and shows as selected for "".
    void timezoneSheet()
    {
        Harness h = harness(R"(TimezonePickerSheet { id: thePopup; selectedZoneId: ""; automaticZone: "Asia/Dhaka"
                                   countryZoneIds: ["Asia/Dhaka"]; otherZoneIds: ["Asia/Kolkata"] })",
                            400, 800);
        QVERIFY(h.window);
        QVERIFY(QTest::qWaitForWindowExposed(h.quick()));
        QSignalSpy picked(h.popup(), SIGNAL(selected(QString)));
        QMetaObject::invokeMethod(h.popup(), "open");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QQuickItem *automatic = nullptr;
        QTRY_VERIFY((automatic = h.find(QStringLiteral("zoneRowAutomatic"))));
        QVERIFY(automatic->property("selected").toBool());
        tap(h.quick(), automatic);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), QString());
        h.tap(QStringLiteral("zoneRow_Asia/Dhaka"));
        QCOMPARE(picked.at(1).at(0).toString(), QStringLiteral("Asia/Dhaka"));
        QMetaObject::invokeMethod(h.popup(), "close");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
    }

    void filterSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("1024: dialog") << 1024 << true;
        QTest::newRow("1023: sheet") << 1023 << false;
    }

    // The frame follows the window width; the close button reports no result, the content's
    // finish() its own.
    void filterSheet()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        Harness h = harness(R"(AppFilterSheet { id: thePopup; title: "Filters"
                                   content: Component { Column { Repeater { model: 40
                                       Rectangle { width: 100; height: 40; objectName: "filterRow" + index } } } } })",
                            width, 700);
        QVERIFY(h.window);
        QVERIFY(QTest::qWaitForWindowExposed(h.quick()));
        QSignalSpy done(h.popup(), SIGNAL(done(QVariant)));
        QMetaObject::invokeMethod(h.popup(), "open");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QCOMPARE(h.popup()->property("asDialog").toBool(), dialog);
        const double popupWidth = h.popup()->property("width").toDouble();
        const double popupHeight = h.popup()->property("height").toDouble();
        if (dialog)
            QCOMPARE(popupWidth, 420.0);
        else
            QVERIFY(popupHeight <= 700 * 0.9 + 0.5);
        // Tall content scrolls under a title row that stays put.
        QQuickItem *scroller = h.find(QStringLiteral("filterScroller"));
        QVERIFY(scroller->property("contentHeight").toDouble() > scroller->height());

        h.tap(QStringLiteral("sheetClose"));
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(!done.at(0).at(0).isValid() || done.at(0).at(0).isNull());
        QCOMPARE(ModalTracker::instance().openCount(), 0);

        QMetaObject::invokeMethod(h.popup(), "open");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QMetaObject::invokeMethod(h.popup(), "finish", Q_ARG(QVariant, QVariant(QStringLiteral("paid"))));
        QTRY_COMPARE(done.count(), 2);
        QCOMPARE(done.at(1).at(0).toString(), QStringLiteral("paid"));
        QCOMPARE(ModalTracker::instance().openCount(), 0);
    }

    // Confirm only with both days; cancel reports none; a confirmed period reports local
    // midnights; the frame follows the window width.
    void dateRangePicker()
    {
        ManualClock clock(QDateTime(QDate(2026, 3, 28), QTime(12, 0), Qt::LocalTime).toUTC());
        Harness h = harness(R"(AppDateRangePicker { id: thePopup })", 1023, 800);
        QVERIFY(h.window);
        QVERIFY(QTest::qWaitForWindowExposed(h.quick()));
        QSignalSpy done(h.popup(), SIGNAL(done(QVariant, QVariant)));
        QMetaObject::invokeMethod(h.popup(), "openRange", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QVERIFY(!h.popup()->property("asDialog").toBool());

        QQuickItem *confirm = h.find(QStringLiteral("calendarConfirm"));
        QCOMPARE(confirm->opacity(), 0.5);
        QQuickItem *next = h.find(QStringLiteral("calendarNext"));
        QVERIFY(!next->isEnabled());
        h.tap(QStringLiteral("calendarDay10"));
        tap(h.quick(), confirm); // ignored: no end yet
        QVERIFY(h.popup()->property("visible").toBool());
        h.tap(QStringLiteral("calendarDay12"));
        QCOMPARE(confirm->opacity(), 1.0);
        tap(h.quick(), confirm);
        QTRY_COMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(done.at(0).at(1).toDateTime(), QDateTime(QDate(2026, 3, 12), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(ModalTracker::instance().openCount(), 0);

        QMetaObject::invokeMethod(h.popup(), "openRange", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        h.tap(QStringLiteral("calendarCancel"));
        QTRY_COMPARE(done.count(), 2);
        QVERIFY(done.at(1).at(0).isNull() || !done.at(1).at(0).isValid());
        QCOMPARE(ModalTracker::instance().openCount(), 0);
    }
};

QTEST_MAIN(TestPickerSheets)
#include "test_picker_sheets.moc"
