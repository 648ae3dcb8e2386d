#include "tests/support/AppTest.h"

namespace testsupport {

void AppTest::SetUp() {
    ASSERT_TRUE(foundation::Container::configure(tempDir_ / "container"));
    auto& l = foundation::RunLoop::main();
    l.bindToCurrentThread();
    l.reset();
    l.useVirtualClock(true);
}

void AppTest::TearDown() {
    foundation::waitForBackgroundIdle();
    foundation::RunLoop::main().reset();
}

}  // namespace testsupport
