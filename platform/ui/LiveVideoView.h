#pragma once
// Shows live video: the frames of a media::Player, or the frames an
// imaging chain sends to the view's input (a movie source, filters, then
// this view). The picture is placed inside the bounds by the gravity (fit
// with bands, fill and cut off, or stretched), turned by the chain frame's
// rotation and the view's input rotation, and clipped to the bounds.
//
// The view draws the picture at the pixels it covers on screen: its
// bounds times the window's scale times the scale of its own and its
// superviews' transforms (zoomed in a scroll view it covers more). It
// tells the item it shows (the player's current item, or the item feeding
// the chain, see setFeedingItem) or the movie source at the chain's head
// (setFeedingSource) that pixel size, so frames are decoded and composed
// no larger off the main thread; the main thread only hands finished
// frames to the view. Moves, zooms and turns are followed on the view's
// clock: while in a window it checks, about sixty times a second on the
// run loop's clock, its size on screen and the frame on show, and redraws
// whenever another frame is there. Out of a window it asks for nothing.
//
// Between two pictures the view never goes blank: given another player,
// or put in place of another view (holdPictureOf), it keeps drawing the
// picture on show until its own next one is there.

#include <functional>
#include <memory>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/imaging/Frame.h"
#include "platform/imaging/Input.h"
#include "platform/imaging/MovieSource.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/View.h"

namespace ui {

class LiveVideoView : public View {
public:
    explicit LiveVideoView(foundation::Rect frame = {});
    ~LiveVideoView() override;
    const char* className() const override { return "LiveVideoView"; }

    const media::PlayerPtr& player() const { return layer_->player; }
    void setPlayer(media::PlayerPtr player);
    media::VideoGravity videoGravity() const { return layer_->videoGravity; }
    void setVideoGravity(media::VideoGravity gravity);
    // What the view hands to the media layer (the player, gravity, bounds).
    const std::shared_ptr<media::PlayerLayer>& playerLayer() const { return layer_; }

    // The end of an imaging chain: frames sent here, from any thread, are
    // shown in place of the player's.
    std::shared_ptr<imaging::Input> input();
    // The item whose frames reach the view through the chain; it is asked
    // for frames of the size the view draws.
    void setFeedingItem(media::PlayerItemPtr item);
    // The movie source at the head of the chain ending in input(): told
    // the size the view draws (a file's frames are decoded to it, an
    // item's composed to it). Held weakly: the screen keeps the source.
    void setFeedingSource(const imaging::MovieSourcePtr& source);
    // Turns chain frames after their own rotation (a camera's).
    void setInputRotation(imaging::InputRotation rotation);
    imaging::InputRotation inputRotation() const { return inputRotation_; }

    // The pixels the bounds cover on screen (zero out of a window).
    foundation::Size displayedPixelSize() const;
    // The pixel size the picture is drawn at (the gravity applied, to the
    // nearest pixel): what the view asks its item for. Zero out of a window.
    std::pair<int, int> pictureRequest() const;

    // The view's own picture (null without one): the chain's latest frame,
    // else the player's.
    graphics::ImagePtr currentImage() const;
    bool isReadyForDisplay() const { return currentImage() != nullptr; }
    // The picture drawn: the view's own, else the one held from before it
    // had one (null when neither). videoRect() is where it goes in the bounds.
    graphics::ImagePtr drawnImage() const { return shownPicture().image; }
    foundation::Rect videoRect() const;
    // Draws what `outgoing` draws now, turned as it is, until this view
    // has a picture of its own: the view taking another's place (the next
    // clip's) shows no blank between the two.
    void holdPictureOf(const LiveVideoView& outgoing);

    // Runs on every check of the clock while in a window (after a redraw
    // was asked for when the frame changed); controls showing playback
    // state hang off it.
    std::function<void()> onTick;
    static constexpr double tickInterval = 1.0 / 60;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    void didMoveToWindow() override;

private:
    class Feed;
    struct ChainFrame {
        graphics::ImagePtr image;
        imaging::InputRotation rotation = imaging::InputRotation::None;
    };
    // Screen pixels per bounds point along the view's x and y axes (zero
    // out of a window).
    foundation::Size pixelsPerPoint() const;
    void tick();
    void stopTicking();
    // Tells the item on show (and only it) what the view needs now.
    void updateDemand();
    void dropDemand();
    media::PlayerItemPtr shownItem() const;
    ChainFrame chainFrame() const;
    // The picture drawn and its turn: the view's own, else the held one.
    ChainFrame shownPicture() const;

    std::shared_ptr<media::PlayerLayer> layer_ = media::PlayerLayer::create();
    std::shared_ptr<foundation::Timer> timer_;
    std::weak_ptr<const graphics::Image> shownFrame_;  // the frame drawn last
    ChainFrame held_;  // drawn until the view has a picture of its own
    std::shared_ptr<Feed> feed_;
    media::PlayerItemPtr feedingItem_;
    imaging::InputRotation inputRotation_ = imaging::InputRotation::None;
    // The demand on an item: the item, its id there, the size asked for.
    std::weak_ptr<media::PlayerItem> demandItem_;
    int demandId_ = 0;
    std::pair<int, int> demandSize_{0, 0};
    std::weak_ptr<imaging::MovieSource> feedingSource_;
    std::weak_ptr<imaging::MovieSource> demandSource_;  // the source told demandSize_
};

using LiveVideoViewPtr = std::shared_ptr<LiveVideoView>;

}  // namespace ui
