#include "platform/imaging/Filter.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

#include "platform/imaging/Pixels.h"
#include "platform/media/WorkProbe.h"

namespace imaging {
namespace {

// `image` stretched to w x h, into `scratch` when it fits.
graphics::ImagePtr stretchedTo(const graphics::ImagePtr& image, int w, int h, graphics::ImagePtr& scratch) {
    if (image->pixelWidth() == w && image->pixelHeight() == h) return image;
    if (!scratch || scratch == image || scratch->pixelWidth() != w || scratch->pixelHeight() != h)
        scratch = graphics::Image::createForOverwrite(w, h, image->scale());
    if (!scratch) return nullptr;
    cv::Mat src(image->pixelHeight(), image->pixelWidth(), CV_8UC4, const_cast<uint8_t*>(image->data()),
                static_cast<size_t>(image->stride()));
    cv::Mat dst(h, w, CV_8UC4, scratch->data(), static_cast<size_t>(scratch->stride()));
    cv::resize(src, dst, dst.size(), 0, 0, cv::INTER_LINEAR);
    scratch->markDirty();
    return scratch;
}

}  // namespace

Filter::Filter(int inputCount)
    : inputs_(static_cast<size_t>(inputCount < 1 ? 1 : inputCount)),
      received_(inputs_.size(), 0),
      fresh_(inputs_.size(), false),
      changed_(inputs_.size(), true),
      scratch_(inputs_.size()) {}

int Filter::nextAvailableInputIndex() {
    int index = nextIndex_;
    nextIndex_ = (nextIndex_ + 1) % inputCount();
    return index;
}

void Filter::clearInputs() {
    for (auto& f : inputs_) f = Frame{};
    std::fill(received_.begin(), received_.end(), 0);
    std::fill(fresh_.begin(), fresh_.end(), false);
    current_ = Frame{};
}

bool Filter::canHandOn() const {
    if (captureNext_ || targets().size() != 1) return false;
    return dynamic_cast<Filter*>(targets().front().input.get()) != nullptr;
}

bool Filter::roundReadyWith(int index) const {
    for (size_t i = 0; i < inputs_.size(); ++i)
        if (static_cast<int>(i) != index && (inputs_[i].empty() || (!fresh_[i] && received_[i] > 1))) return false;
    return true;
}

bool Filter::gather(std::vector<graphics::ImagePtr>& pictures) {
    for (size_t i = 0; i < inputs_.size(); ++i) {
        Frame f = inputs_[i];
        if (i == 0 && readsInputRows() && f.hasAreaKernel()) {
            // The neighbourhood pass written; the kernels after it are read.
            if (scratch_[i] == f.image || scratch_[i] == buffer_) scratch_[i] = nullptr;
            f = f.withAreaWritten(scratch_[i]);
            scratch_[i] = f.image;
        }
        graphics::ImagePtr p = f.image;
        if (!f.pending.empty() && i == 0 && readsInputRows()) {
            // Read through inputRows(): the kernels run as rows are read.
            if (!f.lockKernels(fused_)) return false;
            fusedImage_ = p;
        } else if (!f.pending.empty()) {
            if (scratch_[i] == f.image || scratch_[i] == buffer_) scratch_[i] = nullptr;
            p = scratch_[i] = f.materialize(scratch_[i]);
        }
        if (p && i > 0 && stretchesInput(static_cast<int>(i))) {
            const int w = pictures[0]->pixelWidth(), h = pictures[0]->pixelHeight();
            // A still input (an overlay) is stretched once, not every round.
            bool kept = !changed_[i] && scratch_[i] && scratch_[i] != p && scratch_[i]->pixelWidth() == w &&
                        scratch_[i]->pixelHeight() == h;
            p = kept ? scratch_[i] : stretchedTo(p, w, h, scratch_[i]);
        }
        changed_[i] = false;
        if (!p) return false;
        pictures.push_back(std::move(p));
    }
    return true;
}

RowReader Filter::inputRows(const graphics::ImagePtr& first) const {
    if (first && first == fusedImage_) return RowReader(*first, fused_);
    return RowReader(*first);
}

Frame Filter::handedOn(Frame next) {
    if (!next.pending.empty() && !canHandOn()) {
        if (buffer_ == next.image) buffer_ = nullptr;
        buffer_ = next.materialize(buffer_);
        rendered_ = nullptr;
        next.image = buffer_;
        next.pending.clear();
    }
    return next;
}

void Filter::receiveFrame(const Frame& frame, int index) {
    if (index < 0 || index >= inputCount() || frame.empty()) return;
    auto& slot = inputs_[static_cast<size_t>(index)];
    slot = frame;
    const bool readNow = index == 0 && readsInputRows() && roundReadyWith(index);
    if (inputCount() > 1 && !slot.pending.empty() && !readNow) {
        // Kept for later rounds: written out now, while its stages exist.
        auto& scratch = scratch_[static_cast<size_t>(index)];
        if (scratch == slot.image || scratch == buffer_) scratch = nullptr;
        scratch = slot.materialize(scratch);
        slot.image = scratch;
        slot.pending.clear();
        if (!slot.image) return;
    }
    received_[static_cast<size_t>(index)]++;
    changed_[static_cast<size_t>(index)] = true;
    fresh_[static_cast<size_t>(index)] = true;
    for (size_t i = 0; i < inputs_.size(); ++i)
        if (inputs_[i].empty() || (!fresh_[i] && received_[i] > 1)) return;
    std::fill(fresh_.begin(), fresh_.end(), false);
    reclaimHandedOut();

    Frame next;
    next.time = inputs_.front().time;
    next.rotation = inputs_.front().rotation;
    auto op = inputCount() == 1 ? pointOp() : nullptr;
    // One neighbourhood kernel a pass: a second one reads a written picture.
    if (op && op->radius() > 0 && inputs_.front().hasAreaKernel()) op = nullptr;
    if (inputCount() == 1 && isNeutral()) {
        next = inputs_.front();
    } else if (op) {
        next = inputs_.front();
        next.pending.push_back(std::move(op));
        next = handedOn(std::move(next));
    } else {
        std::vector<graphics::ImagePtr> pictures;
        bool gathered = gather(pictures);
        for (const auto& p : pictures)
            if (p == buffer_) buffer_ = nullptr;
        if (gathered) media::WorkProbe::note(media::PictureWork::Filter);
        auto out = gathered ? render(pictures, buffer_) : nullptr;
        const bool fused = !fused_.empty();
        fused_.clear();
        fusedImage_ = nullptr;
        if (!out) return;
        if (fused && out == pictures.front()) {
            // The input passed on unchanged: its kernels still have to run.
            next = handedOn(inputs_.front());
        } else {
            // A filter may answer with an input unchanged; only its own
            // pictures become the buffer it writes into next time.
            if (std::find(pictures.begin(), pictures.end(), out) == pictures.end()) {
                buffer_ = out;
                rendered_ = out.get();
            }
            next.image = out;
        }
    }
    captureNext_ = false;
    current_ = next;
    if (inputCount() == 1) inputs_.front() = Frame{};  // used once
    sendFrame(current_);
}

graphics::ImagePtr Filter::imageFromCurrentFramebuffer() {
    if (!current_.pending.empty()) {
        current_.image = current_.materialize();
        current_.pending.clear();
    }
    if (!current_.image) return nullptr;
    // A picture this filter passed on untouched belongs to an earlier stage,
    // which may write into it again: hand out a copy.
    if (current_.image != buffer_) return current_.image->copy();
    // Handed out: the next run renders into a fresh buffer unless the
    // caller has let go of this one by then.
    handedOut_ = std::move(buffer_);
    rendered_ = nullptr;
    return current_.image;
}

void Filter::reclaimHandedOut() {
    if (!handedOut_) return;
    const long ours = 1 + (current_.image == handedOut_ ? 1 : 0);
    if (!buffer_ && handedOut_.use_count() == ours) buffer_ = std::move(handedOut_);
    handedOut_ = nullptr;
}

graphics::ImagePtr Filter::render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr&) {
    return inputs.front();
}

std::shared_ptr<const PointOp> PointFilter::pointOp() const {
    return std::shared_ptr<const PointOp>(shared_from_this(), static_cast<const PointOp*>(this));
}

}  // namespace imaging
