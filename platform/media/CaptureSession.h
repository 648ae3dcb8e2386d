#pragma once
// Runs one camera and hands its frames out: a video data output (every
// frame, on the main thread) and still captures (the next frame). Frames
// of a front camera are mirrored left to right, as people expect to see
// themselves; videoMirrored overrides that.
//
// startRunning() fails (running stays false, `error` says why) without an
// input, without permission, or when the camera cannot be opened.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/Time.h"

namespace media {

class CameraSource;

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static std::shared_ptr<CaptureSession> create();
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // "high" or "photo"; kept for callers, the camera's own size is used.
    std::string sessionPreset = "high";

    // One camera at a time: adding another replaces it (and restarts a
    // running session on it).
    bool addInput(CaptureDevicePtr device, std::string* error = nullptr);
    void removeInput();
    CaptureDevicePtr input() const { return device_; }

    // Mirrored when set; unset follows the camera (front: mirrored).
    std::optional<bool> videoMirrored;
    bool isMirrored() const;

    using FrameHandler = std::function<void(const graphics::ImagePtr& frame, const Time& time)>;
    void setVideoDataOutput(FrameHandler handler) { output_ = std::move(handler); }

    bool startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }
    const std::string& error() const { return error_; }
    // Called on the main thread when a running camera fails.
    std::function<void(const std::string&)> onRuntimeError;

    // The next frame as a still, on the main thread; with the flash on (or
    // automatic) the camera's flash mode is noted in `flashUsed`.
    using PhotoHandler = std::function<void(const graphics::ImagePtr& photo, const std::string& error)>;
    void capturePhoto(FlashMode flash, PhotoHandler handler);
    bool flashUsedForLastPhoto() const { return flashUsed_; }

private:
    CaptureSession() = default;
    void deliver(const graphics::ImagePtr& frame, const Time& time);
    void fail(const std::string& error);

    CaptureDevicePtr device_;
    std::unique_ptr<CameraSource> source_;
    FrameHandler output_;
    std::vector<PhotoHandler> photoRequests_;
    bool running_ = false;
    bool flashUsed_ = false;
    std::string error_;
};

}  // namespace media
