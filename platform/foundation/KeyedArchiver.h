#pragma once
// Writes a graph of records and values in the platform's keyed-archive form:
// a binary property list {"$archiver": "NSKeyedArchiver", "$version": 100000,
// "$top": {"root": UID}, "$objects": ["$null", ...]}. Every object is one
// entry of $objects, referenced by UID; a record reached twice (the same
// shared_ptr) is written once and referenced from both places. Strings are
// stored once per distinct value.
//
//   void Draft::encodeWithCoder(foundation::KeyedArchiver& coder) const {
//       coder.encodeString("draftName", draftName);
//       coder.encodeDate("draftDate", draftDate);
//       coder.encodeObjects("arrStickers", arrStickers);
//   }
//   auto bytes = foundation::KeyedArchiver::archivedData(draft);
//
// Scalars (bool, integers, reals, inline bytes, media times) are stored in
// the record's own dictionary; everything else is an object reference.
// The encode calls are meant for use inside encodeWithCoder.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

class KeyedArchiver {
public:
    // Objects nested deeper than this are refused.
    static constexpr int kMaxDepth = 200;

    // The archive of `root` (a record or any value). Nothing, with the
    // reason in `error`, when a record contains itself, the nesting is too
    // deep, or a record has no class name.
    static std::optional<std::string> archivedData(const ArchiveValue& root, std::string* error = nullptr);
    // The same archive as a property-list tree.
    static std::optional<PropertyList> archivedPropertyList(const ArchiveValue& root, std::string* error = nullptr);
    // Archives `root` into `path` atomically (temporary file, fsync, rename).
    static bool archiveRootObject(const ArchiveValue& root, const std::filesystem::path& path,
                                  std::string* error = nullptr);

    // ---- Scalars, stored in the record's dictionary.
    void encodeBool(std::string_view key, bool value);
    void encodeInt32(std::string_view key, int32_t value);
    void encodeInt64(std::string_view key, int64_t value);
    void encodeInteger(std::string_view key, int64_t value) { encodeInt64(key, value); }
    // A 32-bit float, stored as a real of exactly that value.
    void encodeFloat(std::string_view key, float value);
    void encodeDouble(std::string_view key, double value);
    void encodeBytes(std::string_view key, std::span<const uint8_t> bytes);
    // value, timescale, flags and epoch as "key.value", "key.timescale",
    // "key.flags", "key.epoch"; an invalid time (valid flag clear) as zeros.
    void encodeTime(std::string_view key, const ArchiveTime& time);
    void encodeTime(std::string_view key, int64_t value, int32_t timescale, uint32_t flags, int64_t epoch) {
        encodeTime(key, ArchiveTime{value, timescale, flags, epoch});
    }

    // ---- Objects, stored in $objects and referenced. Nil is stored as "$null".
    void encodeObject(std::string_view key, const ArchiveValue& value);
    void encodeString(std::string_view key, std::string_view value) { encodeObject(key, std::string(value)); }
    void encodeString(std::string_view key, const std::string& value) { encodeObject(key, value); }
    void encodeString(std::string_view key, const char* value) { encodeObject(key, std::string(value)); }
    // Nothing encodes nil.
    void encodeString(std::string_view key, const std::optional<std::string>& value);
    void encodeDate(std::string_view key, Date value) { encodeObject(key, value); }
    void encodeData(std::string_view key, std::span<const uint8_t> bytes);
    void encodeURL(std::string_view key, const ArchiveURL& url) { encodeObject(key, url); }
    void encodeArray(std::string_view key, const ArchiveValue::Array& values) { encodeObject(key, values); }
    void encodeDictionary(std::string_view key, const ArchiveValue::Dictionary& values) { encodeObject(key, values); }
    template <class T>
    void encodeObjects(std::string_view key, const std::vector<std::shared_ptr<T>>& records) {
        encodeObject(key, ArchiveValue::Array(records.begin(), records.end()));
    }
    void encodeColor(std::string_view key, const ArchiveColor& color) { encodeObject(key, color); }
    void encodeFont(std::string_view key, const ArchiveFont& font) { encodeObject(key, font); }
    void encodePicture(std::string_view key, const ArchivePicture& picture) { encodeObject(key, picture); }
    void encodeIndexPath(std::string_view key, const ArchiveIndexPath& path) { encodeObject(key, path); }
    void encodeMediaItem(std::string_view key, const ArchiveMediaItem& item) { encodeObject(key, item); }

    // ---- Geometry, stored as its text form (see GeometryStrings.h).
    void encodeRect(std::string_view key, const Rect& r);
    void encodePoint(std::string_view key, const Point& p);
    void encodeSize(std::string_view key, const Size& s);
    void encodeTransform(std::string_view key, const AffineTransform& t);

private:
    KeyedArchiver() = default;
    KeyedArchiver(const KeyedArchiver&) = delete;

    PropertyList build(const ArchiveValue& root);
    void put(std::string_view key, PropertyList value);
    uint64_t append(PropertyList entry);
    uint64_t reserve();
    uint64_t refFor(const ArchiveValue& value);
    uint64_t refForString(const std::string& s);
    PlistUid classRef(std::string_view name, const std::vector<std::string>& hierarchy);
    PlistUid builtinClass(std::string_view name);
    PropertyList::Dictionary objectDictionary(const ArchiveValue& value);
    PropertyList::Dictionary recordDictionary(const Archivable& record);
    void fail(std::string why);

    std::vector<PropertyList> objects_;
    std::unordered_map<std::string, uint64_t> strings_;
    std::unordered_map<std::string, uint64_t> classes_;
    std::unordered_map<const Archivable*, uint64_t> records_;
    std::unordered_set<const Archivable*> inProgress_;
    PropertyList::Dictionary* current_ = nullptr;
    int depth_ = 0;
    std::string error_;
};

}  // namespace foundation
