// How payment-method tiles draw a tender: logo or tone icon, name, accent colours; and a logo that cannot be
// loaded (none is shipped yet) falls back to the icon.
#include "core/theme/app_icons.h"
#include "core/utils/tender_ui.h"
#include "core/utils/tenders.h"
#include "fixtures.h"

#include <QFile>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

class TestTenderVisuals : public QObject {
    Q_OBJECT

private slots:
    void visuals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("labelKey");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<uint>("icon");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("light");
        // Their logos are named but not shipped: no asset, so no view asks for a missing file.
        QTest::newRow("BKASH") << "BKASH" << "payment.bkash" << "" << uint(icons::kWallet) << "#db2777" << "#fce7f3";
        QTest::newRow("NAGAD") << "NAGAD" << "payment.nagad" << "" << uint(icons::kWallet) << "#ea580c" << "#ffedd5";
        QTest::newRow("CASH") << "CASH" << "payment.cash" << "" << uint(icons::kBanknote) << "#10b981" << "#d1fae5";
        QTest::newRow("CARD") << "CARD" << "payment.card" << "" << uint(icons::kCreditCard) << "#0284c7" << "#e0f2fe";
        QTest::newRow("CREDIT") << "CREDIT" << "customers.credit_sale" << "" << uint(icons::kHandCoins) << "#4f46e5"
                                << "#e0e7ff";
        QTest::newRow("SPLIT") << "SPLIT" << "payment.split" << "" << uint(icons::kSplit) << "#475569" << "#f1f5f9";
    }

    void visuals()
    {
        QFETCH(QString, code);
        QFETCH(QString, asset);
        const TenderVisual visual = tenderVisual(code);
        QCOMPARE(visual.code, code);
        QTEST(visual.labelKey, "labelKey");
        QCOMPARE(visual.asset.value_or(QString()), asset);
        QCOMPARE(visual.asset.has_value(), !asset.isEmpty());
        QTEST(uint(visual.icon), "icon");
        QTEST(visual.colors.accent.name(), "accent");
        QTEST(visual.colors.light.name(), "light");
    }

    // Every asset a tender names is a file the app ships.
    void everyAssetIsShipped()
    {
        for (const Tender &t : kTenders()) {
            const TenderVisual visual = tenderVisual(t.code);
            if (visual.asset)
                QVERIFY2(QFile::exists(QStringLiteral(":/") + *visual.asset), qPrintable(*visual.asset));
            QCOMPARE(TenderUi::visual(t.code).value(QStringLiteral("logo")).toString().isEmpty(), !visual.asset);
        }
    }

    void anUnknownTenderThrows()
    {
        try {
            tenderVisual(QStringLiteral("cash"));
            QFAIL("no throw");
        } catch (const std::invalid_argument &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("unknown tender: cash"));
        }
        ReportedErrors reported;
        QVERIFY(TenderUi::visual(QStringLiteral("GOLD")).isEmpty());
        QCOMPARE(reported.errors, QStringList{QStringLiteral("unknown tender: GOLD")});
    }

    // The logos are not shipped: the tile shows the wallet icon in the tender's accent instead.
    void aMissingLogoShowsTheToneIcon()
    {
        TempDataDir dir;
        QFile file(dir.file(QStringLiteral("Page.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Tillora\nRow {\n"
                   "  TenderLogo { objectName: 'bkash'; code: 'BKASH' }\n"
                   "  TenderLogo { objectName: 'cash'; code: 'CASH' }\n}\n");
        file.close();
        QQuickView view;
        view.engine()->addImportPath(qmlImportDir());
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        QVERIFY(view.rootObject());
        for (const char *name : {"bkash", "cash"}) {
            QQuickItem *logo = findItem(view.rootObject(), QString::fromLatin1(name));
            QVERIFY(logo);
            QQuickItem *icon = findItem(logo, QStringLiteral("tenderIcon"));
            QTRY_VERIFY(!logo->property("showsLogo").toBool());
            QVERIFY(icon->isVisible());
        }
        QQuickItem *bkashIcon = findItem(findItem(view.rootObject(), QStringLiteral("bkash")), QStringLiteral("tenderIcon"));
        QCOMPARE(bkashIcon->property("codePoint").toUInt(), uint(icons::kWallet));
        QCOMPARE(bkashIcon->property("color").value<QColor>().name(), QStringLiteral("#db2777"));
        QQuickItem *cashIcon = findItem(findItem(view.rootObject(), QStringLiteral("cash")), QStringLiteral("tenderIcon"));
        QCOMPARE(cashIcon->property("codePoint").toUInt(), uint(icons::kBanknote));
    }

    // Nagad's logo is WebP, as are support photos: the image formats plugin must be there.
    void webpPicturesCanBeRead() { QVERIFY(QImageReader::supportedImageFormats().contains("webp")); }
};

QTEST_MAIN(TestTenderVisuals)
#include "test_tender_visuals.moc"
