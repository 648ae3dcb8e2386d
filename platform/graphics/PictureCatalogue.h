#pragma once
// Pictures the app asks for by name ("stickerDelete", "BrushType3",
// "Download.gif"): drawn on demand by registered painters, or read from
// picture folders. A folder holds <name>@2x.png, <name>.png, <name>@2x.gif or
// <name>.gif (the @2x files at scale 2); a name that already ends in .png or
// .gif is looked up as given first. A GIF with several frames is an
// animated picture.
//
// A name nobody knows gives no picture and one log line, the first time it
// is asked for; a file that cannot be decoded is logged the same way.
// Pictures are kept once made, per name and scale. Safe to use from any
// thread.

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace graphics {

class Context;

class PictureCatalogue {
public:
    // Draws the picture into a context of its point size.
    using Painter = std::function<void(Context& context, foundation::Size size)>;

    // The app-wide catalogue, reading the bundle's "Pictures" folder.
    static PictureCatalogue& shared();

    PictureCatalogue() = default;
    PictureCatalogue(const PictureCatalogue&) = delete;
    PictureCatalogue& operator=(const PictureCatalogue&) = delete;

    // A picture of `size` points drawn by `painter`; replaces an earlier one.
    void addPainter(const std::string& name, foundation::Size size, Painter painter);
    // A folder searched after the painters, in the order added.
    void addFolder(const std::filesystem::path& folder);

    // The picture, or nullptr (logged once per name) when there is none.
    // `scale` is the pixels per point a painter draws at; files keep the
    // scale of their name.
    ImagePtr picture(const std::string& name, double scale = 2);
    bool contains(const std::string& name) const;

private:
    struct Drawn {
        foundation::Size size;
        Painter painter;
    };
    ImagePtr draw(const Drawn& drawn, double scale) const;
    ImagePtr load(const std::string& name);
    void logMissing(const std::string& name, const std::string& why);
    std::filesystem::path findFile(const std::string& name, double& scale) const;

    mutable std::mutex mutex_;
    std::map<std::string, Drawn> painters_;
    std::vector<std::filesystem::path> folders_;
    std::map<std::pair<std::string, double>, ImagePtr> made_;
    std::set<std::string> logged_;
};

}  // namespace graphics
