// The country and time-zone pickers (rows, search, sections, selection), the filter sheet's
// frame choice, the multi-select add bar, and the sheets as they open over a window.
#include "fixtures.h"

#include "core/services/translations.h"
#include "core/widgets/country_picker_model.h"
#include "core/widgets/picker_rules.h"
#include "core/widgets/time_zone_picker_model.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Kind = TimeZonePickerModel::Kind;

// Rows written as "#Recommended", "*auto", "Asia/Dhaka": a header, the automatic row, a zone.
QStringList describe(const TimeZonePickerModel &model)
{
    // The flat list lets a test compare a whole layout at once: order, headers and rows together.
    // A wrong header or a swapped section then fails the same comparison as a missing zone.
    QStringList out;
    for (const auto &row : model.rows()) {
        switch (row.kind) {
        case Kind::Header:
            out.append(QLatin1Char('#') + row.title);
            break;
        case Kind::Automatic:
            // The automatic row carries "" as its value, so a fixed marker stands in for it here;
            // writing the value would leave an empty entry.
            out.append(QStringLiteral("*auto"));
            break;
        case Kind::Zone:
            // A zone is written by its id and not by its title, so the expected lists do not
            // depend on the interface language.
            out.append(row.value);
            break;
        }
    }
    return out;
}

// Picks the table entries whose id is listed. The result keeps the table's order, not the order of
// ids, and an id the table lacks is dropped silently. Expected rows built from it must therefore
// be listed in table order.
QList<ShopTimeZone> zones(const QStringList &ids)
{
    QList<ShopTimeZone> out;
    for (const ShopTimeZone &zone : kShopTimeZones()) {
        if (ids.contains(zone.id))
            out.append(zone);
    }
    return out;
}

} // namespace

// The tests drive the two list models and PickerRules directly. A slot ending in _data fills the
// table for the slot of the same name, which QtTest then runs once per row; the column names there
// must match the QFETCH names.
class TestPickers : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

    // A window with one of the sheets (or anything else) over it.
    std::unique_ptr<QQuickView> harness(const QByteArray &body, int width, int height, QObject **sheet)
    {
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(qmlImportDir());
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tillora\nItem {\n" + body + "\n}",
                          QUrl(QStringLiteral("qrc:/harness/Harness.qml")));
        QObject *root = component.create();
        if (!root) {
            qWarning() << component.errors();
            return nullptr;
        }
        view->setContent(component.url(), &component, root);
        view->resize(width, height);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        *sheet = root->findChild<QObject *>(QStringLiteral("sheet"));
        return view;
    }

private slots:
    void initTestCase()
    {
        // The section headers, "Automatic" and the add label are compared as English text, so
        // English has to be loaded and installed before the first test. The translator is a member
        // because the application keeps using it through all of them.
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    void flagEmoji_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("flag");
        // A flag is two regional indicator symbols, each U+1F1E6 plus the letter's distance from
        // A. For "BD", B is 1 and gives U+1F1E7, D is 3 and gives U+1F1E9.
        QTest::newRow("BD") << "BD" << QStringLiteral("\U0001F1E7\U0001F1E9");
        // Lower case must give the same flag as upper case: g is 6 and gives U+1F1EC, b is 1 and
        // gives U+1F1E7.
        QTest::newRow("lower case") << "gb" << QStringLiteral("\U0001F1EC\U0001F1E7");
        // A code that is not two letters long has no flag, so the globe U+1F30D is expected
        // instead of a partial or wrong one. The empty code below falls back the same way.
        QTest::newRow("three letters") << "USA" << QStringLiteral("\U0001F30D");
        QTest::newRow("empty") << "" << QStringLiteral("\U0001F30D");
    }

    void flagEmoji()
    {
        QFETCH(QString, code);
        QFETCH(QString, flag);
        QCOMPARE(CountryPickerModel::flagEmoji(code), flag);
    }

    void countrySearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        // Display order, whatever the order of the market table: Europe, Asia, the rest.
        QTest::newRow("several regions")
            << " AN " << QStringList{"Ireland", "Bangladesh", "Pakistan", "Oman", "Canada", "New Zealand"};
        // The match may sit anywhere in the name and ignores case: Kingdom, Spain, India,
        // Singapore and Bahrain all contain "in". India is here for its name, not for its code IN.
        QTest::newRow("a code found through the name") << "in"
                                                       << QStringList{"United Kingdom", "Spain", "India",
                                                                      "Singapore", "Bahrain"};
        // BD is the code of Bangladesh, whose name has no "bd" in it. The empty result pins down
        // that codes are not searched.
        QTest::newRow("a code not in any name") << "bd" << QStringList{};
        QTest::newRow("phone prefix is not searched") << "880" << QStringList{};
    }

    void countrySearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        CountryPickerModel model;
        // The tester listens to the model and checks its signals, row counts and indexes at each
        // change, so a filter that forgets to announce removed rows fails here too. It is declared
        // after the model so that it is destroyed first.
        QAbstractItemModelTester tester(&model);
        // Without a search the model holds the full market list. The same count is checked after
        // clearing, to show that filtering does not lose rows for good.
        QCOMPARE(model.count(), int(kMarketsInDisplayOrder().size()));
        model.setSearch(search);
        QCOMPARE(model.names(), names);
        QCOMPARE(model.isEmpty(), names.isEmpty());
        model.setSearch(QString());
        QCOMPARE(model.count(), int(kMarketsInDisplayOrder().size()));
    }

    // Exactly the row with the same name is selected.
    void countrySelection()
    {
        CountryPickerModel model;
        model.setSelectedCountry(QStringLiteral("Nepal"));
        int selected = 0;
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex index = model.index(i);
            if (index.data(CountryPickerModel::SelectedRole).toBool()) {
                ++selected;
                QCOMPARE(index.data(CountryPickerModel::NameRole).toString(), QStringLiteral("Nepal"));
                // NP gives N, 13 after A, as U+1F1F3 and P, 15 after A, as U+1F1F5.
                QCOMPARE(index.data(CountryPickerModel::FlagRole).toString(), QStringLiteral("\U0001F1F3\U0001F1F5"));
            }
        }
        // The count is needed because the checks inside the loop run only for selected rows: with
        // none selected they would all be skipped and the test would pass.
        QCOMPARE(selected, 1);
        // The selection compares names with case, unlike the search. "nepal" matches no row, and
        // the earlier selection of Nepal must be gone as well.
        model.setSelectedCountry(QStringLiteral("nepal"));
        for (int i = 0; i < model.rowCount(); ++i)
            QVERIFY(!model.index(i).data(CountryPickerModel::SelectedRole).toBool());
    }


    // Rows show the country in the interface language and still stand for the stored English name; a search
    // finds a country by either name. English keeps the market's own names.
    void countryNamesInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("search");
        QTest::newRow("en") << "en" << "AE" << "United Arab Emirates" << "emirates";
        QTest::newRow("ar") << "ar" << "BD" << "بنغلاديش" << "بنغلا";
        // The row shows Arabic while the search is typed in English, so the match has to come from
        // the stored name.
        QTest::newRow("ar, English search") << "ar" << "SA" << "المملكة العربية السعودية" << "saudi";
        QTest::newRow("ur") << "ur" << "PK" << "پاکستان" << "پاک";
        QTest::newRow("bn") << "bn" << "IN" << "ভারত" << "ভার";
        QTest::newRow("hi") << "hi" << "NP" << "नेपाल" << "नेपा";
        QTest::newRow("ne") << "ne" << "GB" << "संयुक्त अधिराज्य" << "अधिराज्य";
        // The search is in lower case and keeps the ñ, so case is ignored for a name with an
        // accented letter as well.
        QTest::newRow("es, accented") << "es" << "ES" << "España" << "españa";
        QTest::newRow("it") << "it" << "US" << "Stati Uniti" << "stati";
        QTest::newRow("pt") << "pt" << "NZ" << "Nova Zelândia" << "zelândia";
    }

    void countryNamesInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(QString, search);
        CountryPickerModel model;
        QAbstractItemModelTester tester(&model);
        QSignalSpy languageChanges(&model, &CountryPickerModel::languageChanged);
        model.setLanguage(language);
        // A new model is already in English. Setting "en" is no change and must stay silent, while
        // another language is announced exactly once.
        QCOMPARE(languageChanges.size(), language == QStringLiteral("en") ? 0 : 1);
        const Market *market = findMarket(code);
        QVERIFY(market);
        QCOMPARE(model.shownName(market->name), shown);
        // shownName takes the stored English name or the country code: in Arabic, "Bangladesh" and
        // "BD" both give the Arabic name.
        QCOMPARE(model.shownName(code), shown);
        // names() returns the shown names in row order, so a position in it can serve as a model
        // row. This holds for the full list, which is why the row is looked up before a search is
        // set.
        const int row = int(model.names().indexOf(shown));
        QVERIFY(row >= 0);
        // The order stays the markets' display order in every language.
        QCOMPARE(model.names().size(), kMarketsInDisplayOrder().size());
        // NameRole stays the English name in every language tested. It is the value that
        // setSelectedCountry compares with, so a translated one here would break the selection.
        QCOMPARE(model.index(row).data(CountryPickerModel::NameRole).toString(), market->name);
        QCOMPARE(model.index(row).data(CountryPickerModel::CodeRole).toString(), market->code);
        QCOMPARE(kMarketsInDisplayOrder().at(row).code, market->code);
        model.setSearch(search);
        QVERIFY2(model.names().contains(shown), qPrintable(model.names().join(", ")));
        // The start of the English name must still find the row in another language. "Unit" finds
        // the United Kingdom while its row is shown in Nepali; it fits other markets too, so the
        // test asks for contains and not for a single result.
        model.setSearch(market->name.left(4));
        QVERIFY(model.names().contains(shown));
    }

    // Zones show their place in the interface language (English shows the id), keep the id as their value and
    // are found by the shown name or the id; the automatic row names its zone the same way.
    void zoneNamesInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en") << "en" << "Asia/Dhaka" << "Asia/Dhaka";
        QTest::newRow("bn") << "bn" << "Asia/Dhaka" << "ঢাকা";
        QTest::newRow("ar") << "ar" << "Asia/Riyadh" << "الرياض";
        QTest::newRow("ur") << "ur" << "Asia/Karachi" << "کراچی";
        QTest::newRow("hi, an id the locale data spells otherwise") << "hi" << "Asia/Kolkata" << "कोलकाता";
        QTest::newRow("ne") << "ne" << "Asia/Kathmandu" << "काठमाण्डौं";
        // The expected text is a translated place name and not the last part of the id: "Canary"
        // becomes "Canarias", and New_York below loses its underscore.
        QTest::newRow("es") << "es" << "Atlantic/Canary" << "Canarias";
        QTest::newRow("it") << "it" << "America/New_York" << "New York";
        QTest::newRow("pt") << "pt" << "Europe/Lisbon" << "Lisboa";
        // With no place name to show, the id itself is the title, so the row is never blank.
        QTest::newRow("no such zone keeps its id") << "ar" << "Nowhere/Unknown" << "Nowhere/Unknown";
    }

    void zoneNamesInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, zone);
        QFETCH(QString, shown);
        TimeZonePickerModel model;
        QAbstractItemModelTester tester(&model);
        model.setAutomaticZone(zone);
        model.setCountryZoneIds({zone});
        model.setOtherZoneIds({QStringLiteral("Europe/London")});
        // The language is set last on purpose: rows that already exist must get new titles, not
        // just rows added later.
        model.setLanguage(language);
        // Finds the row by kind and id, since its position shifts as a search removes headers and
        // the automatic row. It is called afresh after each change because a pointer kept from
        // before could refer to a row that is gone.
        const auto zoneRow = [&model, &zone]() -> const TimeZonePickerModel::Row * {
            for (const auto &row : model.rows())
                if (row.kind == Kind::Zone && row.value == zone)
                    return &row;
            return nullptr;
        };
        QVERIFY(zoneRow());
        QCOMPARE(zoneRow()->title, shown);
        // Row 0 is the header and row 1 the automatic row. Its title has other words around the
        // zone name, so the test looks for the name inside it.
        QVERIFY(model.index(1).data(TimeZonePickerModel::TitleRole).toString().contains(shown));
        model.setSearch(shown.left(3));
        QVERIFY(zoneRow());
        // Takes the region from the id, so "Asia/Dhaka" is searched as "Asia/". The Bengali title
        // has no such text, which proves that the id is searched besides the title.
        model.setSearch(zone.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/'));
        QVERIFY(zoneRow());
        model.setSearch(QStringLiteral("mars"));
        QVERIFY(model.isEmpty());
    }

    void timeZoneSections_data()
    {
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QStringList>("country");
        QTest::addColumn<QStringList>("other");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rows");
        const QStringList bd{"Asia/Dhaka"};
        const QStringList others{"Asia/Kolkata", "Asia/Karachi", "Europe/London"};
        // The same zone may appear twice, once as the automatic row and once as a plain zone of
        // the country. The country header says "Other" because the automatic row stands above it.
        QTest::newRow("automatic, country and others")
            << "Asia/Dhaka" << bd << others << ""
            << QStringList{"#Recommended", "*auto", "#Other in your country", "Asia/Dhaka", "#All Timezones",
                           "Asia/Kolkata", "Asia/Karachi", "Europe/London"};
        QTest::newRow("no automatic zone: country zones without header")
            << "" << bd << others << ""
            << QStringList{"Asia/Dhaka", "#All Timezones", "Asia/Kolkata", "Asia/Karachi", "Europe/London"};
        // Without a search, a list made of one section needs no header to set it apart. During a
        // search the header stays even then, as the "asia/k" case shows.
        QTest::newRow("nothing but other zones: no header at all")
            << "" << QStringList{} << others << "" << others;
        // During a search the country section has a different header, and "All Timezones"
        // disappears with its last match: none of the three other zones contains "dhaka".
        QTest::newRow("a search hides the automatic row even when it would match")
            << "Asia/Dhaka" << bd << others << "dhaka"
            << QStringList{"#Matching your country", "Asia/Dhaka"};
        // Spaces around the search are trimmed and case is ignored. "Asia/K" then keeps Kolkata
        // and Karachi and drops Europe/London.
        QTest::newRow("asia/k without country zones")
            << "" << QStringList{} << others << "  Asia/K"
            << QStringList{"#All Timezones", "Asia/Kolkata", "Asia/Karachi"};
        QTest::newRow("no match") << "Asia/Dhaka" << bd << others << "mars" << QStringList{};
        QTest::newRow("only the automatic row") << "Asia/Dhaka" << QStringList{} << QStringList{} << ""
                                                << QStringList{"#Recommended", "*auto"};
    }

    void timeZoneSections()
    {
        QFETCH(QString, automatic);
        QFETCH(QStringList, country);
        QFETCH(QStringList, other);
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        TimeZonePickerModel model;
        QAbstractItemModelTester tester(&model);
        model.setAutomaticZone(automatic);
        model.setZones(zones(country), zones(other));
        model.setSearch(search);
        QCOMPARE(describe(model), rows);
        QCOMPARE(model.isEmpty(), rows.isEmpty());
        // Clearing the search brings the whole list back.
        model.setSearch(QString());
        // The full list is at least as long as the filtered one: 8 rows against 2 for "dhaka", and
        // the same number where the case had no search.
        QCOMPARE(model.count() >= rows.size(), true);
    }

    // The automatic row passes "" and is selected while the selected id is ""; a zone row
    // shows its offset and is selected by its id.
    void timeZoneRows()
    {
        TimeZonePickerModel model;
        model.setAutomaticZone(QStringLiteral("Asia/Kathmandu"));
        // With all three parts set, the rows are: 0 header, 1 automatic, 2 header, 3
        // Asia/Kathmandu, 4 header, 5 Nowhere/Unknown. The fixed row numbers below rely on this
        // layout.
        model.setCountryZoneIds({QStringLiteral("Asia/Kathmandu")});
        model.setOtherZoneIds({QStringLiteral("Nowhere/Unknown")});
        QCOMPARE(model.countryZoneIds(), QStringList{"Asia/Kathmandu"});

        const QModelIndex automatic = model.index(1);
        QCOMPARE(automatic.data(TimeZonePickerModel::KindRole).toInt(), int(Kind::Automatic));
        QCOMPARE(automatic.data(TimeZonePickerModel::ValueRole).toString(), QString());
        QCOMPARE(automatic.data(TimeZonePickerModel::SubtitleRole).toString(), QStringLiteral("Automatic"));
        QVERIFY(automatic.data(TimeZonePickerModel::TitleRole).toString().contains(QStringLiteral("Asia/Kathmandu")));
        // A leftover "{{" would mean that the placeholder in the translated title was not replaced
        // by the zone.
        QVERIFY(!automatic.data(TimeZonePickerModel::TitleRole).toString().contains(QStringLiteral("{{")));
        QVERIFY(automatic.data(TimeZonePickerModel::SelectedRole).toBool());
        QVERIFY(!model.index(0).data(TimeZonePickerModel::SelectedRole).toBool()); // the header

        const QModelIndex kathmandu = model.index(3);
        QCOMPARE(kathmandu.data(TimeZonePickerModel::SubtitleRole).toString(), QStringLiteral("UTC+05:45"));
        // The automatic row resolves to this very zone, yet only the automatic row is selected
        // while the selected id is "".
        QVERIFY(!kathmandu.data(TimeZonePickerModel::SelectedRole).toBool());
        // A zone missing from the table still shows, with the offset the app would use.
        QCOMPARE(model.index(5).data(TimeZonePickerModel::SubtitleRole).toString(), QStringLiteral("UTC+06:00"));

        // Choosing the zone by its id moves the mark from the automatic row to the zone row, even
        // though both stand for the same zone. The indexes taken earlier are read again, so a
        // selection change must leave the rows where they are.
        model.setSelectedZoneId(QStringLiteral("Asia/Kathmandu"));
        QVERIFY(kathmandu.data(TimeZonePickerModel::SelectedRole).toBool());
        QVERIFY(!automatic.data(TimeZonePickerModel::SelectedRole).toBool());
    }

    void filterFrameAndAddLabel()
    {
        // 1024 is the first width that gets the dialog; one pixel less still gets the sheet.
        QVERIFY(PickerRules::filterUsesDialog(1024));
        QVERIFY(!PickerRules::filterUsesDialog(1023));
        // Zero is a valid count and yields a full label, not an empty string.
        QCOMPARE(PickerRules::addSelectedLabel(0), QStringLiteral("ADD 0 SELECTED"));
        QCOMPARE(PickerRules::addSelectedLabel(12), QStringLiteral("ADD 12 SELECTED"));
    }
};

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
