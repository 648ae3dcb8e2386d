#include "platform/foundation/KeyedArchiver.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/Log.h"

namespace foundation {
namespace ka = keyedarchive;

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string key(std::string_view k) { return ka::escapeKey(k); }

PropertyList::Bytes leb128(const std::vector<int64_t>& indexes) {
    PropertyList::Bytes out;
    for (int64_t index : indexes) {
        auto v = static_cast<uint64_t>(index);
        do {
            uint8_t byte = v & 0x7F;
            v >>= 7;
            out.push_back(v ? (byte | 0x80) : byte);
        } while (v);
    }
    return out;
}

}  // namespace

std::optional<PropertyList> KeyedArchiver::archivedPropertyList(const ArchiveValue& root, std::string* error) {
    KeyedArchiver archiver;
    PropertyList top = archiver.build(root);
    if (!archiver.error_.empty()) {
        logLine("Cannot archive: " + archiver.error_);
        if (error) *error = archiver.error_;
        return std::nullopt;
    }
    return top;
}

std::optional<std::string> KeyedArchiver::archivedData(const ArchiveValue& root, std::string* error) {
    auto top = archivedPropertyList(root, error);
    if (!top) return std::nullopt;
    return top->toBinary(error);
}

bool KeyedArchiver::archiveRootObject(const ArchiveValue& root, const std::filesystem::path& path,
                                      std::string* error) {
    auto bytes = archivedData(root, error);
    return bytes && writeFileAtomically(path, *bytes, error);
}

PropertyList KeyedArchiver::build(const ArchiveValue& root) {
    objects_.push_back(std::string(ka::kNull));
    uint64_t rootRef = refFor(root);
    PropertyList::Dictionary top;
    top.emplace(ka::kArchiverKey, std::string(ka::kArchiverName));
    top.emplace(ka::kVersionKey, ka::kVersion);
    top.emplace(ka::kTopKey, PropertyList::Dictionary{{std::string(ka::kRootKey), PlistUid{rootRef}}});
    top.emplace(ka::kObjectsKey, std::move(objects_));
    return top;
}

void KeyedArchiver::fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

uint64_t KeyedArchiver::append(PropertyList entry) {
    objects_.push_back(std::move(entry));
    return objects_.size() - 1;
}

uint64_t KeyedArchiver::reserve() { return append(PropertyList()); }

uint64_t KeyedArchiver::refForString(const std::string& s) {
    auto [it, inserted] = strings_.try_emplace(s, 0);
    if (inserted) it->second = append(s);
    return it->second;
}

PlistUid KeyedArchiver::classRef(std::string_view name, const std::vector<std::string>& hierarchy) {
    auto [it, inserted] = classes_.try_emplace(std::string(name), 0);
    if (inserted) {
        PropertyList::Array classes(hierarchy.begin(), hierarchy.end());
        if (classes.empty() || *classes.back().string() != ka::kRootClass) classes.emplace_back(ka::kRootClass);
        PropertyList::Dictionary entry;
        entry.emplace(ka::kClassNameKey, std::string(name));
        entry.emplace(ka::kClassesKey, std::move(classes));
        it->second = append(std::move(entry));
    }
    return PlistUid{it->second};
}

PlistUid KeyedArchiver::builtinClass(std::string_view name) { return classRef(name, {std::string(name)}); }

uint64_t KeyedArchiver::refFor(const ArchiveValue& value) {
    if (!error_.empty()) return 0;
    const auto& v = value.storage();
    if (std::holds_alternative<std::monostate>(v)) return 0;
    if (auto* s = std::get_if<std::string>(&v)) return refForString(*s);
    if (auto* b = std::get_if<bool>(&v)) return append(*b);
    if (auto* i = std::get_if<int64_t>(&v)) return append(*i);
    if (auto* d = std::get_if<double>(&v)) return append(*d);
    if (auto* bytes = std::get_if<ArchiveBytes>(&v)) return append(*bytes);

    const Archivable* record = nullptr;
    if (auto* o = std::get_if<ArchiveValue::Object>(&v)) {
        record = o->get();
        if (auto it = records_.find(record); it != records_.end()) return it->second;
        if (inProgress_.count(record)) {
            fail("a " + record->className() + " contains itself");
            return 0;
        }
    }
    if (depth_ >= kMaxDepth) {
        fail("objects nested too deeply");
        return 0;
    }
    ++depth_;
    uint64_t slot = reserve();
    if (record) inProgress_.insert(record);
    PropertyList::Dictionary entry = objectDictionary(value);
    if (record) {
        inProgress_.erase(record);
        records_.emplace(record, slot);
    }
    --depth_;
    objects_[slot] = std::move(entry);
    return slot;
}

PropertyList::Dictionary KeyedArchiver::objectDictionary(const ArchiveValue& value) {
    PropertyList::Dictionary d;
    auto setClass = [&](std::string_view name) { d.emplace(ka::kClassKey, builtinClass(name)); };
    auto refs = [&](const auto& range, auto&& each) {
        PropertyList::Array out;
        out.reserve(range.size());
        for (const auto& item : range) out.emplace_back(PlistUid{each(item)});
        return out;
    };
    std::visit(Overloaded{
                   [&](const Date& date) {
                       setClass(ka::kDate);
                       d.emplace(ka::kTimeEntry, date.timeIntervalSinceReferenceDate);
                   },
                   [&](const ArchiveURL& url) {
                       setClass(ka::kURL);
                       d.emplace(ka::kBaseEntry, PlistUid{url.base.empty() ? 0 : refForString(url.base)});
                       d.emplace(ka::kRelativeEntry, PlistUid{refForString(url.relative)});
                   },
                   [&](const ArchiveValue::Array& array) {
                       setClass(ka::kArray);
                       d.emplace(ka::kObjectsEntry, refs(array, [&](const ArchiveValue& item) { return refFor(item); }));
                   },
                   [&](const ArchiveValue::Dictionary& dict) {
                       setClass(ka::kDictionary);
                       d.emplace(ka::kKeysEntry, refs(dict, [&](const auto& kv) { return refForString(kv.first); }));
                       d.emplace(ka::kObjectsEntry, refs(dict, [&](const auto& kv) { return refFor(kv.second); }));
                   },
                   [&](const ArchiveValue::Object& record) { d = recordDictionary(*record); },
                   [&](const ArchiveColor& c) {
                       setClass(ka::kColor);
                       d.emplace(ka::kRed, c.red);
                       d.emplace(ka::kGreen, c.green);
                       d.emplace(ka::kBlue, c.blue);
                       d.emplace(ka::kAlpha, c.alpha);
                   },
                   [&](const ArchiveFont& f) {
                       setClass(ka::kFont);
                       d.emplace(ka::kFontName, PlistUid{refForString(f.name)});
                       d.emplace(ka::kFontPointSize, f.pointSize);
                   },
                   [&](const ArchivePicture& p) {
                       setClass(ka::kImage);
                       d.emplace(ka::kImageData, p.png);
                       d.emplace(ka::kImageScale, p.scale);
                   },
                   [&](const ArchiveIndexPath& p) {
                       setClass(ka::kIndexPath);
                       d.emplace(ka::kIndexPathLength, static_cast<int64_t>(p.indexes.size()));
                       if (p.indexes.size() == 1) d.emplace(ka::kIndexPathValue, p.indexes.front());
                       if (p.indexes.size() > 1) d.emplace(ka::kIndexPathData, leb128(p.indexes));
                   },
                   [&](const ArchiveMediaItem& item) {
                       setClass(ka::kMediaItem);
                       d.emplace(ka::kPersistentID, static_cast<int64_t>(item.persistentID));
                   },
                   [&](const auto&) {},
               },
               value.storage());
    return d;
}

PropertyList::Dictionary KeyedArchiver::recordDictionary(const Archivable& record) {
    PropertyList::Dictionary d;
    std::string name = record.className();
    if (name.empty()) {
        fail("a record has no class name");
        return d;
    }
    d.emplace(ka::kClassKey, classRef(name, record.classHierarchy()));
    PropertyList::Dictionary* outer = current_;
    current_ = &d;
    record.encodeWithCoder(*this);
    current_ = outer;
    return d;
}

void KeyedArchiver::put(std::string_view k, PropertyList value) {
    if (!current_) {
        fail("encode called outside encodeWithCoder");
        return;
    }
    current_->insert_or_assign(key(k), std::move(value));
}

void KeyedArchiver::encodeBool(std::string_view k, bool value) { put(k, value); }
void KeyedArchiver::encodeInt32(std::string_view k, int32_t value) { put(k, value); }
void KeyedArchiver::encodeInt64(std::string_view k, int64_t value) { put(k, value); }
void KeyedArchiver::encodeFloat(std::string_view k, float value) { put(k, static_cast<double>(value)); }
void KeyedArchiver::encodeDouble(std::string_view k, double value) { put(k, value); }

void KeyedArchiver::encodeBytes(std::string_view k, std::span<const uint8_t> bytes) {
    put(k, PropertyList::Bytes(bytes.begin(), bytes.end()));
}

void KeyedArchiver::encodeTime(std::string_view k, const ArchiveTime& time) {
    ArchiveTime t = (time.flags & ka::kTimeValidFlag) ? time : ArchiveTime{};
    put(ka::subkey(k, ka::kTimeValue), t.value);
    put(ka::subkey(k, ka::kTimeTimescale), t.timescale);
    put(ka::subkey(k, ka::kTimeFlags), static_cast<int64_t>(t.flags));
    put(ka::subkey(k, ka::kTimeEpoch), t.epoch);
}

void KeyedArchiver::encodeObject(std::string_view k, const ArchiveValue& value) {
    if (!current_) {
        fail("encode called outside encodeWithCoder");
        return;
    }
    uint64_t ref = refFor(value);
    put(k, PlistUid{ref});
}

void KeyedArchiver::encodeString(std::string_view k, const std::optional<std::string>& value) {
    encodeObject(k, value ? ArchiveValue(*value) : ArchiveValue());
}

void KeyedArchiver::encodeData(std::string_view k, std::span<const uint8_t> bytes) {
    encodeObject(k, ArchiveBytes(bytes.begin(), bytes.end()));
}

void KeyedArchiver::encodeRect(std::string_view k, const Rect& r) { encodeObject(k, stringFromRect(r)); }
void KeyedArchiver::encodePoint(std::string_view k, const Point& p) { encodeObject(k, stringFromPoint(p)); }
void KeyedArchiver::encodeSize(std::string_view k, const Size& s) { encodeObject(k, stringFromSize(s)); }
void KeyedArchiver::encodeTransform(std::string_view k, const AffineTransform& t) {
    encodeObject(k, stringFromAffineTransform(t));
}

}  // namespace foundation
