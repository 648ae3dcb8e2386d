#pragma once
// A pipeline filter with one or more inputs and one output.
//
// A filter renders when a frame arrives and every input has a frame: an
// input keeps its last frame, so a still input such as a lookup table is
// sent once. Once an input has had a second frame it counts as moving, and
// a round waits for a new frame on every moving input before rendering. Inputs after the first are stretched to the
// first input's size unless the filter says otherwise; the output has
// the first input's size.
//
// Subclasses either work per pixel or on a small neighbourhood of each
// pixel (pointOp: the kernel is handed on to the next stage and fused with
// its neighbours, one neighbourhood kernel a pass) or over the whole
// picture (render). At its neutral settings a one-input filter passes its input on
// untouched. Output pictures are reused from run to run while no one else
// holds them, so re-running a chain after a parameter change allocates
// nothing. A picture handed out by imageFromCurrentFramebuffer is the
// caller's: the filter renders into a new buffer after that, or into the
// same one again once the caller has let go of it.

#include <memory>
#include <vector>

#include "platform/imaging/Output.h"

namespace imaging {

class Filter : public Input, public Output, public std::enable_shared_from_this<Filter> {
public:
    explicit Filter(int inputCount = 1);
    int inputCount() const { return static_cast<int>(inputs_.size()); }

    void receiveFrame(const Frame& frame, int index) override;
    int nextAvailableInputIndex() override;
    graphics::ImagePtr imageFromCurrentFramebuffer() override;
    // Drops the kept input frames (a chain that is rebuilt calls this).
    void clearInputs();

protected:
    // True when the filter's settings leave every picture unchanged.
    virtual bool isNeutral() const { return false; }
    // Whether input `index` (> 0) is stretched to the first input's size.
    virtual bool stretchesInput(int) const { return true; }
    // Per-pixel and neighbourhood filters return their kernel (usually
    // themselves); render is then called only when the kernel cannot be
    // handed on.
    virtual std::shared_ptr<const PointOp> pointOp() const { return nullptr; }
    // Whole-picture filters: inputs are materialised, all of the first
    // input's size. Write into `reuse` (never one of the inputs) through
    // outputLike().
    virtual graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs,
                                      const graphics::ImagePtr& reuse);
    // Whole-picture filters that read their first input only through
    // inputRows() say so: per-pixel kernels pending on that input are then
    // applied as its rows are read, instead of in a pass of their own.
    virtual bool readsInputRows() const { return false; }
    // The rows of inputs[0] during render, with the kernels pending on it.
    RowReader inputRows(const graphics::ImagePtr& first) const;
    // Whether `reuse` still holds exactly what this filter's latest render
    // wrote into it: nobody was handed it since, and no pass wrote over it.
    // A filter whose inputs and settings are unchanged may then answer it
    // as it is.
    bool holdsLatestRender(const graphics::ImagePtr& reuse) const { return reuse && reuse.get() == rendered_; }

private:
    bool canHandOn() const;
    bool roundReadyWith(int index) const;
    bool gather(std::vector<graphics::ImagePtr>& pictures);
    Frame handedOn(Frame next);
    void reclaimHandedOut();
    std::vector<Frame> inputs_;
    std::vector<int> received_;
    std::vector<bool> fresh_;
    std::vector<bool> changed_;  // a new frame since the input was last gathered
    std::vector<graphics::ImagePtr> scratch_;  // materialised or stretched inputs
    int nextIndex_ = 0;
    Frame current_;
    graphics::ImagePtr buffer_;
    const graphics::Image* rendered_ = nullptr;  // buffer_ as the latest render left it
    // The picture imageFromCurrentFramebuffer handed out: written into
    // again only once nobody but this filter holds it.
    graphics::ImagePtr handedOut_;
    // Kernels pending on input 0 while render reads its rows (held only
    // during render: they are earlier stages of the chain).
    std::vector<std::shared_ptr<const PointOp>> fused_;
    graphics::ImagePtr fusedImage_;
};

// A filter made of one per-pixel kernel: subclasses implement processRow.
class PointFilter : public Filter, public PointOp {
protected:
    std::shared_ptr<const PointOp> pointOp() const override;
};

}  // namespace imaging
