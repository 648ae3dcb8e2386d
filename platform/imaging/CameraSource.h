#pragma once
// A camera at the head of a chain: the frames of a media::CaptureSession
// (delivered on the main thread) go to the targets, each carrying the turn
// a view needs to show it upright (Frame::rotation, applied by
// ViewTarget). Front camera frames are mirrored left to right unless told
// otherwise; back camera frames are not, unless told.
//
// onFrame sees every frame as the camera delivered it (mirrored as set),
// before the chain. While paused, frames are dropped and the camera keeps
// running.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/Output.h"
#include "platform/media/CaptureSession.h"

namespace imaging {

class CameraSource : public Output, public std::enable_shared_from_this<CameraSource> {
public:
    // A new session on the first camera at `position` ("high" or "photo"
    // preset); nullptr when there is no camera there.
    static std::shared_ptr<CameraSource> create(const std::string& sessionPreset,
                                                media::CaptureDevicePosition position);
    // Frames of an existing session (its video data output is taken over).
    static std::shared_ptr<CameraSource> createWithSession(std::shared_ptr<media::CaptureSession> session);
    ~CameraSource() override;
    CameraSource(const CameraSource&) = delete;
    CameraSource& operator=(const CameraSource&) = delete;

    const std::shared_ptr<media::CaptureSession>& captureSession() const { return session_; }
    media::CaptureDevicePosition cameraPosition() const;

    void setHorizontallyMirrorFrontFacingCamera(bool on);
    void setHorizontallyMirrorRearFacingCamera(bool on);
    bool horizontallyMirrorFrontFacingCamera() const { return mirrorFront_; }
    bool horizontallyMirrorRearFacingCamera() const { return mirrorRear_; }
    void setOutputRotation(InputRotation rotation) { rotation_ = rotation; }
    InputRotation outputRotation() const { return rotation_; }

    // False (error() says why) without a camera or permission.
    bool startCameraCapture();
    void stopCameraCapture();
    void pauseCameraCapture() { paused_ = true; }
    void resumeCameraCapture() { paused_ = false; }
    bool isRunning() const { return session_ && session_->isRunning(); }
    bool isPaused() const { return paused_; }
    const std::string& error() const { return session_ ? session_->error() : noSession_; }

    std::function<void(const graphics::ImagePtr& frame, const media::Time& time)> onFrame;

    // The next frame through the chain up to `stage` (a stage fed by this
    // source), turned upright by the output rotation, handed to `handler`
    // on the main thread; an error when the
    // camera stops first or the stage gives no picture.
    using PhotoHandler = std::function<void(const graphics::ImagePtr& photo, const std::string& error)>;
    void capturePhotoProcessedUpToFilter(std::shared_ptr<Output> stage, PhotoHandler handler);

    // The latest camera frame (nullptr before the first).
    graphics::ImagePtr imageFromCurrentFramebuffer() override { return lastFrame_; }

private:
    CameraSource() = default;
    void applyMirroring();
    void receiveCameraFrame(const graphics::ImagePtr& image, const media::Time& time);
    void failCaptures(const std::string& error);

    struct Capture {
        std::shared_ptr<Output> stage;
        PhotoHandler handler;
    };
    std::shared_ptr<media::CaptureSession> session_;
    bool mirrorFront_ = true, mirrorRear_ = false;
    InputRotation rotation_ = InputRotation::None;
    bool paused_ = false;
    graphics::ImagePtr lastFrame_;
    std::vector<Capture> captures_;
    std::string noSession_ = "No camera is available";
};

using CameraSourcePtr = std::shared_ptr<CameraSource>;

}  // namespace imaging
