// The demo back-end: the fake back-end seeded with a small demo shop, on loopback.
//   tillora-demo-backend [--port N]
// Prints the API base on its first line of output, then serves until stopped.
#include "demo_promotions.h"
#include "demo_shop.h"
#include "fake_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tillora-demo-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Demo shop back-end for Tillora (loopback only)"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }

    tillora::testing::FakeBackend backend;
    tillora::testing::seedDemoShop(backend);
    // The demo's promoted products, their windows set from today (the tests keep the six).
    tillora::testing::seedDemoPromotions(backend);
    if (!backend.start(static_cast<quint16>(port))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("%s\n", qPrintable(backend.baseUrl()));
    std::printf("Demo sign-in: %s / %s\n", qPrintable(tillora::testing::DemoShop::email()),
                qPrintable(tillora::testing::DemoShop::password()));
    std::printf("Demo cashier: %s / %s\n", qPrintable(tillora::testing::DemoShop::cashierEmail()),
                qPrintable(tillora::testing::DemoShop::cashierPassword()));
    std::printf("Demo shop in Singapore (dollars, card tenders): %s / %s\n",
                qPrintable(tillora::testing::DemoShop::secondEmail()),
                qPrintable(tillora::testing::DemoShop::secondPassword()));
    std::printf("Demo e-mail code (registration, password reset): %s\n",
                qPrintable(tillora::testing::DemoShop::emailCode()));
    std::fflush(stdout);
    return app.exec();
}
