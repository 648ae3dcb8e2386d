/*
 * Converts colours, fonts, pictures, addresses, times and small collections between the program's
 * own types and the values a keyed archive holds. An encoder and its decoder meet only through the
 * key and the stored form, so a change to one side has to be matched on the other. Plain file
 * addresses stay absolute, while container addresses are written relative to the root that
 * Container::current() gives at the time of the call and are resolved against the root current at
 * reading. The address helpers take that root as an argument and keep no state. Decoders check
 * what they read before building a value from it, and log addresses and pictures they cannot use.
 */
#include "model/ArchiveForms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/graphics/ImageCodec.h"

namespace velta {

namespace {
constexpr std::string_view kFileScheme = "file://";
}

foundation::ArchiveColor archiveColor(const graphics::Color& c) { return {c.r, c.g, c.b, c.a}; }

graphics::Color colorFromArchive(const foundation::ArchiveColor& c) { return {c.red, c.green, c.blue, c.alpha}; }

foundation::ArchiveTime archiveTime(const media::Time& t) { return {t.value, t.timescale, t.flags, t.epoch}; }

media::Time timeFromArchive(const foundation::ArchiveTime& a) {
    // Both the timescale and the Valid bit must hold before the value is used; a time of all zeros
    // fails on either count.
    if (a.timescale <= 0 || !(a.flags & media::Time::Valid)) return media::Time::invalid();
    media::Time t(a.value, a.timescale);
    // The constructor takes only value and timescale, so the stored flags and epoch are put back
    // afterwards; without this, flag bits besides Valid and a non-zero epoch would be lost.
    t.flags = a.flags;
    t.epoch = a.epoch;
    return t;
}

foundation::ArchiveURL fileURL(const std::filesystem::path& path) {
    // A relative path is resolved against the working directory of the moment, so the same input
    // can give different addresses.
    std::string absolute = path.is_absolute() ? path.string() : std::filesystem::absolute(path).string();
    return {std::string(kFileScheme) + foundation::percentEncodePath(absolute), ""};
}

std::optional<std::filesystem::path> pathFromFileURL(const foundation::ArchiveURL& url) {
    std::string_view text = url.relative;
    if (!text.starts_with(kFileScheme)) return std::nullopt;
    text.remove_prefix(kFileScheme.size());
    // "file://localhost/path" names the same file as "file:///path".
    if (text.starts_with("localhost/")) text.remove_prefix(std::string_view("localhost").size());
    if (!text.starts_with('/')) return std::nullopt;
    auto decoded = foundation::percentDecode(text);
    if (!decoded) return std::nullopt;
    return std::filesystem::path(*decoded);
}

foundation::ArchiveURL containerFileURL(const std::filesystem::path& path, const std::filesystem::path& root) {
    // Both sides are made absolute and normalised as text, so "." and ".." steps do not disturb
    // the comparison. Symbolic links are not resolved: a file reached through a differently
    // spelled root counts as outside.
    auto file = std::filesystem::absolute(path).lexically_normal();
    auto relative = file.lexically_relative(std::filesystem::absolute(root).lexically_normal());
    // With root "/c", "/c/Documents/a.mov" gives "Documents/a.mov", while "/d/a.mov" gives
    // "../d/a.mov" and stays absolute. "." is the root itself. Comparing the whole first
    // component, not a text prefix, keeps a folder named "..x" inside.
    if (relative.empty() || relative == "." || *relative.begin() == "..") return fileURL(file);
    return {foundation::percentEncodePath(relative.generic_string()), ""};
}

std::optional<std::filesystem::path> pathFromContainerFileURL(const foundation::ArchiveURL& url,
                                                              const std::filesystem::path& root) {
    // The scheme separator tells the two stored forms apart; an address with a scheme other than
    // file then fails in pathFromFileURL.
    if (url.relative.find("://") != std::string::npos) {
        auto path = pathFromFileURL(url);
        if (!path) return std::nullopt;
        // The part after the last "Documents", looked up in this container.
        std::vector<std::filesystem::path> parts(path->begin(), path->end());
        // Searching from the back finds the last "Documents". base() of that reverse iterator
        // points one element further on, so for "/old/Documents/VIDEOS/a.mov" the loop below
        // starts at "VIDEOS" and yields root/Documents/VIDEOS/a.mov.
        auto documents = std::find(parts.rbegin(), parts.rend(), std::filesystem::path("Documents"));
        if (documents == parts.rend()) return path;
        std::filesystem::path rerooted = root / "Documents";
        for (auto part = documents.base(); part != parts.end(); ++part) rerooted /= *part;
        std::error_code ec;
        // The error_code overloads report a failed lookup as "does not exist" instead of throwing.
        // When neither place has the file, the path in this container is returned, so a result
        // does not mean that the file is there.
        if (!std::filesystem::exists(rerooted, ec) && std::filesystem::exists(*path, ec)) return path;
        return rerooted;
    }
    // Decoding comes before the checks, so that an encoded "%2E%2E" or a leading "%2F" is judged
    // by what it stands for.
    auto decoded = foundation::percentDecode(url.relative);
    // A leading slash must be refused because joining an absolute path with operator/ would
    // discard the root.
    if (!decoded || decoded->empty() || decoded->starts_with('/')) return std::nullopt;
    std::filesystem::path relative(*decoded);
    // Any ".." is refused, even one that would stay inside, as in "a/../b". containerFileURL
    // normalises first and so does not write such addresses.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return root / relative;
}

void encodeString(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<std::string>& value) {
    coder.encodeString(key, value);
}

void encodeColor(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<graphics::Color>& value) {
    coder.encodeObject(key, value ? foundation::ArchiveValue(archiveColor(*value)) : foundation::ArchiveValue());
}

// Only the name and point size are kept; decodeFont rebuilds the font from these two.
void encodeFont(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<graphics::Font>& value) {
    coder.encodeObject(key, value ? foundation::ArchiveValue(foundation::ArchiveFont{value->name(), value->pointSize()})
                                  : foundation::ArchiveValue());
}

void encodePicture(foundation::KeyedArchiver& coder, std::string_view key, const graphics::ImagePtr& value) {
    // Starts out as nil and stays so when there is no picture or the encoding fails, so the key is
    // written in each case and a bad picture does not stop the rest of the archive.
    foundation::ArchiveValue stored;
    if (value) {
        graphics::EncodeResult png = graphics::ImageCodec::encodePNG(*value);
        if (png) {
            stored = foundation::ArchivePicture{std::move(png.bytes), value->scale()};
        } else {
            // The key is copied into a std::string because a string_view need not end in the null
            // character that %s relies on.
            foundation::logf("Cannot archive the picture under %s: %s", std::string(key).c_str(), png.error.c_str());
        }
    }
    coder.encodeObject(key, stored);
}

void encodeFileURL(foundation::KeyedArchiver& coder, std::string_view key,
                   const std::optional<std::filesystem::path>& value) {
    coder.encodeObject(key, value ? foundation::ArchiveValue(fileURL(*value)) : foundation::ArchiveValue());
}

void encodeContainerFileURL(foundation::KeyedArchiver& coder, std::string_view key,
                            const std::optional<std::filesystem::path>& value) {
    coder.encodeObject(key, value ? foundation::ArchiveValue(containerFileURL(*value, foundation::Container::current().root()))
                                  : foundation::ArchiveValue());
}

void encodeMusic(foundation::KeyedArchiver& coder, const MusicFields& music) {
    encodeContainerFileURL(coder, "audioURL", music.audioURL);
    // The nil address alone marks the absence of music. The keys below are then missing, and a
    // reader gets 0 for the start time and both volumes.
    if (!music.audioURL) return;
    coder.encodeObject("audioItem",
                       music.audioItem ? foundation::ArchiveValue(*music.audioItem) : foundation::ArchiveValue());
    coder.encodeFloat("startTime", static_cast<float>(music.startTime));
    coder.encodeFloat("musicVolume", static_cast<float>(music.musicVolume));
    coder.encodeFloat("videoVolume", static_cast<float>(music.videoVolume));
}

// The text is stored as given, without percent-encoding, and decodeWebURL hands it back unchanged.
void encodeWebURL(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<std::string>& value) {
    coder.encodeObject(key, value ? foundation::ArchiveValue(foundation::ArchiveURL{*value, ""})
                                  : foundation::ArchiveValue());
}

void encodeRatio(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<RatioRow>& value) {
    // An absent table becomes nil and an empty one an empty dictionary, which keeps the two apart;
    // encodeStrings does the same with arrays.
    if (!value) {
        coder.encodeObject(key, foundation::ArchiveValue());
        return;
    }
    foundation::ArchiveValue::Dictionary dict;
    for (const auto& [k, v] : *value) dict.emplace(k, v);
    coder.encodeDictionary(key, dict);
}

void encodeStrings(foundation::KeyedArchiver& coder, std::string_view key,
                   const std::optional<std::vector<std::string>>& value) {
    if (!value) {
        coder.encodeObject(key, foundation::ArchiveValue());
        return;
    }
    coder.encodeArray(key, foundation::ArchiveValue::Array(value->begin(), value->end()));
}

// There is no absent state here: an empty list is written as an empty array, and decodeNumbers
// returns an empty list for a missing key too.
void encodeNumbers(foundation::KeyedArchiver& coder, std::string_view key, const std::vector<int64_t>& value) {
    coder.encodeArray(key, foundation::ArchiveValue::Array(value.begin(), value.end()));
}

void encodeMediaTime(foundation::KeyedArchiver& coder, std::string_view key, const media::Time& value) {
    coder.encodeTime(key, archiveTime(value));
}

std::optional<graphics::Color> decodeColor(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto c = coder.decodeColor(key);
    if (!c) return std::nullopt;
    return colorFromArchive(*c);
}

std::optional<graphics::Font> decodeFont(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto f = coder.decodeFont(key);
    // A font needs a name and a finite size; an infinite or NaN size counts as no font at all.
    if (!f || f->name.empty() || !std::isfinite(f->pointSize)) return std::nullopt;
    return graphics::Font(f->name, f->pointSize);
}

graphics::ImagePtr decodePicture(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto p = coder.decodePicture(key);
    if (!p || p->png.empty()) return nullptr;
    // A zero, negative or non-finite scale is replaced by 1, so the picture is still read, at one
    // pixel per unit.
    double scale = std::isfinite(p->scale) && p->scale > 0 ? p->scale : 1.0;
    graphics::ImageResult decoded = graphics::ImageCodec::decode(p->png, scale);
    if (!decoded) {
        foundation::logf("Cannot read the archived picture under %s: %s", std::string(key).c_str(),
                         decoded.error.c_str());
    }
    return decoded.image;
}

std::optional<std::filesystem::path> decodeFileURL(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto url = coder.decodeURL(key);
    // A missing address is an ordinary case and passes silently; only one that is present but
    // unusable is logged below.
    if (!url) return std::nullopt;
    auto path = pathFromFileURL(*url);
    if (!path) foundation::logf("The address under %s is not a file address", std::string(key).c_str());
    return path;
}

std::optional<std::filesystem::path> decodeContainerFileURL(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto url = coder.decodeURL(key);
    if (!url) return std::nullopt;
    auto path = pathFromContainerFileURL(*url, foundation::Container::current().root());
    if (!path) foundation::logf("The address under %s is not a file address", std::string(key).c_str());
    return path;
}

std::optional<std::string> decodeWebURL(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto url = coder.decodeURL(key);
    if (!url) return std::nullopt;
    return url->relative;
}

std::optional<RatioRow> decodeRatio(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto dict = coder.decodeDictionary(key);
    if (!dict) return std::nullopt;
    RatioRow row;
    for (const auto& [k, v] : *dict) {
        if (const auto* s = v.get<std::string>()) row.emplace(k, *s);
    }
    return row;
}

std::optional<std::vector<std::string>> decodeStrings(foundation::KeyedUnarchiver& coder, std::string_view key) {
    auto array = coder.decodeArray(key);
    if (!array) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : *array) {
        // Entries that are not strings are dropped and the rest close up, so positions can differ
        // from those in the stored array.
        if (const auto* s = item.get<std::string>()) out.push_back(*s);
    }
    return out;
}

std::vector<int64_t> decodeNumbers(foundation::KeyedUnarchiver& coder, std::string_view key) {
    std::vector<int64_t> out;
    for (const auto& item : coder.decodeArray(key).value_or(foundation::ArchiveValue::Array{})) {
        if (const auto* i = item.get<int64_t>()) {
            out.push_back(*i);
        } else if (const auto* d = item.get<double>(); d && std::isfinite(*d) && std::fabs(*d) < 9.2e18) {
            // The limit of 9.2e18 lies just under 2^63, about 9.223e18, beyond which this cast
            // would be undefined. Truncation goes towards zero: 2.7 gives 2 and -2.7 gives -2.
            out.push_back(static_cast<int64_t>(*d));
        }
    }
    return out;
}

media::Time decodeMediaTime(foundation::KeyedUnarchiver& coder, std::string_view key) {
    return timeFromArchive(coder.decodeTime(key));
}

}  // namespace velta
