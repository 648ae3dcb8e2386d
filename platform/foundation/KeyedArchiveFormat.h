#pragma once
// Names fixed by the keyed-archive format, shared by the archiver and the
// unarchiver. Stored files depend on them.

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation::keyedarchive {

inline constexpr std::string_view kArchiverKey = "$archiver";
inline constexpr std::string_view kArchiverName = "NSKeyedArchiver";
inline constexpr std::string_view kVersionKey = "$version";
inline constexpr int64_t kVersion = 100000;
inline constexpr std::string_view kTopKey = "$top";
inline constexpr std::string_view kRootKey = "root";
inline constexpr std::string_view kObjectsKey = "$objects";
inline constexpr std::string_view kNull = "$null";
inline constexpr std::string_view kClassKey = "$class";
inline constexpr std::string_view kClassNameKey = "$classname";
inline constexpr std::string_view kClassesKey = "$classes";
inline constexpr std::string_view kRootClass = "NSObject";

// Built-in classes and their keys.
inline constexpr std::string_view kArray = "NSArray";
inline constexpr std::string_view kMutableArray = "NSMutableArray";
inline constexpr std::string_view kDictionary = "NSDictionary";
inline constexpr std::string_view kMutableDictionary = "NSMutableDictionary";
inline constexpr std::string_view kObjectsEntry = "NS.objects";
inline constexpr std::string_view kKeysEntry = "NS.keys";
inline constexpr std::string_view kDate = "NSDate";
inline constexpr std::string_view kTimeEntry = "NS.time";
inline constexpr std::string_view kURL = "NSURL";
inline constexpr std::string_view kBaseEntry = "NS.base";
inline constexpr std::string_view kRelativeEntry = "NS.relative";
inline constexpr std::string_view kString = "NSString";
inline constexpr std::string_view kMutableString = "NSMutableString";
inline constexpr std::string_view kStringEntry = "NS.string";
inline constexpr std::string_view kData = "NSData";
inline constexpr std::string_view kMutableData = "NSMutableData";
inline constexpr std::string_view kDataEntry = "NS.data";
inline constexpr std::string_view kColor = "UIColor";
inline constexpr std::string_view kRed = "UIRed";
inline constexpr std::string_view kGreen = "UIGreen";
inline constexpr std::string_view kBlue = "UIBlue";
inline constexpr std::string_view kAlpha = "UIAlpha";
inline constexpr std::string_view kFont = "UIFont";
inline constexpr std::string_view kFontName = "UIFontName";
inline constexpr std::string_view kFontPointSize = "UIFontPointSize";
inline constexpr std::string_view kImage = "UIImage";
inline constexpr std::string_view kImageData = "UIImageData";
inline constexpr std::string_view kImageScale = "UIScale";
inline constexpr std::string_view kIndexPath = "NSIndexPath";
inline constexpr std::string_view kIndexPathLength = "NSIndexPathLength";
inline constexpr std::string_view kIndexPathValue = "NSIndexPathValue";
// Indexes of longer paths, each an unsigned LEB128 number.
inline constexpr std::string_view kIndexPathData = "NSIndexPathData";
inline constexpr std::string_view kMediaItem = "MPMediaItem";
inline constexpr std::string_view kPersistentID = "persistentID";

// Record keys that start with "$" are stored with one more "$" so they
// never clash with the format's own entries.
inline std::string escapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 1);
    if (!key.empty() && key.front() == '$') out.push_back('$');
    out.append(key);
    return out;
}

// "key" + ".value" and the like, for the entries of a media time.
inline std::string subkey(std::string_view key, std::string_view suffix) {
    std::string out;
    out.reserve(key.size() + suffix.size());
    out.append(key).append(suffix);
    return out;
}

// Media times are stored as four inline entries "key.value" and so on.
inline constexpr std::string_view kTimeValue = ".value";
inline constexpr std::string_view kTimeTimescale = ".timescale";
inline constexpr std::string_view kTimeFlags = ".flags";
inline constexpr std::string_view kTimeEpoch = ".epoch";
// The valid bit of a media time's flags.
inline constexpr uint32_t kTimeValidFlag = 1;

}  // namespace foundation::keyedarchive
