#pragma once
// A hook that hears of every piece of picture work the media and imaging
// layers do: each video frame decoded, each picture scaled, each colour
// conversion and each pass of an imaging filter over a picture.
// Tests install an observer to see on which threads that work runs (a
// player must never do it on the main thread); without one the hook costs
// a relaxed atomic load. The observer is called on the working thread and
// must be safe to call from several threads at once.

#include <functional>

namespace media {

// Every decoded frame is a Decode; one decoded in the quick mode for a
// small view (see VideoFrameReader::setPreviewDecoding) is a QuickDecode too.
enum class PictureWork { Decode, QuickDecode, Scale, Convert, Filter };

class WorkProbe {
public:
    using Observer = std::function<void(PictureWork)>;
    // Installs `observer` (an empty one removes it). Returns only when no
    // call to the previous observer is running any more.
    static void setObserver(Observer observer);
    static void note(PictureWork work);
};

}  // namespace media
