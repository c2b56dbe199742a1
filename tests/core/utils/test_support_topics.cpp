// The support sheet's categories and topic table, and which attachments count as pictures.
#include "core/services/translations.h"
#include "core/utils/support_attachments.h"
#include "core/utils/support_topics.h"

#include <QTest>

using namespace tillora;

class TestSupportTopics : public QObject {
    Q_OBJECT

private slots:
    // The enum travels as an int column and is cast back in categories(). The rows hold 6 + 11 + 1
    // + 2 + 1 = 21 topics, the size topicKeys() expects of the whole table, so adding a topic
    // means changing both tests.
    void categories_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QStringList>("topics");
        QTest::newRow("bug") << int(SupportCategory::bug) << "BUG"
                             << QStringList{"bug.sale-not-saving", "bug.printer", "bug.scanner", "bug.sync",
                                            "bug.slow-or-crash", "bug.receipt-text"};
        QTest::newRow("issue") << int(SupportCategory::issue) << "ISSUE"
                               << QStringList{"issue.login", "issue.stock-wrong", "issue.report-numbers",
                                              "issue.staff-access", "issue.customer-due", "issue.tax",
                                              "issue.shop-country", "issue.shop-name", "issue.owner-transfer",
                                              "issue.store-remove", "issue.account-delete"};
        QTest::newRow("feature") << int(SupportCategory::feature) << "FEATURE" << QStringList{"feature.request"};
        QTest::newRow("howto") << int(SupportCategory::howto) << "HOWTO"
                               << QStringList{"howto.general", "howto.setup"};
        QTest::newRow("other") << int(SupportCategory::other) << "OTHER" << QStringList{"other.general"};
    }

    void categories()
    {
        QFETCH(int, category);
        QFETCH(QStringList, topics);
        const auto c = SupportCategory(category);
        // QTEST compares with the named column of the current row directly, so "wire" needs no
        // QFETCH.
        QTEST(SupportCategoryWire::wire(c), "wire");
        QStringList ids;
        for (const SupportTopic &topic : topicsForCategory(c)) {
            // Checks the filter itself: a topic of another category fails here before the id lists
            // are compared.
            QCOMPARE(topic.category, c);
            ids.append(topic.id);
        }
        // The lists must agree in order as well as in content.
        QCOMPARE(ids, topics);
    }

    // 21 topics; keys follow the suffix, and each has its English text.
    void topicKeys()
    {
        QCOMPARE(kSupportTopics().size(), 21);
        // The row is picked by position, so a topic inserted before it breaks this check. Its keys
        // drop the dot of the id and raise the next letter: "howto.setup" becomes "howtoSetup".
        const auto &howtoSetup = kSupportTopics().at(18);
        QCOMPARE(howtoSetup.id, QStringLiteral("howto.setup"));
        QCOMPARE(howtoSetup.subjectKey, QStringLiteral("support.subject.howtoSetup"));
        QCOMPARE(howtoSetup.templateKey, QStringLiteral("support.template.howtoSetup"));
        JsonTranslator english;
        english.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        for (const SupportTopic &topic : kSupportTopics()) {
            for (const QString &key : {topic.subjectKey, topic.templateKey}) {
                // The temporary from toUtf8() lives until the end of this statement, so the
                // pointer stays valid during the call.
                const QString text = english.translate("", key.toUtf8().constData());
                // Getting the key itself back is treated like an empty result: no usable English
                // text. The key is printed so that the missing entry can be found.
                QVERIFY2(!text.isEmpty() && text != key, qPrintable(key));
            }
        }
    }

    // The match is on the exact text. Neither the alias "image/jpg" nor capitals are accepted, and
    // "image/png" is refused although it is an image type.
    void pictureAttachments_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<bool>("picture");
        QTest::newRow("webp") << "image/webp" << true;
        QTest::newRow("jpeg") << "image/jpeg" << true;
        QTest::newRow("png") << "image/png" << false;
        QTest::newRow("jpg alias") << "image/jpg" << false;
        QTest::newRow("upper case") << "IMAGE/JPEG" << false;
        QTest::newRow("pdf") << "application/pdf" << false;
    }

    void pictureAttachments()
    {
        QFETCH(QString, mime);
        QTEST(isSupportImageMime(mime), "picture");
    }
};

QTEST_MAIN(TestSupportTopics)
#include "test_support_topics.moc"
