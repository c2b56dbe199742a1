#pragma once

// What the settings' REST clients are tested against: the fake back-end and a client on it, signed in as the demo
// owner, and a way to run a call whose answer a table of calls does not read.
#include "api_fixture.h"
#include "await_task.h"

namespace tillora::testing {

// Runs the call to its end; its failure is thrown here.
template <typename T> void run(QCoro::Task<T> task)
{
    awaitTask(std::move(task));
}

// An ApiFixture whose start() also signs in as the demo owner.
class OwnerApi : public ApiFixture {
public:
    bool start()
    {
        if (!ApiFixture::start())
            return false;
        signInAs(QStringLiteral("OWNER"));
        return true;
    }
};

} // namespace tillora::testing
