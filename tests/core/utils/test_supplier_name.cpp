/*
 * Fixes how a typed supplier name becomes a clean display text and a key for comparing suppliers.
 * Each data row sends one raw name through cleanSupplierName() and supplierKey(), and a last test
 * compares two keys directly. In these rows the key is the clean text in lower case.
 */
#include "core/utils/supplier_name.h"

#include <QTest>

using namespace tillora;

class TestSupplierName : public QObject {
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<QString>("key");
        QTest::newRow("blanks and a tab") << "  Rahim\tTraders "
                                          << "Rahim Traders"
                                          << "rahim traders";
        // The line break, the no-break space and the plain space form one run, which shrinks to a
        // single space.
        QTest::newRow("line break and no-break space") << QString::fromUtf8("Rahim\n\u00A0 Traders") << "Rahim Traders"
                                                       << "rahim traders";
        QTest::newRow("already clean") << "Karim & Sons"
                                       << "Karim & Sons"
                                       << "karim & sons";
        QTest::newRow("blanks only") << " \t "
                                     << ""
                                     << "";
        // Bengali script has no letter case, so clean text and key are the same; only the blanks
        // change.
        QTest::newRow("Bengali name kept")
            << QString::fromUtf8(" \u09B0\u09B9\u09BF\u09AE  \u099F\u09CD\u09B0\u09C7\u09A1\u09BE\u09B0\u09CD\u09B8")
            << QString::fromUtf8("\u09B0\u09B9\u09BF\u09AE \u099F\u09CD\u09B0\u09C7\u09A1\u09BE\u09B0\u09CD\u09B8")
            << QString::fromUtf8("\u09B0\u09B9\u09BF\u09AE \u099F\u09CD\u09B0\u09C7\u09A1\u09BE\u09B0\u09CD\u09B8");
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, clean);
        QFETCH(QString, key);
        QCOMPARE(cleanSupplierName(name), clean);
        QCOMPARE(supplierKey(name), key);
    }

    void sameSupplier()
    {
        // Both sides come to "rahim traders".
        QCOMPARE(supplierKey(QStringLiteral("RAHIM  traders")), supplierKey(QStringLiteral("Rahim Traders")));
    }
};

QTEST_GUILESS_MAIN(TestSupplierName)
#include "test_supplier_name.moc"
