#pragma once
// Counts the picture work the media layer does (decoding, scaling, colour
// conversion) while it lives, apart by whether it ran on the main thread.
// Header only, for test programs that link the media layer.

#include <map>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/media/WorkProbe.h"

namespace testsupport {

class PictureWorkRecorder {
public:
    PictureWorkRecorder() {
        media::WorkProbe::setObserver([this](media::PictureWork work) {
            const bool main = foundation::RunLoop::main().isMainThread();
            std::lock_guard lock(mutex_);
            ++(main ? onMain_ : offMain_)[work];
        });
    }
    ~PictureWorkRecorder() { media::WorkProbe::setObserver({}); }
    PictureWorkRecorder(const PictureWorkRecorder&) = delete;
    PictureWorkRecorder& operator=(const PictureWorkRecorder&) = delete;

    int onMain(media::PictureWork work) const { return count(onMain_, work); }
    int offMain(media::PictureWork work) const { return count(offMain_, work); }
    int onMainTotal() const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [work, n] : onMain_) total += n;
        return total;
    }

private:
    int count(const std::map<media::PictureWork, int>& counts, media::PictureWork work) const {
        std::lock_guard lock(mutex_);
        auto it = counts.find(work);
        return it == counts.end() ? 0 : it->second;
    }
    mutable std::mutex mutex_;
    std::map<media::PictureWork, int> onMain_, offMain_;
};

}  // namespace testsupport
