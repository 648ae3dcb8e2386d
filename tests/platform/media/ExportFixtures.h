#pragma once
// Running an export to its end in the media tests.

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/media/ExportSession.h"

namespace mediatest {

// Far longer than any export here takes: past it the export counts as hung.
inline constexpr auto kExportDeadline = std::chrono::minutes(3);

// Starts the export; the future holds the status its completion saw.
inline std::future<media::ExportStatus> startExport(const std::shared_ptr<media::ExportSession>& session) {
    auto done = std::make_shared<std::promise<media::ExportStatus>>();
    std::weak_ptr<media::ExportSession> weak = session;
    session->exportAsynchronously([done, weak] {
        auto s = weak.lock();
        done->set_value(s ? s->status() : media::ExportStatus::Unknown);
    });
    return done->get_future();
}

// The status the export ended with; a test failure (and Unknown, after
// cancelling it) when it does not end in time.
inline media::ExportStatus waitForEnd(const std::shared_ptr<media::ExportSession>& session,
                                      std::future<media::ExportStatus>& done) {
    if (done.wait_for(kExportDeadline) == std::future_status::ready) return done.get();
    ADD_FAILURE() << "the export did not end within the deadline";
    session->cancelExport();
    return media::ExportStatus::Unknown;
}

inline media::ExportStatus exportAndWait(const std::shared_ptr<media::ExportSession>& session) {
    auto done = startExport(session);
    return waitForEnd(session, done);
}

// An export of `asset` to `out` with the fastest encoder settings.
inline std::shared_ptr<media::ExportSession> quickSession(
    media::AssetPtr asset, const std::string& out, media::ExportPreset preset = media::ExportPreset::HighestQuality) {
    auto s = media::ExportSession::create(std::move(asset), preset);
    s->outputPath = out;
    s->encoderPreset = "ultrafast";
    return s;
}

}  // namespace mediatest
