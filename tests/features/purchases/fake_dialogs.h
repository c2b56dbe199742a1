#pragma once

#include "core/layout/back_chain.h"

#include <QPointer>
#include <QStringList>

namespace tillora::testing {

// The confirmation dialog while this lives: answers every question with `answer` and records the
// title key of each one asked, oldest first.
class FakeDialogs {
public:
    FakeDialogs()
    {
        setConfirmationPresenter([this](QPointer<QObject>, ConfirmationRequest request) -> QCoro::Task<bool> {
            asked.append(request.titleKey);
            co_return answer;
        });
    }
    ~FakeDialogs() { setConfirmationPresenter({}); }
    FakeDialogs(const FakeDialogs &) = delete;
    FakeDialogs &operator=(const FakeDialogs &) = delete;

    bool answer = false;
    QStringList asked;
};

} // namespace tillora::testing
