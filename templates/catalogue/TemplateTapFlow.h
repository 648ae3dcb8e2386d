#pragma once
// What a tap on a template does in every template grid, the Design tab's
// rows and the search results included:
// 1. A template whose category name is refused as a folder name does
//    nothing (logged); otherwise TEMPLATE/<its category> is made.
// 2. While a download of the record runs, nothing.
// 3. It needs its package (isZipRequire, and not both progress 1 and the
//    folder on disk): the package install starts (the ring shows it). A
//    record that says downloaded but whose folder went away fetches again.
//    The editor does not open: the user taps again.
// 4. Otherwise, when every text font is present, `open` runs at once; when
//    one is missing the fonts download (ring at 99) and `open` runs once
//    they are all there.
// `open` runs on the main queue; the caller guards what it captures.

#include <functional>
#include <memory>

#include "model/Template.h"

namespace velta {

class TemplateTapFlow {
public:
    enum class Step { Refused, Busy, DownloadingPackage, DownloadingFonts, Opened };
    static Step tap(const std::shared_ptr<Template>& t, std::function<void()> open);
};

}  // namespace velta
