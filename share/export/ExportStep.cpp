/*
 * Puts two kinds of running export work behind one progress and cancel interface. Each adapter
 * shares ownership of the objects it drives, so they live at least as long as the step. A step
 * made from null pointers reports 0 and ignores a cancel.
 */
#include "share/export/ExportStep.h"

namespace velta {

namespace {

class SessionStep : public ExportStep {
public:
    explicit SessionStep(std::shared_ptr<media::ExportSession> s) : session_(std::move(s)) {}
    double progress() const override { return session_ ? session_->progress() : 0; }
    void cancel() override {
        if (session_) session_->cancelExport();
    }

private:
    std::shared_ptr<media::ExportSession> session_;
};

class MovieStep : public ExportStep {
public:
    MovieStep(imaging::MovieSourcePtr s, imaging::MovieWriterTargetPtr w) : source_(std::move(s)), writer_(std::move(w)) {}
    double progress() const override { return source_ ? source_->progress() : 0; }
    void cancel() override {
        // The source is stopped and detached from its targets before the writer cancels, so that
        // it no longer feeds a recording that is being dropped.
        if (source_) {
            source_->endProcessing();
            source_->removeAllTargets();
        }
        if (writer_) writer_->cancelRecording();
    }

private:
    imaging::MovieSourcePtr source_;
    imaging::MovieWriterTargetPtr writer_;
};

}  // namespace

std::shared_ptr<ExportStep> ExportStep::forSession(std::shared_ptr<media::ExportSession> session) {
    return std::make_shared<SessionStep>(std::move(session));
}

std::shared_ptr<ExportStep> ExportStep::forMovie(imaging::MovieSourcePtr source, imaging::MovieWriterTargetPtr writer) {
    return std::make_shared<MovieStep>(std::move(source), std::move(writer));
}

}  // namespace velta
