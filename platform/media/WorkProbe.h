#pragma once
// A hook that hears of every piece of picture work the layer does: each
// video frame decoded, each picture scaled and each colour conversion.
// Tests install an observer to see on which threads that work runs (a
// player must never do it on the main thread); without one the hook costs
// a relaxed atomic load. The observer is called on the working thread and
// must be safe to call from several threads at once.

#include <functional>

namespace media {

enum class PictureWork { Decode, Scale, Convert };

class WorkProbe {
public:
    using Observer = std::function<void(PictureWork)>;
    // Installs `observer` (an empty one removes it). Returns only when no
    // call to the previous observer is running any more.
    static void setObserver(Observer observer);
    static void note(PictureWork work);
};

}  // namespace media
