/*
 * Runs the panel where the user picks a song for a project, sets its start and volumes, and hears
 * it along with the preview. build makes the views and must come before the other calls, which use
 * them without testing. A pick goes through takeMusic, which stores audioURL, drops the old player
 * and refreshes the controls in manageMusicOption. The player is made when playMusicAddedbyUser
 * first needs it. The sliders themselves hold the start and the volumes, and currentState,
 * restoreState and takeDraftMusic copy these out and in. The host is held weakly and looked up for
 * each use.
 */
#include "kit/MusicPanel.h"

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "kit/AdjustPanelRows.h"
#include "kit/PickedMusic.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Asset.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/NavigationController.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

using foundation::Rect;
using graphics::Color;

constexpr double kButtonSide = 58;
// Opacity of the song's controls while no song is chosen.
constexpr double kDimmed = 0.2;
const Color kPanelBackground = Color::rgba(0.08, 0.08, 0.09, 1);

ui::LabelPtr panelLabel(ui::View& parent, Rect frame, double size, graphics::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(Color::whiteColor());
    label->setFont(graphics::Font("CircularStd-Book", size));
    label->setTextAlignment(alignment);
    parent.addSubview(label);
    return label;
}

ui::ButtonPtr panelButton(ui::View& parent, Rect frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleColor(Color::whiteColor());
    button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    parent.addSubview(button);
    return button;
}

// The range is left to the caller: buildVolumePanel sets 0 to 1 for the volumes, and
// manageMusicOption sets the start slider's range for each song.
std::shared_ptr<ui::ValueTrackingSlider> panelSlider(ui::View& parent, Rect frame, const std::string& name) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(frame);
    slider->setAccessibilityLabel(name);
    parent.addSubview(slider);
    return slider;
}

}  // namespace

// The panel has to be owned by a shared_ptr, since build and the picker methods call
// shared_from_this.
std::shared_ptr<MusicPanel> MusicPanel::create(std::weak_ptr<MusicPanelHost> host, MusicPanelPolicy policy) {
    return std::shared_ptr<MusicPanel>(new MusicPanel(std::move(host), policy));
}

// The button's closure holds the panel weakly, because the panel owns the button; a tap after the
// panel is gone does nothing.
void MusicPanel::onTap(const ui::ButtonPtr& button, void (MusicPanel::*action)()) {
    std::weak_ptr<MusicPanel> weak = shared_from_this();
    button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) ((*me).*action)();
    });
}

// ---- Building

void MusicPanel::build(OptionPanels& panels, double width) {
    // Kept as a plain pointer for the volume panel's show and hide, so the OptionPanels object
    // must outlive any tap on those buttons.
    panels_ = &panels;
    viewMusic = std::make_shared<ui::View>(Rect{0, 0, width, kPanelHeight});
    viewMusic->setBackgroundColor(kPanelBackground);
    viewMusic->setAccessibilityLabel("Music panel");
    btnCancelMusic = panelButton(*viewMusic, {8, 4, 70, 30}, "Cancel");
    btnCancelMusic->setAccessibilityLabel("Music Cancel");
    btnDoneMusic = panelButton(*viewMusic, {width - 70, 4, 62, 30}, "Done");
    btnDoneMusic->setAccessibilityLabel("Music Done");
    // The buttons are hidden rather than left out, so viewMusicSetup can style them without a null
    // test.
    for (const auto& button : {btnCancelMusic, btnDoneMusic}) button->setHidden(!options_.doneAndCancel);
    lblSongName = panelLabel(*viewMusic, {80, 8, width - 160, 22}, 12, graphics::TextAlignment::Center);
    lblSongName->setAccessibilityLabel("Song name");
    viewMusicSlider = std::make_shared<ui::View>(Rect{0, 36, width, 34});
    viewMusic->addSubview(viewMusicSlider);
    lblStartTime = panelLabel(*viewMusicSlider, {8, 8, 44, 18}, 12, graphics::TextAlignment::Center);
    lblEndTime = panelLabel(*viewMusicSlider, {width - 52, 8, 44, 18}, 12, graphics::TextAlignment::Center);
    sliderMusic = panelSlider(*viewMusicSlider, {56, 2, width - 112, 30}, "Music start");
    buildButtons(width);
    panels.add(viewMusic, kPanelHeight);
    buildVolumePanel(width);
    panels.add(viewMusicVolume, kPanelHeight);

    std::weak_ptr<MusicPanel> weak = shared_from_this();
    // The start is acted on when the finger lifts, inside or outside the slider, because each
    // change restarts the preview. The volume sliders below follow the drag live, as they just
    // pass on a number.
    sliderMusic->addTarget(ui::TouchUpInside | ui::TouchUpOutside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderUserMusicStartChanged();
    });
    sliderUserMusicVolume->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderUserMusicVolumeChanged();
    });
    sliderVideoMusicVolume->addTarget(ui::ValueChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->sliderVideoMusicVolumeChanged();
    });
    onTap(btnSongList, &MusicPanel::showSongPickerController);
    onTap(btnMusic, &MusicPanel::showMediaPickerController);
    onTap(btnVolumeMusic, &MusicPanel::volumeMusicClick);
    onTap(btnDeleteMusic, &MusicPanel::deleteMusicClick);
    onTap(btnDoneMusicVolume, &MusicPanel::doneMusicVoulmeClick);
    // Done and Cancel share this closure: either one just tells the host. The panel itself keeps
    // its present music in both cases.
    auto closed = [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock())
            if (auto host = me->host_.lock()) host->musicPanelClosed();
    };
    btnDoneMusic->addTarget(ui::TouchUpInside, closed);
    btnCancelMusic->addTarget(ui::TouchUpInside, closed);
}

void MusicPanel::buildButtons(double width) {
    const int count = options_.recordButton ? 5 : 4;
    // Equal gaps go before, between and after the buttons. At width 375 with 4 buttons, (375 -
    // 232) / 5 gives 28.6. The floor of 4 takes over for 5 buttons below a width of 314, and the
    // row then runs past the right edge.
    double gap = std::max(4.0, (width - count * kButtonSide) / (count + 1));
    musicStackVw = std::make_shared<ui::View>(Rect{0, 84, width, kButtonSide + 24});
    viewMusic->addSubview(musicStackVw);
    // Holds the addresses of the member pointers, so the loop below can store each new button and
    // caption straight into its member.
    struct Slot {
        ui::ButtonPtr* button;
        ui::LabelPtr* caption;
        const char* title;
        const char* picture;
    };
    std::vector<Slot> slots = {{&btnSongList, &lblTracks, "Tracks", "iTunes"},
                               {&btnMusic, &lblLibrary, "Library", "Music"},
                               {&btnVolumeMusic, &lblvolume, "Volume", "MusicVolume"},
                               {&btnDeleteMusic, &lblDelete, "Delete", "delete"}};
    // Record goes third, between Library and Volume. Without the option btnRecord stays null,
    // which viewMusicSetup has to allow for.
    if (options_.recordButton) slots.insert(slots.begin() + 2, Slot{&btnRecord, &lblRecord, "Record", "Record"});
    for (size_t i = 0; i < slots.size(); ++i) {
        // With a gap of 28.6 the buttons start at 28.6, 115.2 and so on, in steps of 86.6. Each
        // caption is 16 wider than its button and starts 8 earlier, which keeps it centred.
        double x = gap + double(i) * (kButtonSide + gap);
        // The caption first: a search by title finds the button, added after it.
        *slots[i].caption =
            panelLabel(*musicStackVw, {x - 8, kButtonSide + 4, kButtonSide + 16, 16}, 12, graphics::TextAlignment::Center);
        (*slots[i].caption)->setText(slots[i].title);
        // The button shows its picture in white; the caption under it names it.
        auto button = std::make_shared<ui::Button>(Rect{x, 0, kButtonSide, kButtonSide});
        auto picture = AppPictures::named(slots[i].picture, foundation::Device::current().scale);
        // A picture that is not found leaves the button in place without an image; its caption and
        // accessibility label still name it.
        button->setImage(picture ? picture->withTemplateRendering() : nullptr);
        button->setTintColor(Color::whiteColor());
        button->setAccessibilityLabel(slots[i].title);
        musicStackVw->addSubview(button);
        *slots[i].button = button;
    }
    // The "NEW" badge over the song-list button.
    lblSubTile = panelLabel(*musicStackVw, {gap + kButtonSide - 22, 0, 26, 14}, 8, graphics::TextAlignment::Center);
    lblSubTile->setBackgroundColor(Color::rgba(0.95, 0.2, 0.3, 1));
    lblSubTile->setHidden(true);
}

void MusicPanel::buildVolumePanel(double width) {
    viewMusicVolume = std::make_shared<ui::View>(Rect{0, 0, width, kPanelHeight});
    viewMusicVolume->setBackgroundColor(kPanelBackground);
    viewMusicVolume->setAccessibilityLabel("Music volume panel");
    btnDoneMusicVolume = panelButton(*viewMusicVolume, {width - 70, 4, 62, 30}, "Done");
    btnDoneMusicVolume->setAccessibilityLabel("Volume Done");
    lblUserMusicVolume = panelLabel(*viewMusicVolume, {24, 44, 200, 22}, 17, graphics::TextAlignment::Left);
    lblUserMusicVolume->setText("Music");
    sliderUserMusicVolume = panelSlider(*viewMusicVolume, {24, 70, width - 48, 30}, "Music volume");
    lblVideoMusicVolume = panelLabel(*viewMusicVolume, {24, 112, 200, 22}, 17, graphics::TextAlignment::Left);
    lblVideoMusicVolume->setText("Video");
    sliderVideoMusicVolume = panelSlider(*viewMusicVolume, {24, 138, width - 48, 30}, "Video volume");
    // Both volumes run from 0, silent, to 1, full, and start at full until a pick or a restored
    // state sets them.
    for (const auto& slider : {sliderUserMusicVolume, sliderVideoMusicVolume}) {
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        slider->setValue(1);
    }
}

void MusicPanel::viewMusicSetup() {
    for (const auto& button : {btnDoneMusic, btnCancelMusic, btnDoneMusicVolume})
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    for (const auto& button : {btnDeleteMusic, btnVolumeMusic, btnMusic, btnSongList, btnRecord}) {
        // btnRecord is null when the panel was built without the record option.
        if (!button) continue;
        button->setBorderColor(Color::white(0.45));
        button->setBorderWidth(2);
        // Half of the 58-point button side, which makes the buttons round; it has to change
        // together with kButtonSide.
        button->setCornerRadius(29);
        button->setClipsToBounds(true);
    }
    for (const auto& label : {lblSongName, lblEndTime, lblStartTime, lblTracks, lblLibrary, lblvolume, lblDelete})
        label->setFont(graphics::Font("CircularStd-Book", 12));
    for (const auto& label : {lblUserMusicVolume, lblVideoMusicVolume})
        label->setFont(graphics::Font("CircularStd-Book", 17));
    std::weak_ptr<ui::ValueTrackingSliderDataSource> source =
        std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(shared_from_this());
    for (const auto& slider : {sliderMusic, sliderUserMusicVolume, sliderVideoMusicVolume}) slider->setDataSource(source);
    // The default is the reference that sliderStringForValue passes on for the pop-up, so the
    // volume text is worked out from the low end, 0.
    for (const auto& slider : {sliderUserMusicVolume, sliderVideoMusicVolume})
        slider->setDefaultValue(slider->minimumValue());
    lblSubTile->setCornerRadius(8);
    lblSubTile->setClipsToBounds(true);
}

// ---- The panel's state

void MusicPanel::manageMusicOption() {
    // The song's controls are live just when audioURL is set, so callers must store or clear it
    // before they call this.
    const bool has = audioURL.has_value();
    for (const auto& view : std::vector<ui::ViewPtr>{lblSongName, lblStartTime, lblEndTime, sliderMusic,
                                                     btnVolumeMusic, btnDeleteMusic}) {
        view->setUserInteractionEnabled(has);
        view->setAlpha(has ? 1 : kDimmed);
    }
    // Shown again first, because an earlier song that starts at its beginning may have hidden the
    // row.
    viewMusicSlider->setHidden(false);
    if (!has) {
        // Without a song just the texts are cleared; the start slider keeps its old range and
        // value.
        for (const auto& label : {lblSongName, lblStartTime, lblEndTime}) label->setText("");
        return;
    }
    auto host = host_.lock();
    // The file's own title wins. Without one, the name given with the pick is shown if the options
    // ask for it, else the label is empty.
    lblSongName->setText(getAudioTitleFromURL(*audioURL, options_.nameWhenUntitled ? audioName : std::string()));
    double maximum = MusicPanelRules::musicStartRange(getAudioTimeFromURL(*audioURL),
                                                      host ? host->musicProjectSeconds() : 0);
    // The range follows the new song, so a stored start must be set after this method has run, as
    // restoreState and takeDraftMusic do.
    sliderMusic->setMinimumValue(0);
    sliderMusic->setMaximumValue(maximum);
    lblStartTime->setText("00:00");
    lblEndTime->setText(MusicPanelRules::minutesSeconds(maximum));
    if (MusicPanelRules::startsAtBeginning(*audioURL, foundation::Container::current().documents(), options_.startRowForTopSongs)) {
        // The value is reset as well as the row hidden, because playback still adds the slider's
        // value to the preview's time.
        sliderMusic->setValue(sliderMusic->minimumValue());
        viewMusicSlider->setHidden(true);
    }
    showStartHint();
}

void MusicPanel::showStartHint() {
    auto& defaults = foundation::UserDefaults::standard();
    // kHintKey records that the hint has been shown; once it is set, later songs skip the hint.
    if (defaults.boolForKey(kHintKey)) return;
    sliderMusic->setPopUpAlwaysShown(true);
    // A second song picked within the wait replaces the countdown, so the first timer cannot cut
    // the new hint short.
    if (hintTimer_) hintTimer_->invalidate();
    std::weak_ptr<MusicPanel> weak = shared_from_this();
    hintTimer_ = foundation::RunLoop::main().after(kHintSeconds, [weak] {
        auto me = weak.lock();
        auto& defaults = foundation::UserDefaults::standard();
        // The flag is read again because it may have been set during the wait; then the timer
        // leaves the slider alone.
        if (!me || defaults.boolForKey(kHintKey)) return;
        me->sliderMusic->setPopUpAlwaysShown(false);
        defaults.setBool(kHintKey, true);
        defaults.synchronize();
        me->sliderMusic->setValue(me->sliderMusic->value());  // the pop-up's text follows the flag
    });
}

std::optional<std::string> MusicPanel::sliderStringForValue(ui::ValueTrackingSlider& slider, double value) {
    // All three sliders ask here, so the start slider is told apart by its address; its text also
    // depends on whether the hint was shown.
    if (&slider == sliderMusic.get())
        return MusicPanelRules::startPopUpText(value, foundation::UserDefaults::standard().boolForKey(kHintKey));
    double reference = slider.defaultValue().value_or(slider.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, slider.minimumValue(), slider.maximumValue());
}

// ---- Choosing music

void MusicPanel::showSongPickerController() {
    auto host = host_.lock();
    if (!host) return;
    // The preview is paused before the picker covers the screen. The choice comes back later
    // through songPickedwith, as the panel is the picker's delegate.
    host->pausePreview();
    auto picker = makeSongPicker(std::static_pointer_cast<SongPickerDelegate>(shared_from_this()));
    auto* screen = host->musicScreen();
    if (picker && screen && screen->navigationController())
        screen->navigationController()->pushViewController(picker, true);
}

void MusicPanel::showMediaPickerController() {
    auto host = host_.lock();
    if (!host) return;
    host->pausePreview();
    auto* screen = host->musicScreen();
    if (!screen) return;
    auto picker = std::make_shared<ui::MediaPickerController>();
    picker->delegate = std::static_pointer_cast<ui::MediaPickerControllerDelegate>(shared_from_this());
    screen->present(picker, true);
}

void MusicPanel::mediaPicker(ui::MediaPickerController& picker, const std::vector<sys::MusicItem>& items) {
    // Dismissed before the file is looked at, so the picker closes even when the pick gives no
    // file.
    if (picker.presentingViewController()) picker.dismiss(true);
    auto file = pickedMusicFile(items);  // a cloud-only song says so and gives nothing
    // Leaving here keeps the earlier song and its settings as they were.
    if (!file) return;
    audioItem = items.front();
    // A fresh library pick replaces the item remembered from a draft, so the two sources are not
    // both set.
    archivedItem.reset();
    takeMusic(*file, audioName, options_.libraryPickMutesClips);
}

void MusicPanel::mediaPickerDidCancel(ui::MediaPickerController& picker) {
    if (picker.presentingViewController()) picker.dismiss(true);
}

void MusicPanel::songPickedwith(const fs::path& url, const std::string& name) {
    // A song from the list has no library item. Clearing both fields keeps draftMediaItem from
    // naming an earlier pick for this file.
    audioItem.reset();
    archivedItem.reset();
    takeMusic(url, name, options_.songPickMutesClips);
}

void MusicPanel::takeSongWithoutHint(const fs::path& url, const std::string& name) {
    auto& defaults = foundation::UserDefaults::standard();
    // The flag is raised while the song is taken in, which makes showStartHint return early, and
    // then put back. If it was false it is false again afterwards, so the next ordinary pick still
    // shows the hint.
    bool before = defaults.boolForKey(kHintKey);
    defaults.setBool(kHintKey, true);
    songPickedwith(url, name);
    defaults.setBool(kHintKey, before);
    defaults.synchronize();
}

void MusicPanel::takeMusic(const fs::path& url, const std::string& name, bool muteClips) {
    audioURL = url;
    audioName = name;
    foundation::logLine("music: " + url.filename().string() + " lasts " +
                        std::to_string(getAudioTimeFromURL(url)) + " s");
    // The old player must go before any playing below, since playMusicAddedbyUser reuses an
    // existing player and would go on with the previous file.
    dropPlayer();
    auto host = host_.lock();
    // Muting the clips moves the slider and tells the host, so the volume panel and the preview
    // agree.
    if (muteClips) {
        sliderVideoMusicVolume->setValue(0);
        if (host) host->setClipVolume(sliderVideoMusicVolume->value());
    }
    sliderUserMusicVolume->setValue(1);
    // With the restart option the host starts the preview over. Otherwise the song joins a preview
    // that is already playing, and a resting one is left at rest.
    if (host && options_.restartPreviewOnPick) host->restartPreviewForMusic();
    else if (host && host->isPreviewPlaying()) playMusicAddedbyUser();
    manageMusicOption();
}

MusicPanel::MusicState MusicPanel::currentState() const {
    // The song and the three slider values together are what restoreState needs to bring the panel
    // back. The player is not part of it, as it can be made again from audioURL.
    return {audioURL,
            audioName,
            audioItem,
            archivedItem,
            sliderMusic->value(),
            sliderUserMusicVolume->value(),
            sliderVideoMusicVolume->value()};
}

void MusicPanel::restoreState(const MusicState& state) {
    audioURL = state.audioURL;
    audioName = state.audioName;
    audioItem = state.audioItem;
    archivedItem = state.archivedItem;
    dropPlayer();
    // Comes before the sliders are set, because it gives the start slider this song's range and
    // may put it back to its minimum.
    manageMusicOption();
    sliderMusic->setValue(state.start);
    sliderUserMusicVolume->setValue(state.musicVolume);
    sliderVideoMusicVolume->setValue(state.clipVolume);
    if (auto host = host_.lock()) {
        // With a song the saved clip volume applies; without one the host goes back to its own
        // clip volume, as after a delete.
        if (audioURL) host->setClipVolume(state.clipVolume);
        else host->restoreClipVolume();
    }
}

bool MusicPanel::takeDraftMusic(const fs::path& url, std::optional<foundation::ArchiveMediaItem> item,
                                     double start, double clipVolume, double musicVolume) {
    // The error_code form keeps an unreadable path from throwing; it counts as a missing file.
    // This test comes before any change, so on false the panel is as it was.
    std::error_code ec;
    if (!fs::is_regular_file(url, ec)) {
        foundation::logLine("music: the draft's music file is gone, the project opens without it: " + url.string());
        return false;
    }
    audioURL = url;
    audioItem.reset();
    // The archived item is kept so that draftMediaItem can return it when the project is saved
    // again without a new pick.
    archivedItem = item;
    dropPlayer();
    manageMusicOption();
    // NaN or infinity from a draft is replaced before it reaches a slider: start 0, clip volume 0,
    // music volume 1. Finite numbers pass unchanged.
    auto finite = [](double v, double fallback) { return std::isfinite(v) ? v : fallback; };
    sliderMusic->setValue(finite(start, 0));
    sliderVideoMusicVolume->setValue(finite(clipVolume, 0));
    sliderUserMusicVolume->setValue(finite(musicVolume, 1));
    auto host = host_.lock();
    if (host) host->setClipVolume(sliderVideoMusicVolume->value());
    if (host && host->isPreviewPlaying()) playMusicAddedbyUser();
    return true;
}

void MusicPanel::deleteMusicClick() {
    // All three song fields go together, so neither playback nor a later draft refers to the
    // removed song.
    audioURL.reset();
    audioItem.reset();
    archivedItem.reset();
    dropPlayer();
    manageMusicOption();
    if (auto host = host_.lock()) host->restoreClipVolume();
}

void MusicPanel::dropPlayer() {
    // Stopped before it is let go, so the sound ends now even if something else still holds the
    // player. The next play makes a new one from audioURL.
    if (audioPlayer) audioPlayer->stop();
    audioPlayer.reset();
}

void MusicPanel::volumeMusicClick() {
    // panels_ is null until build has run. The Done button of the volume panel makes the opposite
    // change with hide.
    if (panels_) panels_->show(viewMusicVolume, viewMusic, 0.2);
}

void MusicPanel::doneMusicVoulmeClick() {
    if (panels_) panels_->hide(viewMusic, viewMusicVolume, 0.2);
}

// ---- Sliders

void MusicPanel::sliderUserMusicStartChanged() {
    // The player must be stopped first: playMusicAddedbyUser returns at once while it is playing,
    // so the new start would not be used.
    if (audioPlayer) audioPlayer->stop();
    if (auto host = host_.lock()) host->restartPreviewForMusic();
}

void MusicPanel::sliderUserMusicVolumeChanged() {
    // Without a player nothing is lost, as the slider is read again when playing starts.
    if (audioPlayer) audioPlayer->setVolume(float(sliderUserMusicVolume->value()));
}

void MusicPanel::sliderVideoMusicVolumeChanged() {
    if (auto host = host_.lock()) host->setClipVolume(sliderVideoMusicVolume->value());
}

// ---- Playing with the preview

void MusicPanel::playMusicAddedbyUser() {
    if (!audioURL) return;
    if (!audioPlayer) {
        std::string error;
        audioPlayer = media::AudioPlayer::createWithContentsOfPath(audioURL->string(), &error);
        // The pointer stays null after a failure, so the next call tries the file again.
        if (!audioPlayer) {
            foundation::logLine("music: the song cannot play: " + error);  // the preview stays silent
            return;
        }
        // -1 repeats without end, 0 plays the song once.
        audioPlayer->setNumberOfLoops(options_.loopsMusic ? -1 : 0);
    } else if (audioPlayer->isPlaying()) {
        // A song already playing is left alone, so repeated calls do not make it jump.
        return;
    }
    auto host = host_.lock();
    // The song's position is the preview's time plus the chosen start: 50 s into the preview with
    // a start of 12 s gives 62 s.
    double at = (host ? host->musicPreviewSeconds() : 0) + sliderMusic->value();
    double length = audioPlayer->duration();
    // A looping song wraps round: 62 s in a 40 s song is 22 s. The length test avoids fmod by
    // zero, which would give NaN.
    if (options_.loopsMusic && length > 0) at = std::fmod(at, length);
    audioPlayer->setCurrentTime(std::isfinite(at) && at > 0 ? at : 0);
    audioPlayer->setVolume(float(sliderUserMusicVolume->value()));
    audioPlayer->enableRate = true;
    audioPlayer->play();
}

void MusicPanel::pauseMusicAddedbyUser() {
    // Playing again after a pause works out the position anew from the preview's time, so the song
    // follows if the preview was moved meanwhile.
    if (audioPlayer) audioPlayer->pause();
}

void MusicPanel::stopMusicAddedbyUser() {
    if (audioPlayer) audioPlayer->stop();
}

std::optional<foundation::ArchiveMediaItem> MusicPanel::draftMediaItem() const {
    // A pick from the library comes before the item from the draft. After a pick from the song
    // list both are empty, and so is the result.
    if (audioItem) return foundation::ArchiveMediaItem{MusicPanelRules::libraryItemID(*audioItem)};
    return archivedItem;
}

// ---- Reading the file

double MusicPanel::getAudioTimeFromURL(const fs::path& url) {
    auto asset = media::Asset::open(url.string());
    double seconds = asset ? asset->duration().seconds() : 0;
    // A file that cannot be opened, or whose length is not finite or not positive, counts as 0
    // seconds, so callers get a number they can calculate with.
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

std::string MusicPanel::getAudioTitleFromURL(const fs::path& url, const std::string& fallback) {
    auto asset = media::Asset::open(url.string());
    // An unreadable file and an empty title are treated alike: the caller's fallback is returned,
    // which may itself be empty.
    if (asset && !asset->title().empty()) return asset->title();
    return fallback;
}

}  // namespace velta
