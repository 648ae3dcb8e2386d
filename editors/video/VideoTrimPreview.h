#pragma once
// The preview the trimming screens share (the trim and cut tool, the speed
// and add-music tools, the video editor's per-clip trimming screen, the
// video collage's cell trim screen): a
// player of one movie shown in `viewMain`, a strip of one thumbnail per
// second of the movie under a fixed centre marker, scroll-to-seek with
// chase seeking (one exact seek in flight, always ending on the newest
// target; a scrub made while the movie loads is sought once it is ready),
// play and pause, two markers set at the playhead, the shades
// over what is left out, and the time labels.
//
// The strip shows 100 points per second of the movie unless the screen sets
// another scale (the add-music tool: 50): ceil(D) square cells of that side
// (the last one the fraction's width), with insets of half the window's
// width, so the time under the centre marker is contentOffset.x / scale.
//
// Modes: Trim keeps start..end (the kept range loops in the preview), Cut
// removes it (the preview jumps over it), Free plays the whole movie (the
// speed panel). Switching to Cut moves a start at 0 to 0.5 s and an end at
// the movie's length to 0.5 s before it. In Trim a start after the end, or
// an end before the start, is refused.
//
// A screen may make the kept range stop at the end marker and rewind to
// the start rather than loop (`stopsAtEnd`), and may read its time labels
// in another form (`timeText`, tenths cut off unless it says otherwise).
//
// Each strip cell asks for its own second's thumbnail in the background;
// the picture is shown only if that cell still shows that second when it
// comes back, and not at all once the strip is gone.
//
// The screen embeds the preview with build(), sets `rate` when it plays
// faster or slower, and reads the markers. onPlay runs once the player has
// started, onPause whenever the preview pauses (a tap, a scrub, the end):
// a screen keeps its own sound in step with them.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LiveVideoView.h"

namespace velta {

class VideoTrimPreview : public ui::CollectionViewDataSource,
                         public ui::CollectionViewDelegate,
                         public std::enable_shared_from_this<VideoTrimPreview> {
public:
    enum class Mode { Trim, Cut, Free };
    static constexpr double kPointsPerSecond = 100;
    static constexpr double kCutMargin = 0.5;
    static constexpr const char* kTotalPrefix = "TOTAL : ";

    static std::shared_ptr<VideoTrimPreview> create() { return std::shared_ptr<VideoTrimPreview>(new VideoTrimPreview); }
    ~VideoTrimPreview() override;

    // Builds the preview in `parent`: the picture in `previewArea`, the
    // strip with its labels and the marker panel from `stripTop` down.
    void build(ui::View& parent, foundation::Rect previewArea, double stripTop);
    // The movie; the markers become 0 and its length.
    void setSource(const std::filesystem::path& file);
    const std::filesystem::path& source() const { return source_; }
    double sourceSeconds() const { return sourceSeconds_; }

    // ---- State
    media::PlayerPtr videoPlayer;
    std::shared_ptr<ui::LiveVideoView> videoPlayerLayer;
    media::Time cmTimeStart, cmTimeEnd, chaseTime;
    bool isSeekInProgress = false;
    bool isSeekBarScrollingByUser = false;
    double rate = 1;
    bool stopsAtEnd = false;
    std::string (*timeText)(double seconds) = &getFormatedTimeFromSecond;
    Mode mode() const { return mode_; }
    std::function<void()> onPlay, onPause;
    // Points of strip per second of movie; the strip is as tall.
    double pointsPerSecond() const { return pointsPerSecond_; }
    void setPointsPerSecond(double points);

    // ---- Views
    ui::ViewPtr viewMain, startView, endView, multicutView;
    std::shared_ptr<ui::CollectionView> collectionVwSeekBar;
    ui::ImageViewPtr seekIndicator;
    ui::ButtonPtr startBtn, endBtn, btnPlayPause, btnFromStart, btnToEnd;
    ui::LabelPtr lblCurrentTime, lblStartTime, lblEndTime, lblStartTimeMulticut, lblEndTimeMulticut, lblVideoDuration;

    // ---- Operations
    void setupVideoPlayer();
    void applyMode(Mode mode);
    void StartVideoHere();
    void EndVideoHere();
    void startVideoFromBegginging();
    void endVideoAtEnd();
    void playVideoClick();
    void playVideoWithSpeed();
    void pauseVideo();
    void manageVideoProgess(const media::Time& t);
    void videoPlayBackDidFinish();
    media::Time playerItemDuration() const;
    void stopPlayingAndSeekSmoothlyToTime(const media::Time& t);
    void trySeekToChaseTime();
    void actuallySeekToTime();
    void seekToStartMarker();
    void setRate(double newRate);  // takes effect at once while playing
    // Ends the player and its observers (the screen is leaving).
    void tearDown();

    static std::string getFormatedTimeFromSecond(double seconds);
    // A speed slider's value put on a tenth ("%.1f" read back), never
    // below `minimum`.
    static double speedOnATenth(double value, double minimum);
    static graphics::ImagePtr generateThumbImage(const std::filesystem::path& file, double seconds);
    foundation::Rect getVideoRectFromUrl(const std::filesystem::path& file) const;
    // Cells and their widths for a movie of `seconds`.
    static size_t cellCount(double seconds);
    static double cellWidth(double seconds, size_t cell, double pointsPerSecond = kPointsPerSecond);
    double currentSeconds() const;
    // The time the markers take: where the strip points while a scrub's
    // seek is on its way, else the player's time.
    media::Time playheadTime() const;

    // Lists
    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView&, ui::CollectionViewLayout&, int) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    VideoTrimPreview() = default;
    void replaceBoundary(const media::Time& at, std::function<void()> action);
    void setMarkerAtPlayhead(bool start);
    void removeObservers();
    void layoutShades();
    void updateLabels();
    void updateMarkerButtons();
    void setPlayPicture(bool playing);
    void stopAtEndMarker();
    void showThumbnail(const ui::CollectionViewCell& cell, ui::ImageView& picture, int item,
                       const graphics::ImagePtr& frame);
    void seekThen(const media::Time& t, std::function<void()> then);

    std::filesystem::path source_;
    double sourceSeconds_ = 0;
    Mode mode_ = Mode::Trim;
    double pointsPerSecond_ = kPointsPerSecond;
    media::Player::ObserverId periodic_ = 0, boundary_ = 0;
    bool hasBoundary_ = false;
    bool chaseAfterLoad_ = false;  // a scrub came before the movie could seek
};

}  // namespace velta
