/*
 * Puts a choice of music in front of the video editor. A song from the pushed song screens arrives
 * in songPickedwith, one from the device in mediaPicker, and "Skip" brings none; the three meet in
 * openEditor, which creates an editor, gives it the song and pushes it. arrayVideo and
 * indexPathRatio must be set before a choice is made, as they are read at that moment.
 */
#include "editors/videotools/VideoMusicSelectionViewController.h"

#include "editors/video/VideoEditorViewController.h"
#include "kit/PickedMusic.h"
#include "kit/VideoEditorEntry.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "VideoMusicSelectionViewController", VideoMusicSelectionViewController);

namespace {
constexpr double kBarHeight = 44;
}

void VideoMusicSelectionViewController::loadView() {
    // The base builds the view and btnLibrary, which are both changed below.
    SongCategoryViewController::loadView();
    double top = foundation::Device::current().safeAreaInsets.top;
    btnSkip = std::make_shared<ui::Button>();
    btnSkip->setTitle("Skip");
    btnSkip->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnSkip->setTitleColor(graphics::Color::whiteColor());
    // "Skip" sits where the device's music button was; that button moves beside it.
    btnSkip->setFrameRule([top](foundation::Size s) { return foundation::Rect{s.width - 70, top, 62, kBarHeight}; });
    // On a view 400 points wide this button spans 200 to 322 and "Skip" 330 to 392, which leaves a
    // gap of 8.
    btnLibrary->setFrameRule(
        [top](foundation::Size s) { return foundation::Rect{s.width - 200, top, 122, kBarHeight}; });
    view()->addSubview(btnSkip);
}

void VideoMusicSelectionViewController::viewDidLoad() {
    // The song screens this one pushes hand their pick back here.
    delegate = std::static_pointer_cast<VideoMusicSelectionViewController>(shared_from_this());
    // Runs with the delegate already in place, so whatever the base does here can see it.
    SongCategoryViewController::viewDidLoad();
    lblTitle->setFont(graphics::Font("CircularStd-Book", 21));
    std::weak_ptr<VideoMusicSelectionViewController> weak =
        std::static_pointer_cast<VideoMusicSelectionViewController>(shared_from_this());
    btnSkip->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->skipClicked();
    });
}

void VideoMusicSelectionViewController::viewWillAppear(bool animated) {
    SongCategoryViewController::viewWillAppear(animated);
    sys::Application::shared().setStatusBarHidden(true, true);
}

void VideoMusicSelectionViewController::songPickedwith(const std::filesystem::path& url, const std::string& name) {
    openEditor(url, name);
}

void VideoMusicSelectionViewController::skipClicked() { openEditor(std::nullopt, std::nullopt); }

// A device song opens the editor over this screen instead of returning anywhere.
void VideoMusicSelectionViewController::mediaPicker(ui::MediaPickerController& picker,
                                                    const std::vector<sys::MusicItem>& items) {
    // The picker closes before the pick is examined, so it goes away even when no usable file
    // comes out of it.
    if (picker.presentingViewController()) picker.dismiss(true);
    auto file = pickedMusicFile(items);
    if (!file) return;
    // Takes the title of the first item, which relies on pickedMusicFile giving no file for an
    // empty list.
    openEditor(*file, items.front().title);
}

void VideoMusicSelectionViewController::openEditor(std::optional<std::filesystem::path> audio,
                                                   std::optional<std::string> name) {
    auto* nav = navigationController();
    if (!nav) return;
    // A new editor is made for each pick, so one opened earlier is not altered.
    auto screen = VideoEditorEntry::editor(arrayVideo, static_cast<int>(indexPathRatio));
    auto editor = std::dynamic_pointer_cast<VideoEditorViewController>(screen);
    if (!editor) return;  // the entry has told the person
    editor->advanceAudioURL = std::move(audio);
    // A name is passed on only together with a song. The test looks at the editor's field because
    // audio has been moved from. Both fields are filled before the push, so the editor has them
    // when it appears.
    editor->advanceAudioName = editor->advanceAudioURL ? std::move(name) : std::nullopt;
    nav->pushViewController(editor, true);
}

}  // namespace velta
