// The shop-rule cards: the tax card's dirty and rate rules, what its saves and switches send, the session following
// each accepted change (also after the card was closed), the failed load keeping the tax ID safe; the discount limit's
// parsing and footnote; the shop clock's box text, picker lists and save into the session.
#include "settings_rig.h"

#include "core/network/api_client.h"
#include "core/utils/time_zones.h"
#include "features/settings/widgets/shop_rule_cards.h"

#include <QScopeGuard>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// An empty id leaves the field unset instead of storing an empty text, so a shop without a tax ID
// can be told from one with a blank ID. The rate need not be among the offered rates: rows below
// use 15, which matches none of the three chips.
ShopTaxSettings taxOn(const QString &taxId, double rate)
{
    ShopTaxSettings s;
    s.enabled = true;
    if (!taxId.isEmpty())
        s.taxId = taxId;
    s.defaultRate = rate;
    s.label = QStringLiteral("VAT");
    s.rates = {0, 5, 7.5};
    return s;
}

// A template because the three card states are used through the same few calls. Client and session
// must be in place before load(), which needs them. The wait ends when loading ends, whether it
// succeeded or failed, so callers check the outcome. On a timeout only this helper returns and the
// test goes on.
template <typename State> void startOn(State &state, SettingsRig &rig)
{
    state.setClient(*rig.client);
    state.setSession(rig.auth.get());
    state.load();
    QTRY_VERIFY(!state.loading());
}

} // namespace

// Each test builds its own rig, so the fake backend's answers, the recorded requests and the
// toasts start afresh. Within a test, registering the same route again replaces the earlier answer
// for the requests that follow.
class TestShopRuleCards : public QObject {
    Q_OBJECT

private slots:
    void taxDirtyRule_data()
    {
        QTest::addColumn<QString>("savedId");
        QTest::addColumn<double>("savedRate");
        QTest::addColumn<QString>("typedId");
        QTest::addColumn<QString>("typedRate");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("unchanged") << "TIN-1" << 7.5 << "TIN-1" << "7.5" << true << false;
        // The typed id is compared without its outer blanks, so padding alone is no edit and does
        // not light up save.
        QTest::newRow("id padded only") << "TIN-1" << 7.5 << "  TIN-1 " << "7.5" << true << false;
        QTest::newRow("id edited") << "TIN-1" << 7.5 << "TIN-2" << "7.5" << true << true;
        QTest::newRow("id emptied") << "TIN-1" << 7.5 << "" << "7.5" << true << true;
        // The saved rate is a double and the field holds text. "15" equals 15.0 as a number, so
        // nothing has changed.
        QTest::newRow("no id, none typed") << "" << 15.0 << "" << "15" << true << false;
        QTest::newRow("rate changed") << "" << 15.0 << "" << "10" << true << true;
        QTest::newRow("100 is valid") << "" << 15.0 << "" << "100" << true << true;
        // Rates go up to and including 100. An invalid rate is not counted as an edit, so the card
        // stays clean although 100.5 differs from the saved 15.
        QTest::newRow("100.5 is not") << "" << 15.0 << "" << "100.5" << false << false;
        // This passes the field's filter, which looks at single characters, but it is not a
        // number, so the check has to parse the text as a whole.
        QTest::newRow("1.2.3 is not") << "" << 15.0 << "" << "1.2.3" << false << false;
        QTest::newRow("blank around is trimmed") << "" << 15.0 << "" << " 12 " << true << true;
        QTest::newRow("empty rate") << "" << 15.0 << "" << "" << false << false;
    }
    void taxDirtyRule()
    {
        QFETCH(QString, savedId);
        QFETCH(double, savedRate);
        QFETCH(QString, typedId);
        QFETCH(QString, typedRate);
        QFETCH(bool, valid);
        QFETCH(bool, dirty);
        SettingsRig rig;
        rig.backend.on("GET", "/users/me/tax", FakeResponse::json(taxOn(savedId, savedRate).toJson().toJsonValue()));
        TaxCardState state;
        // Before a load there is nothing to compare the fields with, so the card must not read as
        // edited.
        QVERIFY(!state.dirty());
        startOn(state, rig);
        QCOMPARE(state.taxIdText(), savedId);
        // Both fields are set in each row, even to their old values, so "unchanged" also proves
        // that typing the same text again is no edit.
        state.setTaxIdText(typedId);
        state.setRateText(typedRate);
        QCOMPARE(state.rateValid(), valid);
        QCOMPARE(state.dirty(), dirty);
    }

    void taxFieldsAndChips()
    {
        SettingsRig rig;
        rig.backend.on("GET", "/users/me/tax", FakeResponse::json(taxOn("TIN-1", 7.5).toJson().toJsonValue()));
        TaxCardState state;
        startOn(state, rig);
        QCOMPARE(state.rateText(), QStringLiteral("7.5"));
        QStringList labels;
        QList<bool> selected;
        for (const QVariant &chip : state.rateChips()) {
            labels.append(chip.toMap().value("label").toString());
            selected.append(chip.toMap().value("selected").toBool());
        }
        // Labels are written without trailing zeros, and the selected chip is the one equal to the
        // saved rate of 7.5.
        QCOMPARE(labels, (QStringList{"0%", "5%", "7.5%"}));
        QCOMPARE(selected, (QList<bool>{false, false, true}));
        QCOMPARE(state.footnoteKey(), QStringLiteral("settings.tax.inclusiveHint"));
        // Only 0-9 and "." are kept, six at most.
        state.setRateText(QStringLiteral("1a2,3.45678"));
        // The filter runs before the cut: "1a2,3.45678" becomes "123.45678", whose first six
        // characters are "123.45". Cutting first would have left "1a2,3." and then "123.". The
        // text is kept although it is above 100; the range is the business of rateValid().
        QCOMPARE(state.rateText(), QStringLiteral("123.45"));
        QCOMPARE(TaxCardState::numberText(15), QStringLiteral("15"));
    }

    // What each action sends, and the session holding the answer afterwards.
    void taxWritesAndTheSession_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("body");
        // An emptied id goes out as null, which tells the server to remove it; leaving the key out
        // would mean no change. Both fields travel in one request.
        QTest::newRow("save with the id emptied") << "clear" << QByteArray(R"({"taxId":null,"taxRateDefault":10.0})");
        // An invalid rate does not block the id: the rate is left out of the body and the id is
        // sent without its outer blanks.
        QTest::newRow("save a new id, invalid rate") << "id" << QByteArray(R"({"taxId":"BIN-77"})");
        // A chip sends the rate alone, so an id still being typed is not saved by accident.
        QTest::newRow("chip") << "chip" << QByteArray(R"({"taxRateDefault":5.0})");
        // The card is already on when this row runs, and the flag is sent all the same.
        QTest::newRow("switch on again") << "on" << QByteArray(R"({"taxEnabled":true})");
        QTest::newRow("exclusive") << "exclusive" << QByteArray(R"({"pricesIncludeTax":false})");
    }
    void taxWritesAndTheSession()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, body);
        SettingsRig rig;
        rig.signIn();
        // The demo organisation starts with tax off: switch it on first (through the card, as an owner would).
        TaxCardState state;
        startOn(state, rig);
        state.setTaxEnabled(true);
        QTRY_VERIFY(!state.saving());
        QVERIFY(state.taxEnabled());
        // The request that switched tax on during the preparation must not be counted, since one
        // PUT exactly is expected at the end.
        rig.backend.clearRequests();
        if (action == "clear") {
            state.setTaxIdText(QStringLiteral("   "));
            state.setRateText(QStringLiteral("10"));
            state.setTaxIdText(QString());
            // Nothing was set yet: make the emptied id a change by saving an id first.
            state.setTaxIdText(QStringLiteral("BIN-1"));
            state.save();
            // The save of BIN-1 has to finish first: a second save started during it would be
            // ignored. Its request is then cleared, which leaves the save with the emptied id as
            // the one that is counted.
            QTRY_VERIFY(!state.saving());
            rig.backend.clearRequests();
            state.setTaxIdText(QString());
            state.setRateText(QStringLiteral("10"));
            state.save();
        } else if (action == "id") {
            state.setTaxIdText(QStringLiteral(" BIN-77 "));
            state.setRateText(QStringLiteral("1.2.3"));
            state.save();
        } else if (action == "chip") {
            // Typed but never saved. The expected body has no taxId, and the field goes back to
            // the server's value once the answer arrives.
            state.setTaxIdText(QStringLiteral("unsaved"));
            state.pickRate(5);
        } else if (action == "on") {
            state.setTaxEnabled(true);
        } else {
            state.setPricesIncludeTax(false);
        }
        // A second change while the first is sent does nothing.
        state.setTaxEnabled(false);
        QTRY_VERIFY(!state.saving());
        const QList<RecordedRequest> sent = rig.backend.requestsTo("PUT", "/users/me/tax");
        // One request proves that the switch thrown above while the first change was still being
        // sent was dropped, not queued.
        QCOMPARE(sent.size(), 1);
        // Compared byte for byte, so the order of the keys and the way numbers are written, 10.0
        // and not 10, are part of what is checked.
        QCOMPARE(sent.first().body, body);
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: settings.tax.saved"));
        // After an accepted change the signed-in user must hold the same settings as the card, or
        // other screens reading the session would work with the old tax rules.
        QCOMPARE(rig.auth->user()->organizationTax, state.settings());
        if (action == "chip") {
            // The unsaved id edit is replaced by the server's value.
            QCOMPARE(state.taxIdText(), QString());
            // The chip's value is checked in the session by itself, because the comparison above
            // would also pass if both sides had kept the old rate.
            QCOMPARE(rig.auth->user()->organizationTax->defaultRate, 5.0);
        }
    }

    void taxFailuresKeepWhatWasTyped()
    {
        SettingsRig rig;
        rig.signIn();
        TaxCardState state;
        startOn(state, rig);
        // The server's own text is expected in the toast, ahead of the card's general message.
        rig.backend.on("PUT", "/users/me/tax", FakeResponse::error(400, "BAD", "Rate rejected"));
        state.setTaxEnabled(true);
        QTRY_VERIFY(!state.saving());
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Rate rejected"));
        // A refused change leaves the switch at the saved value. It also has to free the card
        // again, or the second attempt below would be ignored as a change during a save.
        QVERIFY(!state.taxEnabled());
        // Without a message of the server's own, the card's fallback.
        rig.backend.on("PUT", "/users/me/tax", FakeResponse::error(400, "", ""));
        state.setTaxEnabled(true);
        QTRY_VERIFY(!state.saving());
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: settings.tax.failed"));
    }

    // A failed load shows the signed-in user's copy in both fields, so nothing reads as an edit and one press of save
    // cannot erase the tax ID.
    void aFailedTaxLoadShowsTheUsersCopy()
    {
        SettingsRig rig;
        UserInfo owner = settingsTestOwner();
        // The user's copy is what the card falls back on, so it carries an id and a rate that can
        // be recognised in the fields.
        owner.organizationTax = taxOn(QStringLiteral("TIN-1"), 15);
        rig.signIn(owner);
        rig.backend.on("GET", "/users/me/tax", FakeResponse::error(500, "", ""));
        // Set up before the load so that the failure's report is caught. The failure is reported
        // but shows no toast, as nobody pressed anything.
        ReportedErrors reported;
        TaxCardState state;
        startOn(state, rig);
        QVERIFY(state.hasSettings());
        QCOMPARE(state.taxIdText(), QStringLiteral("TIN-1"));
        QCOMPARE(state.rateText(), QStringLiteral("15"));
        // If the fields were left empty next to a known id, the empty text would count as an edit
        // and save would send null for it.
        QVERIFY(!state.dirty());
        QVERIFY(reported.count() >= 1);
        QVERIFY(rig.toasts().isEmpty());

        // Without a user's copy: no settings; neither switch option selected, "on" sends the flag alone.
        SettingsRig signedOut;
        // No one is signed in on this second rig, so after the failed load there is no copy to
        // fall back on.
        signedOut.backend.on("GET", "/users/me/tax", FakeResponse::error(500, "", ""));
        TaxCardState bare;
        startOn(bare, signedOut);
        QVERIFY(!bare.hasSettings());
        QCOMPARE(bare.footnoteKey(), QString());
        bare.setTaxEnabled(true);
        QTRY_VERIFY(!bare.saving());
        // With no settings known the body holds the flag and nothing else; sending an empty id or
        // a zero rate along would overwrite what the server has.
        QCOMPARE(signedOut.backend.requestsTo("PUT", "/users/me/tax").first().body, QByteArray(R"({"taxEnabled":true})"));
    }

    // Closed while its write ran: the session still takes the server's answer; no toast shows.
    void theSessionFollowsAClosedCard_data()
    {
        QTest::addColumn<QString>("card");
        QTest::newRow("tax") << "tax";
        QTest::newRow("shop clock") << "clock";
    }
    void theSessionFollowsAClosedCard()
    {
        QFETCH(QString, card);
        SettingsRig rig;
        rig.signIn();
        if (card == "tax") {
            // Held by a pointer so the state can be destroyed in the middle of its write, as
            // happens when the user leaves the page.
            auto state = std::make_unique<TaxCardState>();
            startOn(*state, rig);
            // The answer is held back for 300 ms so that it arrives after the state is gone.
            // Without the delay the write might finish first and the case would not be tested.
            rig.backend.on("PUT", "/users/me/tax",
                           FakeResponse::json(taxOn(QStringLiteral("TIN-9"), 5).toJson().toJsonValue()).after(300));
            state->setTaxEnabled(true);
            // The state is told that its view has gone before it is destroyed, and both happen
            // while the write is still running. The order is the same for the clock below.
            state->viewGone();
            state.reset();
            // The value's appearance is the sign that the answer was taken over, which works
            // because the signed-in user starts without tax settings. TIN-9 was never typed, so it
            // can have come from the answer alone.
            QTRY_VERIFY(rig.auth->user()->organizationTax.has_value());
            QCOMPARE(rig.auth->user()->organizationTax->taxIdText(), QStringLiteral("TIN-9"));
        } else {
            auto state = std::make_unique<ShopClockCardState>();
            startOn(*state, rig);
            // The answer names an automatic zone as well as the chosen one. The session must end
            // up with organizationTimezone, Asia/Kolkata, and not with the country's Asia/Dhaka.
            rig.backend.on("PUT", "/users/me/shop-timezone",
                           FakeResponse::json(QJsonObject{{"country", "BD"}, {"autoTimezone", "Asia/Dhaka"},
                                                          {"timezone", "Asia/Kolkata"},
                                                          {"organizationTimezone", "Asia/Kolkata"}})
                               .after(300));
            state->setSelectedZoneId(QStringLiteral("Asia/Kolkata"));
            state->save();
            state->viewGone();
            state.reset();
            QTRY_COMPARE(rig.auth->user()->organizationTimezone, std::optional<QString>(QStringLiteral("Asia/Kolkata")));
        }
        // Gives a late toast time to appear; checking for none right away would prove little.
        QTest::qWait(50);
        QVERIFY(rig.toasts().isEmpty());
    }

    void discountLimitRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("dirty"); // against a saved 7
        QTest::addColumn<QString>("footnote");
        const QString hint = QStringLiteral("settings.discountLimitHint");
        // 100 percent allows any discount, so it is valid and the footnote says that there is no
        // limit. From 99 down the ordinary hint stays.
        QTest::newRow("100: no limit") << "100" << "100" << true << true << "settings.discountLimitOff";
        QTest::newRow("99") << "99" << "99" << true << true << hint;
        // An empty field differs from the saved 7 but is not valid, so it does not count as an
        // edit and cannot be saved.
        QTest::newRow("empty") << "" << "" << false << false << hint;
        QTest::newRow("101 refused") << "101" << "101" << false << false << hint;
        // Three characters are kept, so "1000" becomes "100", which is valid and means no limit.
        QTest::newRow("fourth digit dropped") << "1000" << "100" << true << true << "settings.discountLimitOff";
        // Unwanted characters are dropped and the rest closes up: "-1.5" gives "15", not 1 and not
        // 1.5.
        QTest::newRow("sign and point dropped") << "-1.5" << "15" << true << true << hint;
        // The text stays as typed, but the comparison is made on the number, and 007 is 7.
        QTest::newRow("007 is the saved 7") << "007" << "007" << true << false << hint;
        // These are digits to Unicode, and QChar::isDigit would accept them. The filter keeps 0 to
        // 9 only, so nothing is left and the field counts as empty.
        QTest::newRow("Bengali digits dropped") << QString::fromUtf8("১২") << "" << false << false << hint;
    }
    void discountLimitRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, valid);
        QFETCH(bool, dirty);
        QFETCH(QString, footnote);
        SettingsRig rig;
        rig.backend.on("GET", "/users/me/discount-limit", FakeResponse::json(QJsonObject{{"cashierDiscountPercent", 7}}));
        DiscountLimitCardState state;
        startOn(state, rig);
        QCOMPARE(state.percentText(), QStringLiteral("7"));
        state.setPercentText(typed);
        QCOMPARE(state.percentText(), kept);
        QCOMPARE(state.valid(), valid);
        QCOMPARE(state.dirty(), dirty);
        QCOMPARE(state.footnoteKey(), footnote);
    }

    void discountLimitLoadAndSave()
    {
        SettingsRig rig;
        rig.backend.on("GET", "/users/me/discount-limit", FakeResponse{});
        DiscountLimitCardState state;
        startOn(state, rig);
        // An empty answer loads the default.
        QCOMPARE(state.percentText(), QStringLiteral("10"));
        // The answer is 8 while 7 is sent, so the field shows which of the two the card takes
        // over.
        rig.backend.on("PUT", "/users/me/discount-limit", FakeResponse::json(QJsonObject{{"cashierDiscountPercent", 8}}));
        state.setPercentText(QStringLiteral("007"));
        state.save();
        QTRY_VERIFY(!state.saving());
        // "007" is sent as the number 7, not as text. It could be saved because it differs from
        // the loaded 10.
        QCOMPARE(rig.backend.requestsTo("PUT", "/users/me/discount-limit").first().body,
                 QByteArray(R"({"cashierDiscountPercent":7})"));
        // The server's value, not the typed one.
        QCOMPARE(state.percentText(), QStringLiteral("8"));
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: settings.discountLimitSaved"));

        rig.backend.on("PUT", "/users/me/discount-limit", FakeResponse::error(403, "FORBIDDEN", "Owners only"));
        state.setPercentText(QStringLiteral("30"));
        state.save();
        QTRY_VERIFY(!state.saving());
        // After a refusal the typed 30 stays in the field, so it can be corrected or sent again
        // without typing it anew.
        QCOMPARE(state.percentText(), QStringLiteral("30"));
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Owners only"));

        // After a failed load nothing can be compared: save stays off.
        rig.backend.on("GET", "/users/me/discount-limit", FakeResponse::error(500, "", ""));
        DiscountLimitCardState failed;
        startOn(failed, rig);
        failed.setPercentText(QStringLiteral("20"));
        // Valid and dirty are separate: 20 is a proper limit, but without a saved value there is
        // nothing it could differ from.
        QVERIFY(failed.valid());
        QVERIFY(!failed.dirty());
    }

    void shopClockBoxAndPicker()
    {
        SettingsRig rig;
        rig.signIn();
        ShopClockCardState state;
        startOn(state, rig);
        // With no zone chosen the box shows the text for automatic, while the zone that automatic
        // stands for is offered separately.
        QCOMPARE(state.boxText(), QStringLiteral("settings.shopClockAuto"));
        QCOMPARE(state.automaticZone(), QStringLiteral("Asia/Dhaka"));
        QVERIFY(!state.dirty());
        QVERIFY(state.countryZoneIds().contains(QStringLiteral("Asia/Dhaka")));
        QVERIFY(!state.otherZoneIds().contains(QStringLiteral("Asia/Dhaka")));
        // The two lists divide the table of zones between them: Asia/Dhaka is in the first and not
        // in the second, and together they have as many entries as the table, so no zone is lost
        // or offered twice.
        QCOMPARE(state.countryZoneIds().size() + state.otherZoneIds().size(), int(kShopTimeZones().size()));

        state.setSelectedZoneId(QStringLiteral("Asia/Kolkata"));
        // The label adds the current offset from UTC. India keeps the same offset all year, so
        // this text does not depend on the day the test runs.
        QCOMPARE(state.boxText(), QStringLiteral("Asia/Kolkata (UTC+05:30)"));
        QVERIFY(state.dirty());
        // A zone name that is not known still gets a label, with a zero offset, instead of an
        // empty text.
        QCOMPARE(ShopClockCardState::zoneLabel(QStringLiteral("Mars/Base")), QStringLiteral("Mars/Base (UTC+00:00)"));
        state.save();
        QTRY_VERIFY(!state.saving());
        QCOMPARE(rig.backend.requestsTo("PUT", "/users/me/shop-timezone").last().body,
                 QByteArray(R"({"timezone":"Asia/Kolkata"})"));
        QTRY_COMPARE(rig.toasts().size(), 1);
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: settings.shopClockSaved"));
        QCOMPARE(rig.auth->user()->organizationTimezone, std::optional<QString>(QStringLiteral("Asia/Kolkata")));
        // The saved zone becomes the new basis of comparison, so the same selection no longer
        // reads as an edit.
        QVERIFY(!state.dirty());

        // Back to automatic: null goes out.
        state.setSelectedZoneId(QString());
        // An empty id stands for automatic. It differs from the saved Asia/Kolkata and is
        // therefore an edit like any other.
        QVERIFY(state.dirty());
        state.save();
        // Waits for the second toast: the first is still in the list, so the count is what shows
        // that this save has finished.
        QTRY_COMPARE(rig.toasts().size(), 2);
        QCOMPARE(rig.backend.requestsTo("PUT", "/users/me/shop-timezone").last().body, QByteArray(R"({"timezone":null})"));
        // Null goes out, but the session receives the zone that automatic resolves to, so its
        // readers need not work it out themselves.
        QCOMPARE(rig.auth->user()->organizationTimezone, std::optional<QString>(QStringLiteral("Asia/Dhaka")));

        // A failed load: every zone offered, no automatic zone, nothing to save.
        rig.backend.on("GET", "/users/me/shop-timezone", FakeResponse::error(500, "", ""));
        ShopClockCardState failed;
        startOn(failed, rig);
        QVERIFY(failed.countryZoneIds().isEmpty());
        // Without an answer the shop's country is not known, so no zone can be listed as the
        // country's and the second list holds the whole table.
        QCOMPARE(failed.otherZoneIds().size(), int(kShopTimeZones().size()));
        QCOMPARE(failed.automaticZone(), QString());
        failed.setSelectedZoneId(QStringLiteral("Asia/Kolkata"));
        QVERIFY(!failed.dirty());
    }

    // Each card alone in a window, as its section page will host it.
    void cardsLoadInAWindow_data()
    {
        // The probe is the name of an item inside the card; finding it shows that the card's
        // content was built, not just an empty root.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("probe");
        QTest::newRow("tax") << "features/settings/widgets/TaxCard.qml" << "taxSwitch";
        QTest::newRow("discount") << "features/settings/widgets/DiscountLimitCard.qml" << "discountLimitField";
        QTest::newRow("clock") << "features/settings/widgets/ShopClockCard.qml" << "shopClockBoxText";
    }
    void cardsLoadInAWindow()
    {
        QFETCH(QString, file);
        QFETCH(QString, probe);
        SettingsRig rig;
        rig.signIn();
        // The card's QML creates its own state, which cannot be handed a client as the tests above
        // do, so the rig's client is shared through ApiClient.
        rig.shareClient();
        // A guard, because a failing QVERIFY returns early; the shared client has to be reset
        // before the rig it belongs to is destroyed. Being declared after the rig, the guard runs
        // first.
        const auto reset = qScopeGuard([] { ApiClient::resetForTests(); });
        for (int width : {400, 720}) {
            QStringList errors;
            // The wide flag is given when the card is created and follows the width: false at 400,
            // true at 720. A card that fails to load gives no view, and the collected errors
            // become the failure text.
            auto view = loadModuleView(file, &errors, {{"wide", width >= 720}});
            QVERIFY2(view, qPrintable(errors.join('\n')));
            // The window takes its size from the root item, so setting the root's width below also
            // sets the window's.
            view->setResizeMode(QQuickView::SizeViewToRootObject);
            view->rootObject()->setWidth(width);
            view->setColor(QColor(0xF8FAFC));
            view->show();
            // A window that has not been exposed may have nothing drawn, so this comes before the
            // picture is taken.
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
            QVERIFY(findItem(view->rootObject(), probe));
            QObject *state = view->rootObject()->property("cardState").value<QObject *>();
            // The load must be over before the switch is used, so that a late answer does not
            // overwrite the change.
            QTRY_VERIFY(!state->property("loading").toBool());
            if (file.contains("TaxCard")) {
                // Show the whole card: tax on, as an owner sets it up.
                QMetaObject::invokeMethod(state, "setTaxEnabled", Q_ARG(bool, true));
                // Saving has to end first, since the details are shown once tax is on; their
                // visibility is then retried because the view updates after the state.
                QTRY_VERIFY(!state->property("saving").toBool());
                QTRY_VERIFY(findItem(view->rootObject(), "taxDetails")->isVisible());
            }
            QTest::qWait(50);
            // Pictures are taken only when the variable is set; its value is the folder. The name
            // is made of the row's tag and the width, for example tax-400.png, so the two widths
            // do not overwrite each other.
            if (qEnvironmentVariableIsSet("TILLORA_SHOTS"))
                view->grabWindow().save(QStringLiteral("%1/%2-%3.png")
                                            .arg(qEnvironmentVariable("TILLORA_SHOTS"), QString::fromLatin1(QTest::currentDataTag()))
                                            .arg(width));
        }
    }
};

QTEST_MAIN(TestShopRuleCards)
#include "test_shop_rule_cards.moc"
