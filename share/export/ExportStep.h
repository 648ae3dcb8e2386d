#pragma once
// One running piece of an export: an export session, or a movie source
// feeding a movie writer. The share screen polls its progress every 0.1 s
// for the bar, and stopping the export cancels it.

#include <memory>

#include "platform/imaging/MovieSource.h"
#include "platform/imaging/MovieWriterTarget.h"
#include "platform/media/ExportSession.h"

namespace velta {

class ExportStep {
public:
    virtual ~ExportStep() = default;
    // 0 to 1.
    virtual double progress() const = 0;
    // Stops the work; a cancelled step leaves no output file.
    virtual void cancel() = 0;

    static std::shared_ptr<ExportStep> forSession(std::shared_ptr<media::ExportSession> session);
    // The source stops processing and the writer drops what it wrote.
    static std::shared_ptr<ExportStep> forMovie(imaging::MovieSourcePtr source, imaging::MovieWriterTargetPtr writer);
};

using ExportStepPtr = std::shared_ptr<ExportStep>;

}  // namespace velta
