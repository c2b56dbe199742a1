#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace tillora {

// The sink every catch block hands its error to. It returns at once and records, shows and
// sends nothing: there is no log file and no crash reporting. Tests install an observer to
// see what was handed in.
class ErrorReporter {
public:
    using Observer = std::function<void(const QString &error, const QString &context)>;

    // context: where it happened, e.g. "AppDatabase.loadList key=…"; never a secret.
    static void report(const std::exception &error, const QString &context = {}) noexcept;
    static void report(std::exception_ptr error, const QString &context = {}) noexcept;
    static void report(const QString &error, const QString &context = {}) noexcept;

    // Installs the observer (tests only); an empty function removes it.
    static void setObserver(Observer observer);
};

} // namespace tillora
