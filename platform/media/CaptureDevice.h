#pragma once
// Cameras the app can capture from.
//
// Discovery: when the VELTA_CAMERA_SOURCE environment variable or the
// "cameraSource" setting names a movie or a picture, a front and a back
// camera both show that file (for tests and machines without a camera).
// Otherwise each /dev/video* device is a V4L2 camera read through
// libavdevice, the first facing the user (front), the next the back.
// With neither the list is empty and the camera is unavailable.
//
// Permission: "authorized", "denied" or "notDetermined", from the
// VELTA_CAMERA_PERMISSION environment variable or the "cameraPermission"
// setting (authorized when unset: a desktop has no prompt). A request
// while not determined is granted and remembered for the process.
//
// Flash and torch are states only: back cameras of a configured source
// have both, front and V4L2 cameras neither.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace media {

enum class CaptureDevicePosition { Unspecified, Back, Front };
enum class AuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };
enum class FlashMode { Off, On, Auto };
enum class TorchMode { Off, On, Auto };

class CaptureDevice {
public:
    enum class Kind { V4L2, Movie, Still };

    static std::vector<std::shared_ptr<CaptureDevice>> devices();
    // The first camera at `position` (any when Unspecified); null when none.
    static std::shared_ptr<CaptureDevice> defaultDevice(CaptureDevicePosition position = CaptureDevicePosition::Unspecified);
    static bool isCameraAvailable() { return !devices().empty(); }

    static AuthorizationStatus authorizationStatus();
    // Tests and settings screens: overrides the configured state.
    static void setAuthorizationStatus(AuthorizationStatus status);
    // Answers on the main run loop's next turn.
    static void requestAccess(std::function<void(bool granted)> completion);

    const std::string& uniqueID() const { return uniqueID_; }
    const std::string& localizedName() const { return name_; }
    CaptureDevicePosition position() const { return position_; }
    Kind kind() const { return kind_; }
    // The device node or file the frames come from.
    const std::string& source() const { return source_; }

    bool hasFlash() const { return hasFlash_; }
    bool hasTorch() const { return hasTorch_; }
    FlashMode flashMode() const { return flashMode_; }
    TorchMode torchMode() const { return torchMode_; }
    // False (and no change) for a mode the camera does not have.
    bool setFlashMode(FlashMode mode);
    bool setTorchMode(TorchMode mode);

private:
    CaptureDevice() = default;
    std::string uniqueID_, name_, source_;
    CaptureDevicePosition position_ = CaptureDevicePosition::Unspecified;
    Kind kind_ = Kind::V4L2;
    bool hasFlash_ = false, hasTorch_ = false;
    FlashMode flashMode_ = FlashMode::Off;
    TorchMode torchMode_ = TorchMode::Off;
};

using CaptureDevicePtr = std::shared_ptr<CaptureDevice>;

}  // namespace media
