#pragma once

#include <QString>

#include <functional>

namespace tillora {

// The program's updater: started at launch, asked by "Check for Updates…" to check now.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void start() = 0;
    virtual void checkForUpdates() = 0;
};

// On Linux the program is installed as a system package, so the package manager updates it and
// this program downloads and runs nothing itself; a check says so. (A self-updater would have
// to check a signed feed over HTTPS and verify every download before running it.)
class PackageManagedUpdater final : public Updater {
public:
    using Tell = std::function<void(const QString &title, const QString &text)>;

    explicit PackageManagedUpdater(Tell tell);

    void start() override {}
    void checkForUpdates() override;

    // The one message a check shows (translated).
    static QString message();

private:
    Tell m_tell;
};

} // namespace tillora
