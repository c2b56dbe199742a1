#pragma once

#include "platform/app_exit.h"
#include "platform/app_lifecycle.h"
#include "platform/connectivity_monitor.h"

namespace tillora::testing {

// Connectivity the test sets; set() announces the change as the platform would.
class FakeConnectivityMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit FakeConnectivityMonitor(ConnectivityResults results = {ConnectivityResult::Wifi})
        : m_results(std::move(results))
    {
    }

    ConnectivityResults current() const override { return m_results; }
    void set(ConnectivityResults results)
    {
        m_results = std::move(results);
        emit changed(m_results);
    }

private:
    ConnectivityResults m_results;
};

// The app's lifecycle under the test's control.
class FakeAppLifecycle final : public AppLifecycle {
    Q_OBJECT
public:
    void resume() { emit resumed(); }
    // A new state, announced as the platform's lifecycle does.
    void enter(State state)
    {
        emit stateChanged(state);
        if (state == State::Resumed)
            emit resumed();
    }
};

// Counts the requests to close the application instead of closing it; installed for its own
// lifetime (the handler it replaced comes back afterwards).
class FakeAppExit final : public ExitHandler {
public:
    FakeAppExit() : m_previous(AppExit::handler()) { AppExit::setHandler(this); }
    ~FakeAppExit() override { AppExit::setHandler(m_previous); }
    FakeAppExit(const FakeAppExit &) = delete;
    FakeAppExit &operator=(const FakeAppExit &) = delete;

    void exitApp() override { ++requests; }

    int requests = 0;

private:
    ExitHandler *m_previous;
};

} // namespace tillora::testing
