#pragma once
// Several filters used as one: frames sent to the group go to its initial
// filters, and its output (targets, capture) is that of its terminal
// filter. An initial filter may be pinned to one input index, so it gets
// the group's input there whatever index the group was given.

#include <memory>
#include <vector>

#include "platform/imaging/Filter.h"

namespace imaging {

class FilterGroup : public Input, public Output {
public:
    // Members are kept alive by the group.
    void addFilter(std::shared_ptr<Filter> filter);
    // fixedIndex -1: the index the group's frame arrived at.
    void addInitialFilter(std::shared_ptr<Filter> filter, int fixedIndex = -1);
    void setTerminalFilter(std::shared_ptr<Filter> filter);
    const std::shared_ptr<Filter>& terminalFilter() const { return terminal_; }

    void receiveFrame(const Frame& frame, int index) override;
    void addTarget(std::shared_ptr<Input> target, int index = -1) override;
    void removeTarget(const std::shared_ptr<Input>& target) override;
    void removeAllTargets() override;
    void useNextFrameForImageCapture() override;
    graphics::ImagePtr imageFromCurrentFramebuffer() override;

private:
    struct Initial {
        std::shared_ptr<Filter> filter;
        int fixedIndex;
    };
    std::vector<std::shared_ptr<Filter>> members_;
    std::vector<Initial> initial_;
    std::shared_ptr<Filter> terminal_;
};

}  // namespace imaging
