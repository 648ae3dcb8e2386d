// Writes the app's own pictures into the bundle:
//   velta_make_pictures <output folder>
// Each picture becomes <name>@2x.png, or <name>@2x.gif when animated; the
// GIF resources become <name>.gif in the output folder's parent.

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/graphics/ImageCodec.h"
#include "resources/pictures/BuiltInPictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const auto& spec : pictures::builtInPictures()) {
        auto image = pictures::render(spec, 2);
        std::string error = "could not be drawn";
        auto path = out / pictures::fileNameFor(spec);
        bool ok = image && (spec.frames > 1 ? graphics::ImageCodec::writeGIF(*image, path, &error)
                                            : graphics::ImageCodec::writePNG(*image, path, &error));
        if (!ok) {
            std::fprintf(stderr, "picture %s: %s\n", spec.name.c_str(), error.c_str());
            ++failures;
        }
    }
    // The GIF resources sit beside the "Pictures" folder.
    for (const auto& spec : pictures::gifResources()) {
        auto image = pictures::render(spec, 2);
        std::string error = "could not be drawn";
        if (!image || !graphics::ImageCodec::writeGIF(*image, out.parent_path() / (spec.name + ".gif"), &error)) {
            std::fprintf(stderr, "GIF resource %s: %s\n", spec.name.c_str(), error.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
