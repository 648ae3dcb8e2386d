#pragma once
// How the records' field types meet the keyed archive: colours, fonts and
// pictures as the platform's archived objects, file and web addresses as
// address objects, media times in the coder's time form, doubles narrowed
// to 32-bit floats. Every decode follows the absent-key rule: nothing, 0 or
// the invalid time when the key is missing or holds something else.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/media/Time.h"

namespace velta {

// A row of an editor's ratio table ("name", "image", "ratio").
using RatioRow = std::map<std::string, std::string>;

// ---- Values that convert to and from the archive's plain forms.
foundation::ArchiveColor archiveColor(const graphics::Color& color);
graphics::Color colorFromArchive(const foundation::ArchiveColor& color);
foundation::ArchiveTime archiveTime(const media::Time& time);
media::Time timeFromArchive(const foundation::ArchiveTime& time);
// "file://" and the percent-encoded absolute path.
foundation::ArchiveURL fileURL(const std::filesystem::path& path);
// The path of a file address; nothing for an address of another scheme.
std::optional<std::filesystem::path> pathFromFileURL(const foundation::ArchiveURL& url);
// A file inside the container `root` as an address relative to it
// ("Documents/VIDEOS/a.mov", percent-encoded, no scheme), so that a
// container copied or moved elsewhere keeps its drafts; any other file as
// an absolute file address.
foundation::ArchiveURL containerFileURL(const std::filesystem::path& path, const std::filesystem::path& root);
// The path of either form in the container `root`. A relative address is
// taken from the root (one that climbs out of it is refused). An absolute
// one written in a container elsewhere is re-rooted when it points into a
// "Documents" folder: the part after the last "Documents" is looked up in
// this container's, unless only the old place still holds the file.
std::optional<std::filesystem::path> pathFromContainerFileURL(const foundation::ArchiveURL& url,
                                                              const std::filesystem::path& root);

// ---- Encoding. An absent value is archived as nil.
void encodeString(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<std::string>& value);
void encodeColor(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<graphics::Color>& value);
void encodeFont(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<graphics::Font>& value);
// The picture as PNG data with its scale; nil when absent or not encodable.
void encodePicture(foundation::KeyedArchiver& coder, std::string_view key, const graphics::ImagePtr& value);
void encodeFileURL(foundation::KeyedArchiver& coder, std::string_view key,
                   const std::optional<std::filesystem::path>& value);
// The address in the form of containerFileURL, in the current container.
void encodeContainerFileURL(foundation::KeyedArchiver& coder, std::string_view key,
                            const std::optional<std::filesystem::path>& value);
void encodeWebURL(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<std::string>& value);
void encodeRatio(foundation::KeyedArchiver& coder, std::string_view key, const std::optional<RatioRow>& value);
void encodeStrings(foundation::KeyedArchiver& coder, std::string_view key,
                   const std::optional<std::vector<std::string>>& value);
void encodeNumbers(foundation::KeyedArchiver& coder, std::string_view key, const std::vector<int64_t>& value);
void encodeMediaTime(foundation::KeyedArchiver& coder, std::string_view key, const media::Time& value);
// The added music of a video editor or collage: "audioURL" (nil without
// music, relative to the container when the song lies in it), and only
// with music "audioItem", "startTime", "musicVolume" and "videoVolume".
struct MusicFields {
    const std::optional<std::filesystem::path>& audioURL;
    const std::optional<foundation::ArchiveMediaItem>& audioItem;
    double startTime, musicVolume, videoVolume;
};
void encodeMusic(foundation::KeyedArchiver& coder, const MusicFields& music);
// A double narrowed to the nearest 32-bit float.
inline void encodeNarrowed(foundation::KeyedArchiver& coder, std::string_view key, double value) {
    coder.encodeFloat(key, static_cast<float>(value));
}

// ---- Decoding.
std::optional<graphics::Color> decodeColor(foundation::KeyedUnarchiver& coder, std::string_view key);
std::optional<graphics::Font> decodeFont(foundation::KeyedUnarchiver& coder, std::string_view key);
graphics::ImagePtr decodePicture(foundation::KeyedUnarchiver& coder, std::string_view key);
std::optional<std::filesystem::path> decodeFileURL(foundation::KeyedUnarchiver& coder, std::string_view key);
// Either form of a file address, resolved in the current container (see
// pathFromContainerFileURL).
std::optional<std::filesystem::path> decodeContainerFileURL(foundation::KeyedUnarchiver& coder, std::string_view key);
std::optional<std::string> decodeWebURL(foundation::KeyedUnarchiver& coder, std::string_view key);
// The string entries of the dictionary; other entries are left out.
std::optional<RatioRow> decodeRatio(foundation::KeyedUnarchiver& coder, std::string_view key);
std::optional<std::vector<std::string>> decodeStrings(foundation::KeyedUnarchiver& coder, std::string_view key);
// The integer numbers of the array (reals are truncated); others are left out.
std::vector<int64_t> decodeNumbers(foundation::KeyedUnarchiver& coder, std::string_view key);
media::Time decodeMediaTime(foundation::KeyedUnarchiver& coder, std::string_view key);
// The 32-bit float widened to a double.
inline double decodeNarrowed(foundation::KeyedUnarchiver& coder, std::string_view key) {
    return static_cast<double>(coder.decodeFloat(key));
}

}  // namespace velta
