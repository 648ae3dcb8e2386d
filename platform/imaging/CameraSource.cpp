/*
 * Feeds camera frames into a filter chain and takes photos from chosen stages of it. The capture
 * session calls back into receiveCameraFrame, which passes the frame to onFrame, then to the
 * targets, then answers the photo requests queued so far. A request therefore waits for the next
 * frame that arrives unpaused, or fails when stopCameraCapture is called first.
 */
#include "platform/imaging/CameraSource.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageOps.h"

namespace imaging {

std::shared_ptr<CameraSource> CameraSource::create(const std::string& sessionPreset,
                                                   media::CaptureDevicePosition position) {
    auto device = media::CaptureDevice::defaultDevice(position);
    if (!device) return nullptr;
    auto session = media::CaptureSession::create();
    session->sessionPreset = sessionPreset;
    if (!session->addInput(device)) return nullptr;
    return createWithSession(std::move(session));
}

std::shared_ptr<CameraSource> CameraSource::createWithSession(std::shared_ptr<media::CaptureSession> session) {
    if (!session) return nullptr;
    auto source = std::shared_ptr<CameraSource>(new CameraSource());
    source->session_ = std::move(session);
    // The session keeps this callback and the source keeps the session, so a strong pointer here
    // would form a cycle that frees neither.
    std::weak_ptr<CameraSource> weak = source;
    source->session_->setVideoDataOutput([weak](const graphics::ImagePtr& image, const media::Time& time) {
        if (auto self = weak.lock()) self->receiveCameraFrame(image, time);
    });
    source->applyMirroring();
    return source;
}

CameraSource::~CameraSource() {
    if (!session_) return;
    session_->setVideoDataOutput(nullptr);
    session_->stopRunning();
}

media::CaptureDevicePosition CameraSource::cameraPosition() const {
    auto device = session_ ? session_->input() : nullptr;
    return device ? device->position() : media::CaptureDevicePosition::Unspecified;
}

void CameraSource::setHorizontallyMirrorFrontFacingCamera(bool on) {
    mirrorFront_ = on;
    applyMirroring();
}

void CameraSource::setHorizontallyMirrorRearFacingCamera(bool on) {
    mirrorRear_ = on;
    applyMirroring();
}

// Any position but Front, Unspecified included, takes the rear setting.
void CameraSource::applyMirroring() {
    if (session_) session_->videoMirrored = cameraPosition() == media::CaptureDevicePosition::Front ? mirrorFront_ : mirrorRear_;
}

bool CameraSource::startCameraCapture() {
    if (!session_) return false;
    // The session's input may have changed since the last call, so the mirroring is chosen again.
    applyMirroring();
    return session_->startRunning();
}

void CameraSource::stopCameraCapture() {
    if (session_) session_->stopRunning();
    failCaptures("The camera stopped");
}

void CameraSource::receiveCameraFrame(const graphics::ImagePtr& image, const media::Time& time) {
    if (!image) return;
    auto self = shared_from_this();  // handlers may let go of the source
    if (onFrame) onFrame(image, time);
    // Requests stay queued while paused, and lastFrame_ keeps the last frame from before the
    // pause.
    if (paused_) return;
    lastFrame_ = image;
    // Moved out first, so a handler that asks for another photo queues it for the next frame
    // instead of changing the list being walked.
    auto captures = std::move(captures_);
    captures_.clear();
    // Stages must be told before sendFrame, as their pictures are read right after it.
    for (const auto& c : captures) c.stage->useNextFrameForImageCapture();
    Frame frame;
    frame.image = image;
    frame.time = time.seconds();
    frame.rotation = rotation_;
    sendFrame(frame);
    for (const auto& c : captures) {
        auto photo = c.stage->imageFromCurrentFramebuffer();
        // Frames travel unturned with the rotation beside them, so the photo's pixels are turned
        // here.
        if (photo && rotation_ != InputRotation::None)
            photo = graphics::ImageOps::rotateQuarterTurns(*photo, quarterTurns(rotation_));
        if (photo) c.handler(photo, "");
        else c.handler(nullptr, "The chain gave no picture");
    }
}

void CameraSource::capturePhotoProcessedUpToFilter(std::shared_ptr<Output> stage, PhotoHandler handler) {
    if (!handler) return;
    if (!stage || !isRunning()) {
        std::string why = stage ? "The camera is not running" : "No stage to capture from";
        foundation::dispatchMain([handler, why] { handler(nullptr, why); });
        return;
    }
    captures_.push_back({std::move(stage), std::move(handler)});
}

void CameraSource::failCaptures(const std::string& error) {
    auto captures = std::move(captures_);
    captures_.clear();
    for (const auto& c : captures) {
        auto handler = c.handler;
        foundation::dispatchMain([handler, error] { handler(nullptr, error); });
    }
}

}  // namespace imaging
