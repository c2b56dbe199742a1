// The settings area's rules and card kit: sections by role, the tax title, role labels with their fallback, the
// segmented grid, the footer year on the shared clock, and a gallery of the kit's views at both spacings and right
// to left.
#include "fixtures.h"

#include "core/services/translations.h"
#include "features/settings/settings_sections.h"
#include "features/settings/widgets/settings_kit.h"
#include "platform/preferences.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds a signed-in user whose single `role` is the first entry of the list, or cashier when the
// list is empty. For {admin, owner} that gives `role` admin while `roles` holds both, so a test
// can tell code that reads the whole list from code that reads only the first role.
UserInfo userWith(QList<Role> roles)
{
    UserInfo user;
    user.id = QStringLiteral("u1");
    user.name = QStringLiteral("Ann");
    user.roles = roles;
    user.role = roles.isEmpty() ? Role::cashier : roles.first();
    return user;
}

// The window's properties are the tests' handles: `wide` and `rtl` are set at creation, `dirty`
// and `saving` are changed during a test, and `saves`, `linkTaps` and `soundChoices` record what
// the controls reported. `soundChoices` is a string rather than a counter so that the order of the
// reports shows too. The object names are the keys the tests search by, so renaming one breaks its
// lookup.
const char *kGalleryQml = R"QML(
import QtQuick
import QtQuick.Window
import Tillora

Window {
    id: window
    property bool wide: true
    property bool rtl: false
    property int saves: 0
    property string soundChoices: ""
    property int linkTaps: 0
    property bool dirty: false
    property bool saving: false
    width: wide ? 900 : 400
    height: 1400
    visible: true

    Column {
        id: gallery
        objectName: "gallery"
        LayoutMirroring.enabled: window.rtl
        LayoutMirroring.childrenInherit: true
        width: window.width - 32
        x: 16
        spacing: 12
        SettingsCard {
            objectName: "plainCard"
            width: parent.width
            wide: window.wide
            icon: 0xE1F9
            title: "Profile"
            description: "Your name"
            footnote: "Only you see this"
            trailing: SettingsSaveButton {
                objectName: "saveButton"
                dirty: window.dirty
                saving: window.saving
                onSavePressed: window.saves++
            }
            body: SettingsInfoRow {
                label: "Name"
                value: Text { text: "Ann" }
                divider: true
            }
        }
        LanguageCard { objectName: "languages"; width: parent.width; wide: window.wide }
        SoundCard {
            objectName: "sound"
            width: parent.width
            wide: window.wide
            soundEnabled: true
            onChanged: value => window.soundChoices += value ? "on " : "off "
        }
        SettingsGroup {
            title: "Business"
            width: parent.width
            SettingsLinkCard { objectName: "link"; wide: window.wide; iconCode: 0xE3E4; title: "Stores"; description: "Manage"; onTap: () => window.linkTaps++ }
        }
        SettingsSegmented {
            objectName: "fourInThree"
            width: parent.width
            columns: 3
            compact: true
            options: [{ label: "a" }, { label: "b" }, { label: "c" }, { label: "d" }]
        }
        RoleBadge { objectName: "badge"; roles: ["OWNER", "ADMIN"] }
        SettingsTextField { objectName: "iconField"; width: 300; suffixIcon: 0xE151; text: "Dhaka 1207" }
        SettingsCopyright { width: parent.width }
    }
}
)QML";

// A Repeater's items hang only in the visual tree (findChild misses them): the choice buttons are found there.
QQuickItem *findDrawn(QQuickItem *root, const QString &name)
{
    // Breadth first: items are taken from the front and their children added at the back, so the
    // match nearest the root wins. A null root leaves the list empty and gives nullptr. Names such
    // as settingsSegment_0 occur in several controls at once, so callers pass the control they
    // mean as the root.
    QList<QQuickItem *> pending;
    if (root)
        pending.append(root);
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

// Loads the gallery for one test and keeps it until the test's scope ends. A test checks `root`
// first and prints `errors` if it is null, because `tap` needs a real window behind it.
struct Gallery {
    explicit Gallery(bool wide, bool rtl = false)
    {
        // The import path has to be known before setData, which compiles the text and resolves its
        // `import Tillora`.
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        // The QML comes from memory; the URL only gives the document a base address and a name in
        // error messages.
        component.setData(kGalleryQml, QUrl(QStringLiteral("qrc:/test/Gallery.qml")));
        // Creating from a component that failed to load crashes instead of returning null: keep its errors instead.
        if (!component.isReady()) {
            errors = component.errorString();
            return;
        }
        // Initial properties are in place before creation completes, so the first layout already
        // has the right width: with `wide` false the window is 400 and the column 400 - 32 = 368.
        // The caller owns the created object, hence the unique_ptr.
        root.reset(component.createWithInitialProperties({{"wide", wide}, {"rtl", rtl}}));
        if (!root)
            errors = component.errorString();
        else
            (void)QTest::qWaitForWindowExposed(window());
    }
    // Null when nothing was loaded, since qobject_cast passes a null pointer through.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(root.get()); }
    QQuickItem *find(const QString &name) const { return root ? findInWindow(*window(), name) : nullptr; }
    void tap(QQuickItem *item) const
    {
        // Scene coordinates are the window's own, which is what mouseClick expects. An item of 100
        // by 40 at scene position (16, 50) is clicked at (66, 70).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Declared before `root` on purpose: members are destroyed in reverse order, so the QML
    // objects go before the engine they run in.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QString errors; // why the gallery did not load
};

} // namespace

// QtTest runs each private slot as a test, once per row where a matching _data slot exists. Tests
// start without shared translations, and those that need real texts call useTranslations first.
class TestSettingsKit : public QObject {
    Q_OBJECT

    Preferences m_prefs;
    // Owns the instance that the shared pointer refers to. It is built on `m_prefs` and declared
    // after it, so it is destroyed first.
    std::unique_ptr<Translations> m_translations;

    void useTranslations()
    {
        // The instance is initialized before it is shared, so whoever reads the shared one finds
        // the English texts ready.
        m_translations = std::make_unique<Translations>(m_prefs);
        m_translations->initialize(QStringLiteral("en"));
        Translations::setShared(m_translations.get());
    }

private slots:
    // Runs after each test and each data row. The shared pointer is cleared before the object is
    // deleted, otherwise it would dangle for a moment. Galleries are local to their tests and are
    // already gone by then.
    void cleanup()
    {
        Translations::setShared(nullptr);
        m_translations.reset();
    }

    void sectionsFollowTheRoles_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QList<Role>>("roles");
        QTest::addColumn<QStringList>("ids");
        // The lists are compared as a whole, so the order of the sections matters as well as their
        // presence.
        const QStringList all{"workspace", "preferences", "rules", "account"};
        const QStringList two{"preferences", "account"};
        QTest::newRow("owner") << true << QList<Role>{Role::owner} << all;
        // Here the user's single `role` is admin, yet the owner's "rules" section is expected, so
        // the choice must rest on the whole list of roles.
        QTest::newRow("admin and owner") << true << QList<Role>{Role::admin, Role::owner} << all;
        QTest::newRow("admin") << true << QList<Role>{Role::admin} << QStringList{"workspace", "preferences", "account"};
        QTest::newRow("cashier") << true << QList<Role>{Role::cashier} << two;
        QTest::newRow("stock manager") << true << QList<Role>{Role::stockManager} << two;
        QTest::newRow("super admin") << true << QList<Role>{Role::superAdmin} << two;
        // The roles column is ignored in this row: `signedIn` false makes the test pass nullopt
        // instead of a user.
        QTest::newRow("no user") << false << QList<Role>{} << two;
    }
    void sectionsFollowTheRoles()
    {
        QFETCH(bool, signedIn);
        QFETCH(QList<Role>, roles);
        QFETCH(QStringList, ids);
        const std::optional<UserInfo> user = signedIn ? std::optional<UserInfo>(userWith(roles)) : std::nullopt;
        QStringList got;
        for (const SettingsSectionDef &section : settingsSectionsFor(user))
            got.append(section.id);
        QCOMPARE(got, ids);
    }

    // Titles are translated when the list is made; a language switch shows in the next list.
    void sectionTitlesAndTaxTitleFollowTheLanguage()
    {
        const std::optional<UserInfo> owner = userWith({Role::owner});
        // With no shared translations the title is the bare key. The same call gives "Workspace"
        // once they are installed.
        QCOMPARE(settingsSectionsFor(owner).first().title, QStringLiteral("settings.tabWorkspace"));
        useTranslations();
        QCOMPARE(settingsSectionsFor(owner).first().title, QStringLiteral("Workspace"));
        QCOMPARE(settingsSectionsFor(owner).last().description, QStringLiteral("Profile, security and devices"));

        // With no user, or a user without tax settings, the tax name is empty and the space before
        // "settings" stays.
        QCOMPARE(trParamsTax(std::nullopt), QStringLiteral(" settings"));
        QCOMPARE(trParamsTax(owner), QStringLiteral(" settings"));
        // A copy, so that `owner` keeps standing for the case without tax settings.
        UserInfo taxed = *owner;
        taxed.organizationTax = ShopTaxSettings{};
        QCOMPARE(trParamsTax(taxed), QStringLiteral("Tax settings"));
        taxed.organizationTax->label = QStringLiteral("VAT");
        QCOMPARE(trParamsTax(taxed), QStringLiteral("VAT settings"));
    }

    void roleLabels_data()
    {
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QList<Role>>("roles");
        QTest::addColumn<QString>("label");
        // Without texts the label is in capitals with a space between the words; the same role
        // reads "Stock manager" once translations are installed.
        QTest::newRow("no texts: wire with spaces") << false << QList<Role>{Role::stockManager} << "STOCK MANAGER";
        // Several roles are joined in list order by a middle dot. The dot is not ASCII, so the
        // literal is decoded explicitly as UTF-8.
        QTest::newRow("no texts: two roles") << false << QList<Role>{Role::owner, Role::superAdmin}
                                             << QString::fromUtf8("OWNER · SUPER ADMIN");
        QTest::newRow("translated") << true << QList<Role>{Role::stockManager} << "Stock manager";
        QTest::newRow("translated pair") << true << QList<Role>{Role::owner, Role::admin}
                                         << QString::fromUtf8("Owner · Admin");
        QTest::newRow("empty list") << true << QList<Role>{} << "";
    }
    void roleLabels()
    {
        QFETCH(bool, translated);
        QFETCH(QList<Role>, roles);
        QFETCH(QString, label);
        if (translated)
            useTranslations();
        QCOMPARE(rolesLabel(roles), label);
        // A missing list or role gives an empty string, checked on each row and so both with and
        // without translations.
        QCOMPARE(rolesLabel(std::nullopt), QString());
        QCOMPARE(roleLabel(std::nullopt), QString());
    }

    // The rows follow one rule: the smaller of options and columns, or the options alone when no
    // columns are given, but at least 1. So 4 options in 3 columns give 3 cells, while 2 options
    // in 3 columns give 2 and fill the row.
    void segmentedColumns_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("columns"); // 0: none given
        QTest::addColumn<int>("cells");
        QTest::newRow("9 in 3") << 9 << 3 << 3;
        QTest::newRow("4 in 3: grid") << 4 << 3 << 3;
        QTest::newRow("2 in 3: one row") << 2 << 3 << 2;
        QTest::newRow("3 in 3: one row") << 3 << 3 << 3;
        QTest::newRow("no columns") << 2 << 0 << 2;
        QTest::newRow("no options") << 0 << 0 << 1;
    }
    void segmentedColumns()
    {
        QFETCH(int, options);
        QFETCH(int, columns);
        QFETCH(int, cells);
        // An int column cannot hold "none", so the rows write 0 and it becomes nullopt here.
        QCOMPARE(tillora::segmentedColumns(options, columns > 0 ? std::optional<int>(columns) : std::nullopt), cells);
    }

    void copyrightYearFollowsTheClock()
    {
        useTranslations();
        // Midday, so that the local calendar day is the same in any machine's zone.
        ManualClock clock(QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::UTC));
        QVERIFY(settingsCopyrightText().contains(QStringLiteral("2027")));
        // Comparing the text with its own upper-case form shows that it has no lower-case letters
        // without fixing its wording.
        QCOMPARE(settingsCopyrightText(), settingsCopyrightText().toUpper());
        // Moving the clock back a year changes the next result, so the year is read at each call
        // and not kept from the first.
        clock.set(QDateTime(QDate(2026, 12, 31), QTime(12, 0), Qt::UTC));
        QVERIFY(settingsCopyrightText().contains(QStringLiteral("2026")));
    }

    void galleryAtBothSpacings_data()
    {
        QTest::addColumn<bool>("wide");
        // Distance in pixels from the card's left edge to its header.
        QTest::addColumn<int>("inset");
        QTest::newRow("wide") << true << 20;
        QTest::newRow("narrow") << false << 16;
    }
    void galleryAtBothSpacings()
    {
        QFETCH(bool, wide);
        QFETCH(int, inset);
        // Installed before the gallery is built, so that its texts are translated from their first
        // evaluation.
        useTranslations();
        Gallery gallery(wide);
        QVERIFY2(gallery.root, qPrintable(gallery.errors));
        QQuickItem *card = gallery.find(QStringLiteral("plainCard"));
        QQuickItem *header = gallery.find(QStringLiteral("settingsCardHeader"));
        QVERIFY(card && header);
        // Maps the header's origin into the card's coordinates, so the card's own place in the
        // column does not count. Rounding allows the comparison with a whole number.
        QCOMPARE(qRound(header->mapToItem(card, QPointF(0, 0)).x()), inset);
        QCOMPARE(findItem(card, QStringLiteral("settingsCardTitleText"))->property("text").toString(), QStringLiteral("PROFILE"));
        QVERIFY(findItem(card, QStringLiteral("settingsCardFootnote"))->isVisible());

        // The save button: inert and dimmed until dirty; dimmed with a spinner while saving.
        QQuickItem *save = gallery.find(QStringLiteral("saveButton"));
        QCOMPARE(save->opacity(), 0.5);
        gallery.tap(save);
        QCOMPARE(gallery.root->property("saves").toInt(), 0);
        // The opacity is read straight after this, with no wait, so it has to follow `dirty` at
        // once; a fade would fail here.
        gallery.root->setProperty("dirty", true);
        QCOMPARE(save->opacity(), 1.0);
        gallery.tap(save);
        QCOMPARE(gallery.root->property("saves").toInt(), 1);
        // `dirty` is still true, so only `saving` can hold back the next tap, and the count must
        // stay at 1.
        gallery.root->setProperty("saving", true);
        QVERIFY(findItem(save, QStringLiteral("settingsSaveSpinner"))->isVisible());
        QVERIFY(!findItem(save, QStringLiteral("settingsSaveLabel"))->isVisible());
        gallery.tap(save);
        QCOMPARE(gallery.root->property("saves").toInt(), 1);

        // Sound: full labels upper-cased; a tap reports, also on the selected option.
        QQuickItem *sound = gallery.find(QStringLiteral("soundChoices"));
        QQuickItem *on = findDrawn(sound, QStringLiteral("settingsSegment_0"));
        QCOMPARE(findItem(on, QStringLiteral("settingsSegmentLabel"))->property("text").toString(), QStringLiteral("ON"));
        // The gallery fixes `soundEnabled` at true, so this option is already selected and its tap
        // must still report. The handler appends "on " and then "off ", which gives "on off ".
        gallery.tap(on);
        gallery.tap(findDrawn(sound, QStringLiteral("settingsSegment_1")));
        QCOMPARE(gallery.root->property("soundChoices").toString(), QStringLiteral("on off "));

        // Four options in three columns: the fourth starts a row and keeps the others' width.
        QQuickItem *grid = gallery.find(QStringLiteral("fourInThree"));
        QQuickItem *first = findDrawn(grid, QStringLiteral("settingsSegment_0"));
        QQuickItem *fourth = findDrawn(grid, QStringLiteral("settingsSegment_3"));
        QCOMPARE(fourth->width(), first->width());
        // The fourth option has index 3; in three columns that is the second row, first column, so
        // it shares the first option's x and has a larger y.
        QCOMPARE(fourth->x(), first->x());
        QVERIFY(fourth->y() > first->y());
        // This compact control shows its label as given, unlike the sound card's "ON".
        QCOMPARE(findItem(fourth, QStringLiteral("settingsSegmentLabel"))->property("text").toString(), QStringLiteral("d"));

        // The badge stays in capitals although translations are installed, where rolesLabel gives
        // "Owner · Admin".
        QCOMPARE(gallery.find(QStringLiteral("badge"))->property("text").toString(), QString::fromUtf8("OWNER · ADMIN"));
        gallery.tap(gallery.find(QStringLiteral("link")));
        QCOMPARE(gallery.root->property("linkTaps").toInt(), 1);
    }

    // The language card: native names unchanged, the current language selected; a tap switches the interface.
    void languageCardSwitchesTheInterface()
    {
        useTranslations();
        // Set before the gallery exists, so the card has to take its first selection from the
        // current locale and not from a tap.
        m_translations->setLocale(QStringLiteral("bn"));
        Gallery gallery(true);
        QVERIFY2(gallery.root, qPrintable(gallery.errors));
        QQuickItem *choices = gallery.find(QStringLiteral("languageChoices"));
        QVERIFY(choices);
        // Segments are found by position: index 1 is Bangla and index 4 Arabic, so a change in the
        // order of languages must be followed here.
        QQuickItem *bangla = findDrawn(choices, QStringLiteral("settingsSegment_1"));
        QVERIFY(bangla->property("selected").toBool());
        QCOMPARE(findItem(bangla, QStringLiteral("settingsSegmentLabel"))->property("text").toString(),
                 QString::fromUtf8("বাংলা"));
        QQuickItem *arabic = findDrawn(choices, QStringLiteral("settingsSegment_4"));
        gallery.tap(arabic);
        QCOMPARE(m_translations->locale(), QStringLiteral("ar"));
        // The selection may catch up with the locale only after some events have run, so this
        // polls. Once it holds, the old choice can be checked directly.
        QTRY_VERIFY(arabic->property("selected").toBool());
        QVERIFY(!bangla->property("selected").toBool());
        // The tap must also store the choice in the preferences, not just change the running
        // interface.
        QCOMPARE(m_prefs.getString(Translations::kLocaleKey), std::optional<QString>(QStringLiteral("ar")));
    }

    // Right to left, the link card's chevron points the other way and the first choice sits at the right.
    void rightToLeftMirrorsTheChevron()
    {
        useTranslations();
        // Each pass builds its own gallery and destroys it at the end of the pass. Running both
        // directions shows that the result changes with `rtl`.
        for (bool rtl : {false, true}) {
            Gallery gallery(true, rtl);
            QVERIFY2(gallery.root, qPrintable(gallery.errors));
            QQuickItem *chevron = gallery.find(QStringLiteral("settingsLinkChevron"));
            QVERIFY(chevron);
            QCOMPARE(chevron->property("pointsLeft").toBool(), rtl);
            QQuickItem *grid = gallery.find(QStringLiteral("fourInThree"));
            // Both x values are measured in the segments' parent, so they compare directly.
            // Unmirrored, the first option has the smaller x; mirrored, the larger.
            const qreal firstX = findDrawn(grid, QStringLiteral("settingsSegment_0"))->x();
            const qreal secondX = findDrawn(grid, QStringLiteral("settingsSegment_1"))->x();
            QCOMPARE(firstX > secondX, rtl);
        }
    }

    // The field's icon sits at its end, on the right or (mirrored) on the left; the text keeps clear of it either
    // way. The paddings are physical sides, so unswapped the mirrored text ran under the icon.
    void aFieldKeepsItsTextClearOfItsIcon()
    {
        useTranslations();
        for (bool rtl : {false, true}) {
            Gallery gallery(true, rtl);
            QVERIFY2(gallery.root, qPrintable(gallery.errors));
            QQuickItem *field = gallery.find(QStringLiteral("iconField"));
            QVERIFY(field);
            QQuickItem *icon = findDrawn(field, QStringLiteral("settingsFieldIcon"));
            QVERIFY(icon && icon->isVisible());
            // The icon's rectangle is mapped into the field's coordinates, the same ones the
            // paddings are measured in.
            const QRectF iconRect = icon->mapRectToItem(field, QRectF(QPointF(), icon->size()));
            const qreal textLeft = field->property("leftPadding").toReal();
            const qreal textRight = field->width() - field->property("rightPadding").toReal();
            // The field is 300 wide, so both paddings together must stay under 100. Without this
            // check, oversized paddings on both sides would pass the tests below.
            QVERIFY2(textRight - textLeft > 200, qPrintable(QString::number(textRight - textLeft)));
            if (rtl)
                QVERIFY2(iconRect.right() <= textLeft, qPrintable(QStringLiteral("%1 > %2").arg(iconRect.right()).arg(textLeft)));
            else
                QVERIFY2(iconRect.left() >= textRight, qPrintable(QStringLiteral("%1 < %2").arg(iconRect.left()).arg(textRight)));
            // The icon's centre must lie in the left half, below 150 of 300, exactly when the
            // layout is mirrored.
            QCOMPARE(iconRect.center().x() < field->width() / 2, rtl);
        }
    }
};

// Supplies main() and runs the class's slots. The moc include after it is needed because a class
// with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestSettingsKit)
#include "test_settings_kit.moc"
