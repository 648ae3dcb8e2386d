// Builds the app's built-in content packs as store-style zips:
//   velta_make_packs <output folder> [pack name ...]
// With no names, every pack is built. Each pack's zip holds the folder named
// after the pack at its top, laid out as a store pack of its kind.

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "resources/packs/ColorLook.h"
#include "resources/packs/FilterPackBuilder.h"
#include "resources/packs/PackArchive.h"

namespace {

struct PackRecipe {
    const char* name;
    std::function<packs::PackArchive()> build;
};

std::vector<PackRecipe> recipes() {
    using namespace packs;
    return {
        {"COLOR", [] { return FilterPackBuilder::build("COLOR", colorPackLooks()); }},
        {"BRIGHT", [] { return FilterPackBuilder::build("BRIGHT", brightPackLooks()); }},
    };
}

bool wanted(const std::string& name, const std::vector<std::string>& names) {
    if (names.empty()) return true;
    for (const auto& n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [pack name ...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> names(argv + 2, argv + argc);
    const auto all = recipes();
    for (const auto& n : names) {
        bool known = false;
        for (const auto& r : all) known = known || n == r.name;
        if (!known) {
            std::fprintf(stderr, "unknown pack \"%s\"\n", n.c_str());
            return 2;
        }
    }
    for (const auto& recipe : all) {
        if (!wanted(recipe.name, names)) continue;
        try {
            packs::PackArchive pack = recipe.build();
            std::string error;
            if (!pack.writeZip(folder, &error)) {
                std::fprintf(stderr, "%s: %s\n", recipe.name, error.c_str());
                return 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", recipe.name, e.what());
            return 1;
        }
    }
    return 0;
}
