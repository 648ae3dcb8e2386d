#pragma once
// What the five-tab container asks of its Home screen when another tab is
// chosen while a home overlay is up: close it (the home screen pops its own
// stack by one). A screen that does not implement it is not asked.

namespace velta {

class HomeClosing {
public:
    virtual ~HomeClosing() = default;
    virtual void closeHome() = 0;
};

}  // namespace velta
