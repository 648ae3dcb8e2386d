#pragma once
// What the share screen keeps besides its outlets and inputs (shared by its
// source files only).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/imaging/MovieSource.h"
#include "platform/imaging/MovieWriterTarget.h"
#include "platform/media/ExportSession.h"
#include "platform/system/DocumentHandoff.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/StarRatingView.h"
#include "share/ShareViewController.h"
#include "share/export/ExportStep.h"

namespace velta {

struct ShareViewController::State {
    // The Save row while it animates or after a save ("" until then: the
    // row follows the automatic-save rule).
    std::string saveTitle;
    std::string saveIcon;
    std::vector<std::shared_ptr<foundation::Timer>> rowTimers;
    std::shared_ptr<foundation::Timer> progressTimer;
    std::shared_ptr<ExportStep> runningStep;
    uint64_t exportGeneration = 0;
    // Copies of the presenter's clips taken when the clip-list export first
    // started: every start works on fresh copies of these.
    std::vector<std::shared_ptr<foundation::Archivable>> startClips;
    // The open-in hand-off of the last WhatsApp share.
    std::optional<sys::Handoff> handoff;
    foundation::ObserverToken pauseObserver, resumeObserver, backgroundObserver;
    bool stopped = false;
    bool failed = false;
    bool wasOnStack = false;
    bool captionEditing = false;
    double previewMultiplier = 0.3;
    std::map<const ui::View*, std::shared_ptr<ui::GradientView>> gradients;
    std::shared_ptr<ui::StarRatingView> rating;
};

}  // namespace velta
