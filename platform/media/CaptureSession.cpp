/*
 * Connects one camera to a video output and to queued photo requests. startRunning() checks input
 * and permission, then gives a new source callbacks that lead to deliver() or fail().
 * stopRunning() is the shared way down for failure, change of input and destruction, and it
 * answers photo requests still waiting with an error.
 */
#include "platform/media/CaptureSession.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageOps.h"
#include "platform/media/CameraSource.h"

namespace media {

std::shared_ptr<CaptureSession> CaptureSession::create() { return std::shared_ptr<CaptureSession>(new CaptureSession()); }

CaptureSession::~CaptureSession() { stopRunning(); }

bool CaptureSession::addInput(CaptureDevicePtr device, std::string* error) {
    if (!device) {
        if (error) *error = "No camera is available";
        return false;
    }
    // Noted first, because stopRunning() clears running_.
    bool wasRunning = running_;
    stopRunning();
    device_ = std::move(device);
    if (wasRunning) startRunning();
    return true;
}

void CaptureSession::removeInput() {
    stopRunning();
    device_.reset();
}

bool CaptureSession::isMirrored() const {
    if (videoMirrored) return *videoMirrored;
    return device_ && device_->position() == CaptureDevicePosition::Front;
}

bool CaptureSession::startRunning() {
    if (running_) return true;
    error_.clear();
    if (!device_) error_ = "No camera is available";
    else if (CaptureDevice::authorizationStatus() != AuthorizationStatus::Authorized) error_ = "The camera may not be used";
    if (!error_.empty()) return false;
    source_ = CameraSource::create(*device_);
    // Set before start(), since a still picture delivers its first frame from inside that call and
    // deliver() drops frames while this is false.
    running_ = true;
    // The session owns the source, which holds these callbacks; strong references would form a
    // cycle and neither would be freed.
    std::weak_ptr<CaptureSession> weak = weak_from_this();
    source_->start(
        [weak](const graphics::ImagePtr& frame, const Time& t) { if (auto self = weak.lock()) self->deliver(frame, t); },
        [weak](const std::string& e) { if (auto self = weak.lock()) self->fail(e); });
    // False when the source already failed inside start(), as fail() has then stopped the session.
    return running_;
}

void CaptureSession::stopRunning() {
    if (source_) source_->stop();
    source_.reset();
    running_ = false;
    // Moved to a local list first, so a handler that asks for another photo does not alter the
    // list being walked.
    auto pending = std::move(photoRequests_);
    photoRequests_.clear();
    for (auto& h : pending) h(nullptr, "The camera stopped");
}

void CaptureSession::fail(const std::string& error) {
    // Stored before stopping, so photo handlers called from stopRunning() can already read it.
    error_ = error;
    stopRunning();
    if (onRuntimeError) onRuntimeError(error);
}

void CaptureSession::deliver(const graphics::ImagePtr& frame, const Time& time) {
    if (!running_ || !frame) return;
    auto shown = isMirrored() ? graphics::ImageOps::flipHorizontal(*frame) : frame;
    auto self = shared_from_this();  // handlers may let go of the session
    if (!photoRequests_.empty()) {
        auto requests = std::move(photoRequests_);
        photoRequests_.clear();
        for (auto& h : requests) h(shown, "");
    }
    // Tested again because a photo handler may have stopped the session.
    if (output_ && running_) output_(shown, time);
}

void CaptureSession::capturePhoto(FlashMode flash, PhotoHandler handler) {
    if (!running_) {
        foundation::dispatchMain([handler] { handler(nullptr, "The camera is not running"); });
        return;
    }
    // Decided at the request, not at the frame; Auto counts like On.
    flashUsed_ = flash != FlashMode::Off && device_->hasFlash();
    photoRequests_.push_back(std::move(handler));
}

}  // namespace media
