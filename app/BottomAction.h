#pragma once
// One button of the bottom sheet: its title, which is also what its block
// is called with once the sheet has closed. A block may be empty (the
// button then only closes the sheet).

#include <functional>
#include <memory>
#include <string>

namespace velta {

class BottomAction {
public:
    std::string strTitle;
    std::function<void(const std::string& title)> myBlock;
};

using BottomActionPtr = std::shared_ptr<BottomAction>;

}  // namespace velta
