/*
 * Funnels three forms of error into one call of an observer kept in a function-local static. The
 * exception_ptr overload rethrows to learn the type and passes on to the std::exception overload,
 * which passes its text on to the QString overload, where the observer is called.
 */
#include "error_reporter.h"

namespace tillora {

namespace {
ErrorReporter::Observer &observer()
{
    static ErrorReporter::Observer instance;
    return instance;
}
} // namespace

void ErrorReporter::report(const std::exception &error, const QString &context) noexcept
{
    report(QString::fromUtf8(error.what()), context);
}

void ErrorReporter::report(std::exception_ptr error, const QString &context) noexcept
{
    if (!error) {
        report(QStringLiteral("unknown error"), context);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        report(e, context);
    } catch (...) {
        report(QStringLiteral("unknown error"), context);
    }
}

void ErrorReporter::report(const QString &error, const QString &context) noexcept
{
    // The method is noexcept, so an exception that left the observer would end the process through
    // std::terminate.
    try {
        if (observer())
            observer()(error, context);
    } catch (...) {
        // The sink swallows everything.
    }
}

void ErrorReporter::setObserver(Observer o) { observer() = std::move(o); }

} // namespace tillora
