/*
 * Loops a generated movie, playing it while the screen is visible and pausing it when the screen
 * leaves.
 */
#include "app/PlatformPlayerScreen.h"

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/media/SampleMovie.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Platform", "PlayerScreen", PlatformPlayerScreen);

std::filesystem::path PlatformPlayerScreen::sampleMoviePath() {
    auto path = foundation::Container::current().tmp() / "PlayerSample.mov";
    std::error_code ec;
    // A movie left by an earlier call is reused without looking inside it, so a changed generator
    // shows its effect once the old file is deleted.
    if (std::filesystem::is_regular_file(path, ec)) return path;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!media::SampleMovie{}.write(path.string(), &error)) {
        foundation::logf("PlayerScreen: could not write the sample movie %s: %s", path.c_str(), error.c_str());
        return {};
    }
    return path;
}

void PlatformPlayerScreen::viewDidLoad() {
    auto path = sampleMoviePath();
    // Without a movie no player is set, which is why the appear and disappear methods test for
    // one.
    if (path.empty()) return;
    auto player = media::Player::create(media::PlayerItem::createWithPath(path.string()));
    // The player stores this handler, so a strong pointer to itself would keep it from being
    // freed.
    std::weak_ptr<media::Player> weak = player;
    player->onItemEnd = [weak] {
        auto p = weak.lock();
        if (!p) return;
        p->seekToTime(media::Time::zero());
        p->play();
    };
    setPlayer(player);
}

void PlatformPlayerScreen::viewDidAppear(bool) {
    if (player()) player()->play();
}

void PlatformPlayerScreen::viewWillDisappear(bool) {
    if (player()) player()->pause();
}

}  // namespace velta
