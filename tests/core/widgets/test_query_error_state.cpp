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

// Wraps an HttpClientError of the given kind in an exception_ptr, the form the code under test
// receives. A status of 0 means no answer came at all: the response stays empty and a message
// would be ignored. With 500 and no message the response exists but its data is left unset, which
// is how the "500 bare" row differs from "500 with a message".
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

// Registers std::exception_ptr with Qt's meta-type system, through which QTest columns store their
// values and QFETCH reads them back.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestQueryErrorState : public QObject {
    Q_OBJECT

private slots:
    void textAndOfflineWording_data()
    {
        // The first two columns are the inputs, the last two what must come out. An expected text
        // is either a key such as common.error or the literal message that was passed in.
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("network");

        using K = HttpErrorKind;
        // A null exception_ptr is valid input: there is still a text to show, and it does not
        // count as offline.
        QTest::newRow("nothing given") << "" << std::exception_ptr() << "common.error" << false;
        // An explicit message beats the failure in both functions: even a connection error stops
        // counting as a network failure once the caller has its own words.
        QTest::newRow("message wins") << "Could not load sales" << httpFailure(K::ConnectionError)
                                      << "Could not load sales" << false;
        // These five kinds, Unknown included, count as offline as long as the error carries no
        // response.
        QTest::newRow("connection error") << "" << httpFailure(K::ConnectionError) << "errors.noInternet" << true;
        QTest::newRow("connect time-out") << "" << httpFailure(K::ConnectionTimeout) << "errors.noInternet" << true;
        QTest::newRow("send time-out") << "" << httpFailure(K::SendTimeout) << "errors.noInternet" << true;
        QTest::newRow("receive time-out") << "" << httpFailure(K::ReceiveTimeout) << "errors.noInternet" << true;
        QTest::newRow("unknown") << "" << httpFailure(K::Unknown) << "errors.noInternet" << true;
        // A bad certificate and a celled request have no response either, so its absence alone
        // does not make a failure offline; the kind has to fit as well.
        QTest::newRow("bad certificate") << "" << httpFailure(K::BadCertificate) << "common.error" << false;
        QTest::newRow("cancelled") << "" << httpFailure(K::Cancelled) << "common.error" << false;
        // The "message" field of the answer's body is shown as it is, ahead of the general wording
        // for a server failure.
        QTest::newRow("500 with a message") << "" << httpFailure(K::BadResponse, 500, QStringLiteral("Database down"))
                                            << "Database down" << false;
        QTest::newRow("500 bare") << "" << httpFailure(K::BadResponse, 500) << "errors.serverUnreachable" << false;
        // The same kind as the "receive time-out" row, but with status 200 set. Having a response
        // moves it from errors.noInternet to errors.serverUnreachable, and networkFailure from
        // true to false.
        QTest::newRow("time-out after the answer began")
            << "" << httpFailure(K::ReceiveTimeout, 200) << "errors.serverUnreachable" << false;
        // Not an HttpClientError, yet worded like a bare 500: the server was reached but its
        // answer could not be used.
        QTest::newRow("malformed answer") << ""
                                          << std::make_exception_ptr(MalformedResponseException(QStringLiteral("id")))
                                          << "errors.serverUnreachable" << false;
        // The exception's own text, "x" here, must not reach the user.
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
        // The "nothing given" row sends a null pointer through wrap() as well, so the wrapped form
        // of no error is covered too.
        info.setError(QueryError::wrap(error));
        QCOMPARE(info.text(), text);
        QCOMPARE(info.networkFailure(), network);
    }

    // Loads the component once with a connection error, then swaps the error property on the same
    // root item. The second half therefore also proves that title, subtitle and colour follow a
    // change and are not fixed at load time.
    void theBannerTellsAnOfflineFailureInAmber()
    {
        QStringList errors;
        // QML errors are collected in the list so that a view that fails to load prints its reason
        // in the check below.
        auto view = loadModuleView(QStringLiteral("core/widgets/QueryErrorState.qml"), &errors,
                                   {{QStringLiteral("variant"), QStringLiteral("banner")},
                                    {QStringLiteral("error"), QueryError::wrap(httpFailure(HttpErrorKind::ConnectionError))}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *root = view->rootObject();
        QVERIFY(root->property("networkFailure").toBool());
        QCOMPARE(findItem(root, QStringLiteral("queryErrorBannerTitle"))->property("text").toString(),
                 QStringLiteral("connection.offlineTitle"));
        // isVisible() follows the visible flags of the item and its parents, so the window need
        // not be shown for this check.
        QVERIFY(findItem(root, QStringLiteral("queryErrorBannerSubtitle"))->isVisible());
        QCOMPARE(findItem(root, QStringLiteral("queryErrorBanner"))->property("color").value<QColor>(), QColor("#FFFBEB"));

        // Any other failure: the text itself, in rose.
        root->setProperty("error", QueryError::wrap(httpFailure(HttpErrorKind::BadResponse, 500, QStringLiteral("Down"))));
        // Read straight after setProperty(), with no wait: the bindings have to be up to date by
        // then.
        QVERIFY(!root->property("networkFailure").toBool());
        QCOMPARE(findItem(root, QStringLiteral("queryErrorBannerTitle"))->property("text").toString(), QStringLiteral("Down"));
        QVERIFY(!findItem(root, QStringLiteral("queryErrorBannerSubtitle"))->isVisible());
        QCOMPARE(findItem(root, QStringLiteral("queryErrorBanner"))->property("color").value<QColor>(), QColor("#FFF1F2"));
    }

    // While retrying the banner's pill spins and ignores taps; the page's button does not.
    void retryingStopsOnlyThePill_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("control");
        // How many further retry signals a second press may cause once retrying is set.
        QTest::addColumn<int>("retriesWhileRetrying");
        QTest::newRow("banner pill") << "banner" << "queryErrorRetryPill" << 0;
        QTest::newRow("page button") << "page" << "queryErrorRetryButton" << 1;
    }
    void retryingStopsOnlyThePill()
    {
        QFETCH(QString, variant);
        QFETCH(QString, control);
        QFETCH(int, retriesWhileRetrying);
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/QueryErrorState.qml"), &errors,
                                   {{QStringLiteral("variant"), variant}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        // The clicks below go through the window at scene coordinates, so the view needs a real
        // size and must be exposed before the first press.
        view->resize(480, 320);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *root = view->rootObject();
        // The string form of the signal is used because retry() is looked up on the QML root, for
        // which there is no C++ member to point at.
        QSignalSpy retried(root, SIGNAL(retry()));
        QQuickItem *target = findItem(root, control);
        QVERIFY(target);
        // Works out the centre anew for each press, so a control that moves or changes size when
        // retrying begins is still hit.
        const auto press = [&] {
            const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre);
        };
        // This first press proves that the control answers clicks; without it, a count that stays
        // put later could just mean the click missed.
        press();
        QTRY_COMPARE(retried.count(), 1);
        root->setProperty("retrying", true);
        if (variant == QLatin1String("banner"))
            QVERIFY(findItem(root, QStringLiteral("queryErrorRetrySpinner"))->isVisible());
        press();
        // An ignored press gives no event to wait for, so a stray signal gets 50 ms to arrive. The
        // total must then be exact: 1 + 0 = 1 for the pill, 1 + 1 = 2 for the page button.
        QTest::qWait(50);
        QCOMPARE(retried.count(), 1 + retriesWhileRetrying);
    }
};

// Provides main(). The .moc include below it is needed because the Q_OBJECT class is defined in
// this .cpp and not in a header.
QTEST_MAIN(TestQueryErrorState)
#include "test_query_error_state.moc"
