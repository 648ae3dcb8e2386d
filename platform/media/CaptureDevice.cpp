/*
 * Finds the cameras and answers permission, flash and torch requests for them. devices() searches
 * afresh on each call, then matches the results by id against a process-wide table, so a camera
 * found again is the same object with its modes intact. The permission is one process-wide value,
 * read from the configuration until something sets it. The table and the permission have separate
 * mutexes.
 */
#include "platform/media/CaptureDevice.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/ImageCodec.h"

namespace media {

namespace {

// The environment goes before the setting; a variable that is set but empty counts as unset. With
// neither, the result is empty.
std::string configured(const char* env, const char* setting) {
    if (const char* v = std::getenv(env); v && *v) return v;
    return foundation::Settings::text(setting).value_or("");
}

// A JPEG, PNG or GIF file, by its first bytes.
bool isPicture(const std::string& path) {
    uint8_t head[16] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // gcount() passes on the number of bytes really read, fewer than 16 for a short file and 0 for
    // one that does not open.
    return graphics::ImageCodec::sniff(head, static_cast<size_t>(in.gcount())) != graphics::ImageFormat::Unknown;
}

// Guards the two values below; permission means something only once permissionSet is true.
std::mutex permissionMutex;
bool permissionSet = false;
AuthorizationStatus permission = AuthorizationStatus::Authorized;

// Devices keep their flash and torch state for the process.
std::mutex devicesMutex;
// Callers must hold devicesMutex for as long as they use the returned map.
std::map<std::string, CaptureDevicePtr>& knownDevices() {
    static std::map<std::string, CaptureDevicePtr> devices;
    return devices;
}

}  // namespace

std::vector<CaptureDevicePtr> CaptureDevice::devices() {
    struct Found { std::string id, name, source; CaptureDevicePosition position; Kind kind; };
    std::vector<Found> found;
    std::string source = configured("VELTA_CAMERA_SOURCE", "cameraSource");
    if (!source.empty()) {
        Kind kind = isPicture(source) ? Kind::Still : Kind::Movie;
        // Both cameras show the same file, so the prefix is what keeps their ids, and thus their
        // table entries, apart.
        found.push_back({"front:" + source, "Front Camera", source, CaptureDevicePosition::Front, kind});
        found.push_back({"back:" + source, "Back Camera", source, CaptureDevicePosition::Back, kind});
    } else {
        std::vector<std::string> nodes;
        std::error_code ec;
        // With the error code, a directory that cannot be opened gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
            std::string name = entry.path().filename().string();
            // Accepts "video0" and "video12", but not "video" alone or "video0a".
            if (name.rfind("video", 0) == 0 && name.size() > 5 &&
                std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                nodes.push_back(entry.path().string());
        }
        // Directory order is unspecified, and the first node becomes the front camera, so sorting
        // keeps that choice steady. The order is by text: "video10" comes before "video2".
        std::sort(nodes.begin(), nodes.end());
        for (size_t i = 0; i < nodes.size(); ++i)
            found.push_back({nodes[i], "Camera " + std::to_string(i + 1), nodes[i],
                             i == 0 ? CaptureDevicePosition::Front : CaptureDevicePosition::Back, Kind::V4L2});
    }
    std::lock_guard lock(devicesMutex);
    std::vector<CaptureDevicePtr> out;
    for (const auto& f : found) {
        auto& device = knownDevices()[f.id];
        // An id seen before keeps its object unless the kind has changed, say when a picture now
        // lies at a movie's path. Then a new object takes the entry, and holders of the old one
        // keep it unchanged.
        if (!device || device->kind_ != f.kind) {
            // The constructor is private, out of reach of std::make_shared.
            device.reset(new CaptureDevice());
            device->uniqueID_ = f.id;
            device->name_ = f.name;
            device->source_ = f.source;
            device->position_ = f.position;
            device->kind_ = f.kind;
            device->hasFlash_ = device->hasTorch_ = f.kind != Kind::V4L2 && f.position == CaptureDevicePosition::Back;
        }
        out.push_back(device);
    }
    return out;
}

CaptureDevicePtr CaptureDevice::defaultDevice(CaptureDevicePosition position) {
    // The list's order decides: with a configured source, Unspecified gives the front camera,
    // which is listed first.
    for (const auto& d : devices())
        if (position == CaptureDevicePosition::Unspecified || d->position() == position) return d;
    return nullptr;
}

AuthorizationStatus CaptureDevice::authorizationStatus() {
    std::lock_guard lock(permissionMutex);
    // Once set, the value hides the configuration for the rest of the process.
    if (permissionSet) return permission;
    std::string value = configured("VELTA_CAMERA_PERMISSION", "cameraPermission");
    if (value == "denied") return AuthorizationStatus::Denied;
    if (value == "notDetermined") return AuthorizationStatus::NotDetermined;
    if (value == "restricted") return AuthorizationStatus::Restricted;
    return AuthorizationStatus::Authorized;
}

void CaptureDevice::setAuthorizationStatus(AuthorizationStatus status) {
    std::lock_guard lock(permissionMutex);
    permissionSet = true;
    permission = status;
}

// Only NotDetermined turns into a grant; Denied and Restricted stay and answer false. The two
// status calls each lock permissionMutex, so it must not be held here.
void CaptureDevice::requestAccess(std::function<void(bool)> completion) {
    AuthorizationStatus status = authorizationStatus();
    if (status == AuthorizationStatus::NotDetermined) {
        setAuthorizationStatus(AuthorizationStatus::Authorized);
        status = AuthorizationStatus::Authorized;
    }
    bool granted = status == AuthorizationStatus::Authorized;
    // Posted even when the answer is already known, so the completion does not run inside the
    // caller's own call.
    foundation::dispatchMain([completion = std::move(completion), granted] { if (completion) completion(granted); });
}

bool CaptureDevice::setFlashMode(FlashMode mode) {
    // Off is accepted by a camera without a flash, since it is already in that state.
    if (!hasFlash_ && mode != FlashMode::Off) return false;
    flashMode_ = mode;
    return true;
}

bool CaptureDevice::setTorchMode(TorchMode mode) {
    if (!hasTorch_ && mode != TorchMode::Off) return false;
    torchMode_ = mode;
    return true;
}

}  // namespace media
