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

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/BinaryPlistBuilder.h"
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
    void encodeString(std::string_view key, std::string_view value) { encodeText(key, value); }
    void encodeString(std::string_view key, const std::string& value) { encodeText(key, value); }
    // A null pointer encodes nil.
    void encodeString(std::string_view key, const char* value) {
        value ? encodeText(key, value) : encodeObject(key, ArchiveValue());
    }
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
    using Ref = BinaryPlistBuilder::Ref;
    static constexpr uint32_t kNone = UINT32_MAX;

    KeyedArchiver() = default;
    KeyedArchiver(const KeyedArchiver&) = delete;

    std::string build(const ArchiveValue& root);
    void encodeText(std::string_view key, std::string_view value);
    // The dictionary being written: members from `frame_` on in members_.
    size_t openFrame();
    Ref closeFrame(size_t outer);
    void put(std::string_view key, Ref value);
    void putMember(Ref key, Ref value);
    Ref keyRef(std::string_view key);
    uint64_t append(Ref entry);
    uint64_t refFor(const ArchiveValue& value);
    uint64_t refForString(std::string_view s);
    uint64_t refForRecord(const ArchiveValue::Object& record);
    uint64_t classRef(const std::string& name, const Archivable* record);
    Ref objectEntry(const ArchiveValue& value);
    Ref refsEntry(size_t first);
    void fail(std::string why);

    BinaryPlistBuilder plist_;
    std::vector<Ref> objects_;  // $objects: each UID's plist object
    std::vector<uint32_t> stringUids_;  // plist string -> its UID, or kNone
    std::vector<uint32_t> classUids_;   // plist class name -> its class entry's UID, or kNone
    // Records by address, each with its UID: open addressing, a null
    // address marks a free slot. A record is written once its entry in
    // objects_ is filled in. Each one written is kept alive in kept_ until
    // the archive is done, so a temporary freed during encoding cannot hand
    // its address (and so its UID) to a later record.
    struct RecordSlot {
        const Archivable* record = nullptr;
        uint64_t uid = 0;
    };
    RecordSlot& recordSlot(const Archivable* record);
    std::vector<RecordSlot> recordSlots_;
    size_t recordCount_ = 0;
    std::vector<ArchiveValue::Object> kept_;
    std::vector<BinaryPlistBuilder::Member> members_;
    std::vector<Ref> items_;
    size_t frame_ = 0;
    bool inRecord_ = false;  // inside a record's encodeWithCoder
    std::string scratch_, timeKey_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace foundation
