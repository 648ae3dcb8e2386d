// Every picture name the app asks for is one the build draws. The names are
// gathered where the screens name them: the string given to a picture
// lookup (AppPictures::named, the catalogue, and every helper that hands
// its argument on to one of those), the icons of the tool lists (the
// EditFeatures records and the tables of title and icon pairs), the
// animated hints' GIFs, and, from the tables themselves, the home tool
// routes' tiles and one-time sheets and the welcome pages. A name no code
// draws would show an empty space where its picture belongs.

#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppPictures.h"
#include "app/OnboardingViewController.h"
#include "home/HomeToolRoute.h"
#include "platform/foundation/Container.h"
#include "platform/graphics/PictureCatalogue.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// The folders of the app's own code.
const char* const kCodeFolders[] = {"app", "kit", "store", "input", "share", "tools", "editors",
                                    "templates", "home", "account", "model"};

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Where a name was asked for, for the failure message.
using Sightings = std::map<std::string, std::string>;

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text of each call `name(` in `text`: from after its opening bracket
// to its closing one. An unqualified name must stand alone (not a member
// or the tail of a longer name).
std::vector<std::string> callsOf(const std::string& text, const std::string& name) {
    std::vector<std::string> calls;
    const bool qualified = name.find("::") != std::string::npos;
    for (size_t at = text.find(name + "("); at != std::string::npos; at = text.find(name + "(", at + 1)) {
        const char before = at > 0 ? text[at - 1] : ' ';
        if (!qualified && (identifierChar(before) || before == '.' || before == '>' || before == ':')) continue;
        if (qualified && identifierChar(before)) continue;
        size_t i = at + name.size() + 1, depth = 1;
        bool quoted = false;
        for (; i < text.size() && depth > 0; ++i) {
            const char c = text[i];
            if (quoted) { if (c == '\\') ++i; else if (c == '"') quoted = false; }
            else if (c == '"') quoted = true;
            else if (c == '(' || c == '{') ++depth;
            else if (c == ')' || c == '}') --depth;
        }
        calls.push_back(text.substr(at + name.size() + 1, i - (at + name.size() + 1) - 1));
    }
    return calls;
}

// The call's arguments, split at the commas outside brackets and quotes.
std::vector<std::string> argumentsOf(const std::string& call) {
    std::vector<std::string> out(1);
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < call.size(); ++i) {
        const char c = call[i];
        if (quoted) { if (c == '\\') out.back() += c, ++i; else if (c == '"') quoted = false; }
        else if (c == '"') quoted = true;
        else if (c == '(' || c == '{' || c == '[') ++depth;
        else if (c == ')' || c == '}' || c == ']') --depth;
        else if (c == ',' && depth == 0) { out.emplace_back(); continue; }
        if (i < call.size()) out.back() += call[i];
    }
    return out;
}

// The text of a plain string literal, else nothing.
std::optional<std::string> literal(std::string argument) {
    const size_t first = argument.find_first_not_of(" \t\n"), last = argument.find_last_not_of(" \t\n");
    if (first == std::string::npos) return std::nullopt;
    argument = argument.substr(first, last - first + 1);
    if (argument.size() < 3 || argument.front() != '"' || argument.back() != '"') return std::nullopt;
    argument = argument.substr(1, argument.size() - 2);
    if (argument.find('"') != std::string::npos) return std::nullopt;
    return argument;
}

class PictureNameScan {
public:
    PictureNameScan() {
        for (const char* folder : kCodeFolders)
            for (const auto& entry : fs::recursive_directory_iterator(fs::path(VELTA_SOURCE_DIR) / folder))
                if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                    sources_[fs::relative(entry.path(), VELTA_SOURCE_DIR).string()] = readAll(entry.path());
        findHelpers();
        for (const auto& [file, text] : sources_) scan(file, text);
    }

    Sightings pictures, gifs;

private:
    // Functions that look a picture up by their one string argument, found
    // until no new one turns up (one helper may hand on to another). A
    // class's helper is called by its qualified name anywhere and by its
    // own name in its file; a file's own helper only in that file.
    void findHelpers() {
        static const std::regex definition(
            R"(ImagePtr\s+([A-Za-z_][\w:]*)\(\s*const\s+(?:std::string\s*&|char\s*\*)\s*(\w+)\s*\)\s*(?:const\s*)?\{)");
        for (bool more = true; more;) {
            more = false;
            for (const auto& [file, text] : sources_)
                for (size_t at = text.find("ImagePtr "); at != std::string::npos; at = text.find("ImagePtr ", at + 1)) {
                    const std::string head = text.substr(at, 160);
                    std::smatch m;
                    if (!std::regex_search(head, m, definition, std::regex_constants::match_continuous)) continue;
                    const std::string name = m[1], parameter = m[2];
                    if (!handsOn(file, text.substr(at + m.length(), 240), parameter)) continue;
                    const size_t colon = name.rfind("::");
                    if (colon != std::string::npos) more |= globalHelpers_.insert(name).second;
                    more |= fileHelpers_[file].insert(colon == std::string::npos ? name : name.substr(colon + 2)).second;
                }
        }
    }

    bool handsOn(const std::string& file, const std::string& body, const std::string& parameter) const {
        for (const auto& lookup : lookupsIn(file))
            if (body.find(lookup + "(" + parameter) != std::string::npos) return true;
        return false;
    }

    std::set<std::string> lookupsIn(const std::string& file) const {
        std::set<std::string> all = {"AppPictures::named", "PictureCatalogue::shared().picture"};
        all.insert(globalHelpers_.begin(), globalHelpers_.end());
        if (auto own = fileHelpers_.find(file); own != fileHelpers_.end()) all.insert(own->second.begin(), own->second.end());
        return all;
    }

    // The `index`th argument of every call of `name` that is a literal.
    void collect(const std::string& file, const std::string& text, const std::string& name, size_t index,
                 Sightings& into) {
        for (const auto& call : callsOf(text, name)) {
            auto arguments = argumentsOf(call);
            if (index < arguments.size())
                if (auto name = literal(arguments[index])) into.emplace(*name, file);
        }
    }

    // The second of each {"title", "picture"} pair in `rows`.
    void collectPairs(const std::string& file, const std::string& rows) {
        static const std::regex pair(R"lit(\{\s*"[^"]*"\s*,\s*"([^"\\]+)"\s*\})lit");
        for (std::sregex_iterator it(rows.begin(), rows.end(), pair), end; it != end; ++it) pictures.emplace((*it)[1], file);
    }

    void scan(const std::string& file, const std::string& text) {
        for (const auto& lookup : lookupsIn(file)) collect(file, text, lookup, 0, pictures);
        // The tool lists: a record's icon, and title-icon pairs in the
        // defaults' and the panels' tables.
        collect(file, text, "initWithName", 1, pictures);
        collect(file, text, "editFeatureWithTitle", 1, pictures);
        collect(file, text, "editFeatureWithMainTitle", 2, pictures);
        for (const auto& call : callsOf(text, "addNewMenuTo"))
            if (auto name = literal(argumentsOf(call).back())) pictures.emplace(*name, file);
        for (const auto& call : callsOf(text, "addAll")) collectPairs(file, call);
        // A table of pairs counts when its rows become tools: AdjustItem
        // rows, or pairs taken apart as a title and an icon.
        static const std::regex table(R"((AdjustItem>|std::pair<const char\s*\*,\s*const char\s*\*>)\s+(\w+)(?:\[\])?\s*=\s*\{)");
        const bool tables = text.find("AdjustItem>") != std::string::npos || text.find("std::pair<const char") != std::string::npos;
        for (std::sregex_iterator it(text.begin(), tables ? text.end() : text.begin(), table), end; it != end; ++it) {
            const std::string kind = (*it)[1], name = (*it)[2];
            const std::regex used(R"(\[\s*\w+\s*,\s*(?:icon|image|picture)\s*\]\s*:\s*)" + name + R"(\b)");
            if (kind != "AdjustItem>" && !std::regex_search(text, used)) continue;
            const size_t open = it->position() + it->length() - 1, close = text.find("};", open);
            if (close != std::string::npos) collectPairs(file, text.substr(open, close - open + 1));
        }
        // The animated hints: "gif..." resources beside the pictures.
        collect(file, text, "GIFResource::named", 0, gifs);
        for (const auto& call : callsOf(text, "InstructionViewController"))
            if (call.starts_with("{"))
                if (auto arguments = argumentsOf(call.substr(1)); arguments.size() > 1)
                    if (auto name = literal(arguments[1])) gifs.emplace(*name, file);
    }

    std::map<std::string, std::string> sources_;
    std::set<std::string> globalHelpers_;
    std::map<std::string, std::set<std::string>> fileHelpers_;
};

// In the bundle, or one of the pages and the logo painted at any size.
bool drawn(const std::string& name) {
    return graphics::PictureCatalogue::shared().contains(name) || AppPictures::named(name, {4, 4}, 1);
}

std::string missing(const Sightings& names, bool (*found)(const std::string&)) {
    std::string list;
    for (const auto& [name, where] : names)
        if (!found(name)) list += "\n  \"" + name + "\" (" + where + ")";
    return list;
}

TEST(PictureNamesTest, EveryNameTheCodeAsksForIsDrawn) {
    PictureNameScan scan;
    // The scan reaches each way a name is given: a direct lookup, a helper
    // handing on, a tool list's record and pair, a table of cell tools, a hint.
    for (const char* name : {"addvideo", "EffectFilter", "PickerSearch", "editRemoveBg", "MusicVolume", "addImage",
                             "HFilp", "defaultFilterThumb", "settingDisclosure"})
        EXPECT_TRUE(scan.pictures.count(name)) << "the scan no longer finds " << name;
    EXPECT_TRUE(scan.gifs.count("gifHeightAdjust"));
    EXPECT_EQ(missing(scan.pictures, drawn), "") << "asked for, but drawn by no code";
    EXPECT_EQ(missing(scan.gifs,
                      [](const std::string& name) {
                          return fs::is_regular_file(foundation::Bundle::resources() / (name + ".gif"));
                      }),
              "")
        << "animated hints no code draws";
}

// The home tool routes name their tiles' pictures and their one-time
// sheets' pictures (each named after the key the sheet sets); the welcome
// pages are painted at the page's size.
TEST(PictureNamesTest, ToolRoutesAndWelcomePagesHaveTheirPictures) {
    Sightings names;
    for (const auto* list : {&HomeToolRoutes::morePhotoTools(), &HomeToolRoutes::moreVideoTools(),
                             &HomeToolRoutes::sheetPhotoTools(), &HomeToolRoutes::sheetVideoTools(),
                             &HomeToolRoutes::moreActions(), &HomeToolRoutes::secondHomeMain(),
                             &HomeToolRoutes::secondHomeSub()})
        for (const auto& route : *list) {
            if (!route.image.empty()) names.emplace(route.image, "tile \"" + route.tile + "\"");
            if (!route.sheetKey.empty()) names.emplace(route.sheetKey, "sheet of \"" + route.tile + "\"");
        }
    EXPECT_TRUE(names.count("HomeInstruction9Cut"));
    EXPECT_EQ(missing(names, drawn), "") << "tools whose pictures no code draws";
    for (const auto& page : OnboardingViewController::pages())
        EXPECT_TRUE(AppPictures::named(page.picture, {40, 30}, 1)) << page.picture;
}

}  // namespace
}  // namespace velta
