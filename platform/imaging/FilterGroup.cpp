/*
 * Forwards frames to the initial filters and output requests to the terminal filter, doing no
 * picture work itself. The links between the filters are not made here. Set the terminal filter
 * before adding targets: without one, addTarget keeps nothing.
 */
#include "platform/imaging/FilterGroup.h"

namespace imaging {

void FilterGroup::addFilter(std::shared_ptr<Filter> filter) {
    if (filter) members_.push_back(std::move(filter));
}

void FilterGroup::addInitialFilter(std::shared_ptr<Filter> filter, int fixedIndex) {
    if (filter) initial_.push_back({std::move(filter), fixedIndex});
}

void FilterGroup::setTerminalFilter(std::shared_ptr<Filter> filter) { terminal_ = std::move(filter); }

void FilterGroup::receiveFrame(const Frame& frame, int index) {
    // Index 0 counts as pinned; negative values let the group's index through. No null check is
    // needed, as addInitialFilter skips null filters.
    for (const auto& i : initial_) i.filter->receiveFrame(frame, i.fixedIndex >= 0 ? i.fixedIndex : index);
}

void FilterGroup::addTarget(std::shared_ptr<Input> target, int index) {
    if (terminal_) terminal_->addTarget(std::move(target), index);
}

void FilterGroup::removeTarget(const std::shared_ptr<Input>& target) {
    if (terminal_) terminal_->removeTarget(target);
}

void FilterGroup::removeAllTargets() {
    if (terminal_) terminal_->removeAllTargets();
}

void FilterGroup::useNextFrameForImageCapture() {
    if (terminal_) terminal_->useNextFrameForImageCapture();
}

graphics::ImagePtr FilterGroup::imageFromCurrentFramebuffer() {
    return terminal_ ? terminal_->imageFromCurrentFramebuffer() : nullptr;
}

}  // namespace imaging
