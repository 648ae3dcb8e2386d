#include "platform/imaging/Output.h"

#include <algorithm>

namespace imaging {

void Output::addTarget(std::shared_ptr<Input> target, int index) {
    if (!target) return;
    if (index < 0) index = target->nextAvailableInputIndex();
    targets_.push_back({std::move(target), index});
}

void Output::removeTarget(const std::shared_ptr<Input>& target) {
    std::erase_if(targets_, [&](const Target& t) { return t.input == target; });
}

void Output::removeAllTargets() { targets_.clear(); }

void Output::sendFrame(const Frame& frame) {
    // A copy: a target may change this stage's targets while it runs.
    auto targets = targets_;
    for (const auto& t : targets) t.input->receiveFrame(frame, t.index);
}

}  // namespace imaging
