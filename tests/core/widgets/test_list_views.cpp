// The shared list pieces: the keyboard row cursor and its page actions, the table-or-cards
// choice and its cursor frame, product pictures (which addresses load, the dimmed look, the
// placeholder on failure) and the search field's reporting.
#include "fixtures.h"
#include "manual_timers.h"

#include "core/keyboard/page_actions.h"
#include "core/widgets/list_presentation.h"
#include "core/widgets/product_picture.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field_state.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;
using namespace tillora;
using namespace tillora::testing;

class TestListViews : public QObject {
    Q_OBJECT

private slots:
    // "d" Down, "u" Up; -1 for no active row.
    void cursorSteps_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("active");
        QTest::newRow("empty list stays empty") << 0 << "dduu" << -1;
        QTest::newRow("first Up lands on the first row") << 3 << "u" << 0;
        QTest::newRow("Down stops at the last row") << 3 << "ddd" << 2;
        QTest::newRow("then Up") << 3 << "dddu" << 1;
        QTest::newRow("Up stops at the first row") << 3 << "duuu" << 0;
    }

    void cursorSteps()
    {
        QFETCH(int, rows);
        QFETCH(QString, keys);
        QFETCH(int, active);
        RowCursor cursor;
        cursor.setRowCount(rows);
        for (QChar key : keys)
            cursor.step(key == QLatin1Char('d') ? 1 : -1);
        QCOMPARE(cursor.activeRow(), active);
    }

    // Enter is only offered while a row is active, opens only a row still shown, and a list
    // change clears the cursor so the next Down starts over.
    void cursorOpensAndResets()
    {
        RowCursor cursor;
        QSignalSpy opened(&cursor, &RowCursor::openRow);
        PageActionBinding binding;
        auto rebind = [&] { binding.setActionMap(cursor.rowActionMap()); };
        connect(&cursor, &RowCursor::activeRowChanged, &binding, rebind);
        rebind();
        cursor.setRowCount(8);
        QVERIFY(!PageActions::run(PageActionKind::rowOpen));
        QVERIFY(PageActions::run(PageActionKind::rowDown));
        QVERIFY(PageActions::run(PageActionKind::rowDown));
        QVERIFY(PageActions::run(PageActionKind::rowOpen));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toInt(), 1);

        // The list shrinks without telling: the index stays, Enter opens nothing.
        cursor.setRowCount(1);
        QCOMPARE(cursor.activeRow(), 1);
        QVERIFY(PageActions::run(PageActionKind::rowOpen));
        QCOMPARE(opened.count(), 1);

        cursor.resetActiveRow();
        QVERIFY(!PageActions::handlerFor(PageActionKind::rowOpen));
        cursor.step(1);
        QCOMPARE(cursor.activeRow(), 0);

        // A step on a list that emptied clears the cursor.
        cursor.setRowCount(0);
        cursor.step(1);
        QCOMPARE(cursor.activeRow(), -1);
    }

    void tableOrCards_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("breakpoint");
        QTest::addColumn<bool>("table");
        QTest::newRow("1024 at 1024") << 1024.0 << 1024.0 << true;
        QTest::newRow("1023 at 1024") << 1023.0 << 1024.0 << false;
        QTest::newRow("768 at 768") << 768.0 << 768.0 << true;
        QTest::newRow("767 at 768") << 767.0 << 768.0 << false;
    }

    void tableOrCards()
    {
        QFETCH(double, width);
        QFETCH(double, breakpoint);
        QFETCH(bool, table);
        QCOMPARE(ListPresentation::showsTable(width, breakpoint), table);
    }

    void frameAndColumns()
    {
        QVERIFY(ListPresentation::isActiveIndex(2, 2, 3));
        QVERIFY(!ListPresentation::isActiveIndex(1, 2, 3));
        QVERIFY(!ListPresentation::isActiveIndex(3, 3, 3)); // outside the list
        QVERIFY(!ListPresentation::isActiveIndex(0, -1, 3)); // no cursor
        QCOMPARE(ListPresentation::columnWidths({3, 1}, 400), (QList<double>{300, 100}));
        QCOMPARE(ListPresentation::columnWidths({0, 1}, 100), (QList<double>{50, 50}));
        QCOMPARE(ListPresentation::columnWidthsOf({3, 1}, 400), (QVariantList{300.0, 100.0}));
        // Centred where there is room; never past either end of the content.
        QCOMPARE(ListPresentation::centredContentY(1000, 50, 400, 3000, 0), 825.0);
        QCOMPARE(ListPresentation::centredContentY(20, 50, 400, 3000, 0), 0.0);
        QCOMPARE(ListPresentation::centredContentY(2950, 50, 400, 3000, 0), 2600.0);
        QCOMPARE(ListPresentation::centredContentY(100, 50, 400, 300, 0), 0.0);
    }

    void pictureAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("https") << "https://cdn.shop.example/p/1.jpg" << true;
        QTest::newRow("http, upper case scheme") << "HTTP://cdn.shop.example/p/1.jpg" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/assets/images/logo.png" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("no host") << "https:///p.jpg" << false;
        QTest::newRow("relative") << "/uploads/p.jpg" << false;
        QTest::newRow("blank") << "  " << false;
    }

    void pictureAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        QCOMPARE(ListPresentation::isPictureAddress(address), loads);
    }

    // 30 % of the saturation with the Rec. 709 weights; grey and alpha stay as they are.
    void dimmedColours()
    {
        const unsigned red = 0xFFFF0000u;
        const double luma = 0.2126 * 255;
        const auto dimmed = ListPresentation::saturate(red, 0.3);
        QCOMPARE(int((dimmed >> 16) & 0xFF), int(std::lround(luma + (255 - luma) * 0.3)));
        QCOMPARE(int((dimmed >> 8) & 0xFF), int(std::lround(luma * 0.7)));
        QCOMPARE(ListPresentation::saturate(0x80808080u, 0.3), 0x80808080u);
        QCOMPARE(ListPresentation::saturate(0x40123456u, 1.0), 0x40123456u);
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, red);
        image.setPixel(1, 0, 0x00000000u);
        const QImage out = ProductPicture::saturated(image, 0.3);
        QCOMPARE(out.pixel(0, 0), dimmed);
        QCOMPARE(qAlpha(out.pixel(1, 0)), 0);
    }

    // Typing reports once after the pause; Enter and clear report at once and drop what was
    // pending; the text is untrimmed; a field that goes away reports nothing late.
    void searchReporting()
    {
        ManualTimers timers;
        auto state = std::make_unique<SearchFieldState>(timers);
        QSignalSpy reports(state.get(), &SearchFieldState::report);
        state->edited(QStringLiteral("r"));
        timers.advance(100ms);
        state->edited(QStringLiteral("ri"));
        timers.advance(100ms);
        state->edited(QStringLiteral("ric "));
        timers.advance(299ms);
        QCOMPARE(reports.count(), 0);
        timers.advance(1ms);
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.at(0).at(0).toString(), QStringLiteral("ric "));

        state->edited(QStringLiteral("rice"));
        state->submitted(QStringLiteral("rice"));
        QCOMPARE(reports.count(), 2);
        timers.advance(1s);
        QCOMPARE(reports.count(), 2);

        state->edited(QStringLiteral("x"));
        state->cleared();
        QCOMPARE(reports.count(), 3);
        QCOMPARE(reports.at(2).at(0).toString(), QString());
        timers.advance(1s);
        QCOMPARE(reports.count(), 3);

        // The delay is read once: a change after the first edit does not reach the field.
        state->setDebounce(400);
        QCOMPARE(state->debounce(), 300);

        state->edited(QStringLiteral("late"));
        state.reset();
        timers.advance(1s);
        QCOMPARE(reports.count(), 3);
        QCOMPARE(timers.activeCount(), 0);
    }

    void activityDebounce()
    {
        ManualTimers timers;
        SearchFieldState state(timers);
        state.setDebounce(400);
        QSignalSpy reports(&state, &SearchFieldState::report);
        state.edited(QStringLiteral("a"));
        timers.advance(399ms);
        QCOMPARE(reports.count(), 0);
        timers.advance(1ms);
        QCOMPARE(reports.count(), 1);
    }
};

QTEST_MAIN(TestListViews)
#include "test_list_views.moc"
