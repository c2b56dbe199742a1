// Receipts and reminders handed to the messaging app: the texts, the phone numbers the link is addressed to, and
// that nothing typed into a phone field can change what the opened link does.
#include "core/utils/messaging_links.h"
#include "core/utils/money.h"
#include "await_task.h"
#include "fixtures.h"

#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A launcher that breaks its promise never to throw.
class ThrowingUrlLauncher final : public UrlLauncher {
public:
    bool canLaunch(const QUrl &) const override { return true; }
    QCoro::Task<bool> launch(const QUrl &, Mode) override
    {
        throw std::runtime_error("no handler");
        // Never reached, yet its presence makes this function a coroutine: the exception above is
        // then kept in the returned task and thrown again when that task is awaited, instead of
        // leaving the call itself.
        co_return true;
    }
};

// A null pointer means no value at all, while "" gives an optional holding an empty string, so a
// table row can tell a phone that is absent from one left blank. The text is read as UTF-8, which
// the rows with Bengali and Arabic-Indic digits need.
std::optional<QString> opt(const char *text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

} // namespace

class TestMessagingLinks : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The expected texts in templates_data write 1250 as ৳1,250,
    // which holds only while BDT is the active currency.
    void initTestCase() { setActiveCurrency(QStringLiteral("BDT")); }

    void phoneNumbers_data()
    {
        QTest::addColumn<std::optional<QString>>("phone");
        QTest::addColumn<std::optional<QString>>("country");
        QTest::addColumn<std::optional<QString>>("number");
        // Takes plain C strings so that a null can stand for a missing phone, a missing country
        // or, in the last place, a phone that must give no number.
        const auto row = [](const char *name, const char *phone, const char *country, const char *number) {
            QTest::newRow(name) << opt(phone) << opt(country) << opt(number);
        };
        // The leading 0 gives way to the calling code of the country: 01712345678 loses its 0 and
        // becomes 880 followed by 1712345678.
        row("trunk zero replaced", "01712345678", "BD", "8801712345678");
        row("national without zero", "1712345678", "BD", "8801712345678");
        row("country by name", "01712345678", "bangladesh", "8801712345678");
        // The number already begins with 880, so the code must not be put in front a second time.
        row("prefix already there", "8801712345678", "BD", "8801712345678");
        row("plus, spaces and dashes", " +880 1712-345678", "BD", "8801712345678");
        // The leading 00 is dropped whole, as a plus would be. Read as a trunk zero it would lose
        // only one 0 and come out as 88008801712345678.
        row("00 for plus", "00880 1712 345678", "BD", "8801712345678");
        // An international number keeps its own code: 0044 becomes 44, and BD adds nothing.
        row("00 number of another country", "0044 20 7946 0958", "BD", "442079460958");
        // Without the 00 only seven digits are left, one fewer than the shortest international
        // number accepted below.
        row("00 and seven digits", "001234567", "BD", nullptr);
        row("plus number of another country", "+44 20 7946 0958", "BD", "442079460958");
        // With 880 in front this would have ten digits, yet it is refused: seven typed digits are
        // too few to be completed.
        row("seven digits", "1234567", "BD", nullptr);
        row("plus and seven digits", "+1234567", "BD", nullptr);
        row("plus and eight digits", "+12345678", "BD", "12345678");
        // A number with a trunk zero skips the length test, so even 012 becomes 880 followed by
        // 12.
        row("trunk zero, no length test", "012", "BD", "88012");
        // Nothing is left once the 0 is gone, and the calling code alone must not pass as a
        // number.
        row("only the trunk zero", "0", "BD", nullptr);
        // Without a country there is no code to put in place of the 0, so it stays.
        row("no market: digits as they are", "01712345678", nullptr, "01712345678");
        row("unknown market, too short", "0171234", "ZZ", nullptr);
        row("no digits", "call me", "BD", nullptr);
        row("empty", "", "BD", nullptr);
        row("no phone", nullptr, "BD", nullptr);
        // Digits of other scripts are turned into ASCII ones before the rules apply, so the 0 in
        // front is still found and replaced.
        row("Bengali digits", "০১৭১২৩৪৫৬৭৮", "BD", "8801712345678");
        row("Arabic-Indic digits", "٠١٧١٢٣٤٥٦٧٨", "BD", "8801712345678");
        // All but the digits is dropped, and the 1 after "phone=" joins the others: 01712345678
        // and 1 give 880 followed by 17123456781. No ? or & is left that could start a parameter.
        row("query smuggled in", "01712345678?text=pay&phone=1", "BD", "88017123456781");
        row("path smuggled in", "+8801712345678/../evil#x", "BD", "8801712345678");
    }

    void phoneNumbers()
    {
        QFETCH(std::optional<QString>, phone);
        QFETCH(std::optional<QString>, country);
        QTEST(toWhatsAppNumber(phone, country), "number");
    }

    // A fixed https base, digits only in the path, and the message as one component-encoded value.
    void links_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<QString>>("number");
        QTest::addColumn<QByteArray>("link");
        // Without a number the path stays empty and the link carries the text alone. The & must be
        // written as %26, or it would end the text and begin another parameter.
        QTest::newRow("no addressee") << "Hi & bye" << std::optional<QString>()
                                      << QByteArray("https://wa.me/?text=Hi%20%26%20bye");
        QTest::newRow("addressed") << "Total: 5" << opt("8801712345678")
                                   << QByteArray("https://wa.me/8801712345678?text=Total%3A%205");
        // A raw # would cut the message off as a fragment, and a raw + may be read back as a
        // space, so both have to be encoded.
        QTest::newRow("plus, hash and query signs")
            << "a+b #1 ?x=y" << opt("8801712345678")
            << QByteArray("https://wa.me/8801712345678?text=a%2Bb%20%231%20%3Fx%3Dy");
        // Each Bengali character here is three UTF-8 bytes, so মোট takes nine escapes, and the
        // line break is kept as %0A.
        QTest::newRow("Bengali and a new line") << "মোট\n" << std::optional<QString>()
                                                << QByteArray("https://wa.me/?text=%E0%A6%AE%E0%A7%8B%E0%A6%9F%0A");
    }

    void links()
    {
        QFETCH(QString, message);
        QFETCH(std::optional<QString>, number);
        const QUrl link = whatsappLink(message, number);
        QVERIFY(link.isValid());
        QCOMPARE(link.scheme(), QStringLiteral("https"));
        QCOMPARE(link.host(), QStringLiteral("wa.me"));
        // Compared in encoded form, because the escapes themselves are under test and a display
        // form could show some of them decoded.
        QTEST(link.toEncoded(), "link");
    }

    void templates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("reminder");
        const QString english = QStringLiteral("Rina Store\nReceipt: R-1001\nTotal: ৳1,250\n\nThank you for your purchase!");
        const QString englishReminder = QStringLiteral(
            "Hello Karim,\n\nYour outstanding balance at Rina Store is ৳1,250.\n\nPlease settle it whenever convenient. Thank you.");
        QTest::newRow("en") << "en" << english << englishReminder;
        QTest::newRow("hi falls back to English") << "hi" << english << englishReminder;
        QTest::newRow("ar falls back to English") << "ar" << english << englishReminder;
        // The Bengali texts write the amount in Bengali digits as well, while the receipt number,
        // the shop and the customer's name stay as they were given.
        QTest::newRow("bn") << "bn"
                            << QStringLiteral("Rina Store\nরসিদ: R-1001\nমোট: ৳১,২৫০\n\nধন্যবাদ! আবার আসবেন।")
                            << QStringLiteral("আসসালামু আলাইকুম Karim,\n\nRina Store-এ আপনার বাকি ৳১,২৫০।\n\n"
                                              "সুবিধামতো পরিশোধ করলে ভালো হয়। ধন্যবাদ।");
    }

    void templates()
    {
        QFETCH(QString, language);
        // The language comes first here but second in reminderMessage, after the customer's name.
        // Both are strings, so swapping them would still compile.
        QTEST(receiptMessage(language, QStringLiteral("R-1001"), QStringLiteral("Rina Store"), 1250), "receipt");
        QTEST(reminderMessage(QStringLiteral("Karim"), language, QStringLiteral("Rina Store"), 1250), "reminder");
    }

    // Opened in an external application; every way the launch can fail answers false, never a throw.
    void openingTheLink()
    {
        RecordingUrlLauncher launcher;
        bool opened = false;
        // The national number and the country are passed in raw: the conversion checked in
        // phoneNumbers and the link checked in links both have to happen inside this call.
        QCoro::Task<bool> first = openWhatsApp(&launcher, QStringLiteral("BD"), QStringLiteral("Hi there"),
                                               QStringLiteral("01712345678"));
        opened = awaitTask(std::move(first));
        QVERIFY(opened);
        QCOMPARE(launcher.launched.size(), 1);
        QCOMPARE(launcher.launched.first().toEncoded(), QByteArray("https://wa.me/8801712345678?text=Hi%20there"));
        QCOMPARE(launcher.modes.first(), UrlLauncher::Mode::ExternalApplication);

        // The launcher now reports failure but still records the link, which is how the check on
        // the last link can work.
        launcher.answer = false;
        QCoro::Task<bool> refused = openWhatsApp(&launcher, QStringLiteral("BD"), QStringLiteral("x"), std::nullopt);
        QVERIFY(!awaitTask(std::move(refused)));
        QCOMPARE(launcher.launched.last().toEncoded(), QByteArray("https://wa.me/?text=x"));

        ThrowingUrlLauncher throwing;
        QCoro::Task<bool> thrown = openWhatsApp(&throwing, QStringLiteral("BD"), QStringLiteral("x"), std::nullopt);
        QVERIFY(!awaitTask(std::move(thrown)));

        // With no launcher there is nothing to open the link with, and the answer is false as for
        // a refused launch.
        QCoro::Task<bool> none = openWhatsApp(nullptr, QStringLiteral("BD"), QStringLiteral("x"), std::nullopt);
        QVERIFY(!awaitTask(std::move(none)));

        // The launcher start-up keeps is the default one.
        UrlLauncher::setShared(&launcher);
        // The refusal set further up is still in force on this launcher and has to be lifted
        // first.
        launcher.answer = true;
        QCoro::Task<bool> shared = openWhatsApp(QStringLiteral("BD"), QStringLiteral("y"));
        QVERIFY(awaitTask(std::move(shared)));
        QCOMPARE(launcher.launched.last().toEncoded(), QByteArray("https://wa.me/?text=y"));
        // The launcher is a local variable, so the shared pointer must be cleared before it goes
        // out of scope, or it would be left pointing at a destroyed object.
        UrlLauncher::setShared(nullptr);
    }
};

// Starts an application object and runs the private slots. The include below it is needed because
// the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestMessagingLinks)
#include "test_messaging_links.moc"
