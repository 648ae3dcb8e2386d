#pragma once
// The photo-library access question as the window shows it: a small dialog
// over the top screen with "Don't Allow" and "OK". Installed as the photo
// layer's prompter when the app runs in a window (headless runs have no
// one to ask, so access stays undecided there).

#include <functional>
#include <memory>

#include "platform/photos/Authorization.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace velta {

class PhotoAccessPrompt : public ui::ViewController {
public:
    static constexpr const char* kMessage = "\u201cVelta\u201d Would Like to Access Your Photos";
    static constexpr const char* kDetail =
        "Velta opens your photos and videos and saves what you make in your Pictures and Videos folders.";

    // Makes the window's top screen ask whenever the photo layer needs an answer.
    static void installFor(const std::shared_ptr<ui::Window>& window);

    const char* className() const override { return "PhotoAccessPrompt"; }

protected:
    void loadView() override;

private:
    void answer(photos::AuthorizationStatus status);
    photos::Authorization::Callback callback_;
};

}  // namespace velta
