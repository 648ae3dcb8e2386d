#pragma once
// The player screen on its own, for trying the platform's playback by hand
// and from the walk program: it plays a generated sample movie (colour
// steps, kept in the container's tmp folder) in a loop. Registered as
// "Platform" / "PlayerScreen".

#include <filesystem>

#include "platform/ui/PlayerViewController.h"

namespace velta {

class PlatformPlayerScreen : public ui::PlayerViewController {
public:
    const char* className() const override { return "PlatformPlayerScreen"; }
    // Where the sample movie is kept; written when missing. Empty when it
    // could not be written (logged).
    static std::filesystem::path sampleMoviePath();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace velta
