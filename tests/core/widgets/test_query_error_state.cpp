// What a failed load says, and when the banner tells it as "offline".
#include "core/network/http_types.h"
#include "core/widgets/query_error_state.h"
#include "domain/malformed_response.h"
#include "fixtures.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

std::exception_ptr httpFailure(HttpErrorKind kind, int status = 0, const QString &message = QString())
{
    std::optional<ApiResponse> response;
    if (status) {
        response = ApiResponse{};
        response->statusCode = status;
        if (!message.isEmpty())
            response->data = QJsonObject{{"message", message}};
    }
    return std::make_exception_ptr(HttpClientError(kind, RequestOptions{}, response, QStringLiteral("cause")));
}

} // namespace

Q_DECLARE_METATYPE(std::exception_ptr)

class TestQueryErrorState : public QObject {
    Q_OBJECT

private slots:
    void textAndOfflineWording_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("network");

        using K = HttpErrorKind;
        QTest::newRow("nothing given") << "" << std::exception_ptr() << "common.error" << false;
        QTest::newRow("message wins") << "Could not load sales" << httpFailure(K::ConnectionError)
                                      << "Could not load sales" << false;
        QTest::newRow("connection error") << "" << httpFailure(K::ConnectionError) << "errors.noInternet" << true;
        QTest::newRow("connect time-out") << "" << httpFailure(K::ConnectionTimeout) << "errors.noInternet" << true;
        QTest::newRow("send time-out") << "" << httpFailure(K::SendTimeout) << "errors.noInternet" << true;
        QTest::newRow("receive time-out") << "" << httpFailure(K::ReceiveTimeout) << "errors.noInternet" << true;
        QTest::newRow("unknown") << "" << httpFailure(K::Unknown) << "errors.noInternet" << true;
        QTest::newRow("bad certificate") << "" << httpFailure(K::BadCertificate) << "common.error" << false;
        QTest::newRow("cancelled") << "" << httpFailure(K::Cancelled) << "common.error" << false;
        QTest::newRow("500 with a message") << "" << httpFailure(K::BadResponse, 500, QStringLiteral("Database down"))
                                            << "Database down" << false;
        QTest::newRow("500 bare") << "" << httpFailure(K::BadResponse, 500) << "errors.serverUnreachable" << false;
        QTest::newRow("time-out after the answer began")
            << "" << httpFailure(K::ReceiveTimeout, 200) << "errors.serverUnreachable" << false;
        QTest::newRow("malformed answer") << ""
                                          << std::make_exception_ptr(MalformedResponseException(QStringLiteral("id")))
                                          << "errors.serverUnreachable" << false;
        QTest::newRow("another failure") << "" << std::make_exception_ptr(std::runtime_error("x")) << "common.error"
                                         << false;
    }
    void textAndOfflineWording()
    {
        QFETCH(QString, message);
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, text);
        QFETCH(bool, network);
        QCOMPARE(queryErrorText(message, error), text);
        QCOMPARE(isNetworkFailure(message, error), network);

        // The same through the view's helper, with the failure wrapped as holders hand it over.
        QueryErrorInfo info;
        info.setMessage(message);
        info.setError(QueryError::wrap(error));
        QCOMPARE(info.text(), text);
        QCOMPARE(info.networkFailure(), network);
    }

};

QTEST_MAIN(TestQueryErrorState)
#include "test_query_error_state.moc"
