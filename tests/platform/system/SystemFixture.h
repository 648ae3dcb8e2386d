#pragma once
// The system services' test world: a temporary container, the run loop and
// foundation::Date both on one virtual clock, an address launcher that
// records instead of starting programs, and cleared records.

#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "tests/support/AppTest.h"

namespace systemtest {

class SystemTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The virtual "now" as a date: kStart + the run loop's clock.
    static constexpr double kStart = 800000000;
    foundation::Date now() const;

    std::vector<std::vector<std::string>> launched() {
        std::lock_guard lock(launchMutex_);
        return launched_;
    }
    bool launcherSucceeds_ = true;

private:
    std::mutex launchMutex_;
    std::vector<std::vector<std::string>> launched_;
};

}  // namespace systemtest
