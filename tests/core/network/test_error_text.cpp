// The one line a screen shows for a failed call, and the maintenance text. Without a
// translator installed, a translated text reads as its key.
#include "network_test_util.h"

#include "core/network/error_text.h"
#include "core/network/http_types.h"
#include "domain/malformed_response.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace tillora;

// Checks how a failure becomes the one line of text a user reads, without any network. A helper
// builds HTTP errors by hand, with an answer attached only when a status is given, and the table
// slot passes each one to writeErrorMessage both directly and as an exception pointer. The other
// slots cover failures that are not HTTP errors and the functions that recognise and word a
// maintenance answer. The slots share only the constant fallback text, so they can run in any
// order. The metatype declaration lets the error kind sit in a test table column.
Q_DECLARE_METATYPE(tillora::HttpErrorKind)

namespace {

// The caller's own text, expected wherever a failure offers nothing better. It looks like no
// translation key, so a row cannot pass by mixing the two up.
const QString kFallback = QStringLiteral("Could not save the product");

HttpClientError httpError(HttpErrorKind kind, int status, const QJsonValue &body = QJsonValue(QJsonValue::Null))
{
    RequestOptions options;
    options.path = QStringLiteral("/products");
    std::optional<ApiResponse> answer;
    // Status 0 leaves the optional empty, so the body is dropped and the error counts as having no
    // answer.
    if (status > 0)
        answer = ApiResponse{status, {}, body, options, nullptr};
    return HttpClientError(kind, options, answer, QStringLiteral("cause"));
}

} // namespace

class TestErrorText : public QObject {
    Q_OBJECT

private slots:
    void textOfAnHttpError_data()
    {
        QTest::addColumn<HttpErrorKind>("kind");
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("expected");
        using K = HttpErrorKind;
        const QJsonValue none(QJsonValue::Null);
        const QString noInternet = QStringLiteral("errors.noInternet");
        const QString unreachable = QStringLiteral("errors.serverUnreachable");

        // Without an answer, these five kinds read as a missing connection. The last rows of the
        // table repeat three of them with a 200 attached, and there the text changes.
        QTest::newRow("never reached: connection") << K::ConnectionError << 0 << none << noInternet;
        QTest::newRow("never reached: connect time-out") << K::ConnectionTimeout << 0 << none << noInternet;
        QTest::newRow("never reached: send time-out") << K::SendTimeout << 0 << none << noInternet;
        QTest::newRow("never reached: receive time-out") << K::ReceiveTimeout << 0 << none << noInternet;
        QTest::newRow("never reached: unknown") << K::Unknown << 0 << none << noInternet;
        // No answer came here either, yet neither a bad certificate nor a cancelled call may be
        // blamed on the internet connection.
        QTest::newRow("bad certificate") << K::BadCertificate << 0 << none << kFallback;
        QTest::newRow("cancelled") << K::Cancelled << 0 << none << kFallback;
        QTest::newRow("answer too large") << K::TooLarge << 0 << none << "errors.answerTooLarge";
        QTest::newRow("maintenance, custom text trimmed")
            << K::BadResponse << 503
            << QJsonValue(QJsonObject{{"code", "MAINTENANCE_MODE"}, {"message", "  Back at five  "}, {"custom", true}})
            << "Back at five";
        QTest::newRow("maintenance, standard text whatever the message says")
            << K::BadResponse << 503
            << QJsonValue(QJsonObject{{"code", "MAINTENANCE_MODE"}, {"message", "Back at five"}, {"custom", false}})
            << "maintenance.message";
        // Status 503 alone is not maintenance: the code has to match too, otherwise it reads like
        // any other server error.
        QTest::newRow("503 of another code without message")
            << K::BadResponse << 503 << QJsonValue(QJsonObject{{"code", "OVERLOADED"}}) << unreachable;
        QTest::newRow("the back-end's own message")
            << K::BadResponse << 400 << QJsonValue(QJsonObject{{"message", "  Name already used "}})
            << "Name already used";
        // The message is looked at before the status, so a 500 that explains itself is not
        // replaced by the general text.
        QTest::newRow("message wins over 500")
            << K::BadResponse << 500 << QJsonValue(QJsonObject{{"message", "Database busy"}}) << "Database busy";
        QTest::newRow("blank message is absent")
            << K::BadResponse << 422 << QJsonValue(QJsonObject{{"message", "   "}}) << kFallback;
        // The number 5 is not turned into the text "5". It counts as no message, and the status
        // 500 then decides.
        QTest::newRow("message that is not text")
            << K::BadResponse << 500 << QJsonValue(QJsonObject{{"message", 5}}) << unreachable;
        // The message sits inside an array, and the text is only taken from a top-level object.
        QTest::newRow("body that is not an object")
            << K::BadResponse << 400 << QJsonValue(QJsonArray{QJsonObject{{"message", "x"}}}) << kFallback;
        // With no message the status decides: 404 gives the caller's fallback, 500 the unreachable
        // text.
        QTest::newRow("404 without message") << K::BadResponse << 404 << none << kFallback;
        QTest::newRow("500 without message") << K::BadResponse << 500 << none << unreachable;
        QTest::newRow("bad response without an answer") << K::BadResponse << 0 << none << kFallback;
        QTest::newRow("unknown with an answer") << K::Unknown << 200 << none << kFallback;
        QTest::newRow("time-out with an answer") << K::ReceiveTimeout << 200 << none << unreachable;
        QTest::newRow("connection lost with an answer") << K::ConnectionError << 200 << none << unreachable;
    }

    void textOfAnHttpError()
    {
        QFETCH(HttpErrorKind, kind);
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(QString, expected);
        const HttpClientError error = httpError(kind, status, body);
        QCOMPARE(writeErrorMessage(error, kFallback), expected);
        // Callers that only hold an exception pointer must get the same text as those that caught
        // the error itself.
        QCOMPARE(writeErrorMessage(std::make_exception_ptr(error), kFallback), expected);
    }

    void textOfOtherErrors()
    {
        // An answer that arrived but could not be understood reads as a server problem, not as the
        // caller's fallback.
        QCOMPARE(writeErrorMessage(MalformedResponseException("missing \"id\""), kFallback),
                 QStringLiteral("errors.serverUnreachable"));
        QCOMPARE(writeErrorMessage(std::runtime_error("state"), kFallback), kFallback);
        QCOMPARE(writeErrorMessage(std::invalid_argument("format"), kFallback), kFallback);
        // A null pointer holds nothing to rethrow, and the int on the next line is no
        // std::exception. Both must end in the fallback instead of letting something escape.
        QCOMPARE(writeErrorMessage(std::exception_ptr(), kFallback), kFallback);
        QCOMPARE(writeErrorMessage(std::make_exception_ptr(42), kFallback), kFallback);
    }

    void maintenanceHelpers()
    {
        // The message is a number and the custom flag is absent, which must neither hide the
        // maintenance state nor reach the screen.
        const HttpClientError maintenance =
            httpError(HttpErrorKind::BadResponse, 503, QJsonObject{{"code", "MAINTENANCE_MODE"}, {"message", 7}});
        QVERIFY(isMaintenanceError(maintenance));
        QCOMPARE(maintenanceMessageFrom(maintenance), QStringLiteral("maintenance.message"));
        // Recognising maintenance takes both parts: here the code is right but the status is 500,
        // next the status is right but the body is bare text instead of an object.
        QVERIFY(
            !isMaintenanceError(httpError(HttpErrorKind::BadResponse, 500, QJsonObject{{"code", "MAINTENANCE_MODE"}})));
        QVERIFY(!isMaintenanceError(httpError(HttpErrorKind::BadResponse, 503, QJsonValue("MAINTENANCE_MODE"))));
        QVERIFY(!isMaintenanceError(std::runtime_error("503")));
    }

    void resolveMaintenanceMessage_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("custom text") << true << " Till 6 pm \n"
                                     << "Till 6 pm";
        // The flag promises a text but only blanks remain after trimming, so the standard text
        // steps in rather than an empty line.
        QTest::newRow("custom but blank") << true << "   "
                                          << "maintenance.message";
        QTest::newRow("custom but empty") << true << ""
                                          << "maintenance.message";
        QTest::newRow("not custom") << false << "Till 6 pm"
                                    << "maintenance.message";
    }

    void resolveMaintenanceMessage()
    {
        QFETCH(bool, custom);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        // The qualified name is needed: inside the class, the plain name finds this slot, which
        // takes no arguments and hides the free function.
        QCOMPARE(tillora::resolveMaintenanceMessage(custom, message), expected);
    }
};

QTEST_GUILESS_MAIN(TestErrorText)
#include "test_error_text.moc"
