/*
 * Checks how a route state becomes the description of a screen: its name, its source file and the
 * inputs handed to the view. A test parses a location with stateAt, runs the builder made by
 * viewScreen on it, and flattens the resulting parameters with describe, so a whole input map is
 * compared as one string. No QML is loaded; the file names are only compared as text.
 */
#include "core/router/screen_builders.h"

#include <QTest>

using namespace tillora;

namespace {

// No route pattern is matched here, so path parameters are given by hand and already decoded, as
// in "a b" for a%20b.
RouteState stateAt(const QString &location, const QHash<QString, QString> &pathParameters = {})
{
    RouteState state;
    state.location = Location::parse(location);
    state.pathParameters = pathParameters;
    return state;
}

// "name=value" of each input, by name; null as "null".
QString describe(const QVariantMap &inputs)
{
    QStringList parts;
    // QVariantMap iterates in key order, so expected strings are alphabetical: filter comes before
    // q, although the builder is given q first.
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        parts.append(it.key() + QLatin1Char('=') +
                     (it.value().isNull() ? QStringLiteral("null") : it.value().toString()));
    return parts.join(QLatin1Char(';'));
}

} // namespace

class TestScreenBuilders : public QObject {
    Q_OBJECT

private slots:
    // Every listed key is an input, present or not: a view tells "absent" (null) from "empty".
    void queryInputsTakeEachKey_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("inputs");
        QTest::newRow("no query") << "/inventory"
                                  << "filter=null;q=null";
        QTest::newRow("one given, decoded") << "/inventory?q=whole%20milk"
                                            << "filter=null;q=whole milk";
        // "q=" and the bare "filter" both count as present, so each yields an empty string and not
        // null.
        QTest::newRow("empty value is no null") << "/inventory?q=&filter"
                                                << "filter=;q=";
        QTest::newRow("other keys ignored, first value wins") << "/inventory?x=1&q=a&q=b"
                                                              << "filter=null;q=a";
    }
    void queryInputsTakeEachKey()
    {
        QFETCH(QString, location);
        QFETCH(QString, inputs);
        const ScreenBuilder screen = viewScreen(QStringLiteral("InventoryScreen"), QStringLiteral("inventory.qml"),
                                                queryInputs({QStringLiteral("q"), QStringLiteral("filter")}));
        QCOMPARE(describe(screen(stateAt(location)).parameters), inputs);
    }

    void screenWithoutInputsTakesNone()
    {
        // The query is there on purpose: q=1 must not turn up among the parameters when no inputs
        // are asked for.
        const ScreenSpec spec =
            viewScreen(QStringLiteral("HomeScreen"),
                       QStringLiteral("features/home/screens/HomeScreen.qml"))(stateAt(QStringLiteral("/home?q=1")));
        QCOMPARE(spec.name, QStringLiteral("HomeScreen"));
        QCOMPARE(spec.source, QStringLiteral("features/home/screens/HomeScreen.qml"));
        QVERIFY(!spec.isPlaceholder());
        QVERIFY(spec.parameters.isEmpty());
    }

    // The id arrives under the view's own name, and only it: the query does not leak in.
    void idInputRenamesThePathId()
    {
        const ScreenBuilder screen = viewScreen(QStringLiteral("CustomerDetailScreen"), QStringLiteral("c.qml"),
                                                idInput(QStringLiteral("customerId")));
        // Two ids compete, "a b" in the path and "x" in the query; comparing the whole map also
        // shows that no plain "id" is left over.
        QCOMPARE(describe(screen(stateAt(QStringLiteral("/customers/a%20b?id=x"),
                                         {{QStringLiteral("id"), QStringLiteral("a b")}}))
                              .parameters),
                 QStringLiteral("customerId=a b"));
    }
};

QTEST_GUILESS_MAIN(TestScreenBuilders)
#include "test_screen_builders.moc"
