#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <limits>

#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/KeyedArchiveFormat.h"

namespace foundation {
namespace ka = keyedarchive;

namespace {

// Unsigned LEB128 numbers; nothing when the bytes end inside one or one is
// longer than 64 bits.
std::optional<std::vector<int64_t>> readLeb128(const PropertyList::Bytes& bytes, size_t expected) {
    std::vector<int64_t> out;
    size_t i = 0;
    while (i < bytes.size()) {
        if (out.size() >= expected) return std::nullopt;
        uint64_t v = 0;
        int shift = 0;
        for (;;) {
            if (i >= bytes.size() || shift > 63) return std::nullopt;
            uint8_t byte = bytes[i++];
            v |= static_cast<uint64_t>(byte & 0x7F) << shift;
            shift += 7;
            if (!(byte & 0x80)) break;
        }
        out.push_back(static_cast<int64_t>(v));
    }
    if (out.size() != expected) return std::nullopt;
    return out;
}

double realOf(const PropertyList::Dictionary& d, std::string_view key, double fallback = 0) {
    auto it = d.find(key);
    return it != d.end() && it->second.isNumber() ? it->second.realValue() : fallback;
}

}  // namespace

std::optional<ArchiveValue> KeyedUnarchiver::unarchivedValue(std::string_view bytes, std::string* error) {
    std::string why;
    auto archive = PropertyList::fromBinary(bytes, &why);
    if (!archive) {
        logLine("Cannot read archive: " + why);
        if (error) *error = why;
        return std::nullopt;
    }
    return unarchivedValueFromTree(*archive, error);
}

std::optional<ArchiveValue> KeyedUnarchiver::unarchiveFile(const std::filesystem::path& path, std::string* error) {
    auto bytes = readFile(path);
    if (!bytes) {
        logLine("Cannot read archive " + path.string());
        if (error) *error = "cannot read file";
        return std::nullopt;
    }
    return unarchivedValue(*bytes, error);
}

std::optional<ArchiveValue> KeyedUnarchiver::unarchivedValueFromTree(const PropertyList& archive, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<ArchiveValue> {
        logLine("Cannot read archive: " + why);
        if (error) *error = why;
        return std::nullopt;
    };
    const PropertyList* archiver = archive.find(ka::kArchiverKey);
    if (!archiver || !archiver->string() || *archiver->string() != ka::kArchiverName) {
        return refuse("not a keyed archive (no \"NSKeyedArchiver\" archiver)");
    }
    const PropertyList* objects = archive.find(ka::kObjectsKey);
    if (!objects || !objects->array()) return refuse("no object table");
    const PropertyList* top = archive.find(ka::kTopKey);
    const PropertyList* root = top ? top->find(ka::kRootKey) : nullptr;
    if (!root || !root->uid()) return refuse("no root object");

    KeyedUnarchiver unarchiver(*objects->array());
    ArchiveValue value = unarchiver.valueAt(root->uid()->value);
    if (!unarchiver.error_.empty()) return refuse(unarchiver.error_);
    return value;
}

KeyedUnarchiver::KeyedUnarchiver(const PropertyList::Array& objects) : objects_(objects), slots_(objects.size()) {}

void KeyedUnarchiver::fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

void KeyedUnarchiver::unexpected(std::string_view key, std::string_view what) const {
    logLine("Archive: " + currentClass_ + " has " + std::string(what) + " for \"" + std::string(key) +
            "\"; reading it as absent");
}

// ---- The object table.

ArchiveValue KeyedUnarchiver::valueAt(uint64_t uid) {
    if (!error_.empty() || uid == 0) return {};
    if (uid >= objects_.size()) {
        fail("reference to missing object " + std::to_string(uid));
        return {};
    }
    Slot& slot = slots_[uid];
    if (slot.state == Slot::Done) return slot.value;
    if (slot.state == Slot::Decoding) {
        fail("object " + std::to_string(uid) + " contains itself");
        return {};
    }
    if (depth_ >= kMaxDepth) {
        fail("objects nested too deeply");
        return {};
    }
    slot.state = Slot::Decoding;
    ++depth_;
    ArchiveValue value = decodeEntry(objects_[uid]);
    --depth_;
    slots_[uid].state = Slot::Done;
    slots_[uid].value = value;
    return value;
}

// A stored reference, or a plain value stored in place of one.
ArchiveValue KeyedUnarchiver::valueForRef(const PropertyList& ref) {
    if (auto uid = ref.uid()) return valueAt(uid->value);
    if (ref.array() || ref.dictionary()) return {};
    return decodeEntry(ref);
}

ArchiveValue KeyedUnarchiver::decodeEntry(const PropertyList& entry) {
    switch (entry.type()) {
    case PropertyList::Type::Boolean: return entry.boolValue();
    case PropertyList::Type::Integer: return entry.integerValue();
    case PropertyList::Type::Real: return entry.realValue();
    case PropertyList::Type::String: return *entry.string();
    case PropertyList::Type::Data: return *entry.data();
    case PropertyList::Type::Date: return *entry.date();
    case PropertyList::Type::Dictionary: return decodeClassed(*entry.dictionary());
    default: return {};
    }
}

std::optional<std::vector<std::string>> KeyedUnarchiver::classNames(const PropertyList& classRef) {
    auto uid = classRef.uid();
    if (!uid || uid->value == 0 || uid->value >= objects_.size()) {
        fail("bad class reference");
        return std::nullopt;
    }
    const PropertyList& entry = objects_[uid->value];
    const PropertyList* name = entry.find(ka::kClassNameKey);
    if (!name || !name->string()) {
        fail("class entry without a name");
        return std::nullopt;
    }
    std::vector<std::string> names{*name->string()};
    if (const PropertyList* classes = entry.find(ka::kClassesKey); classes && classes->array()) {
        for (const auto& c : *classes->array()) {
            if (c.string() && *c.string() != names.front() && *c.string() != ka::kRootClass) names.push_back(*c.string());
        }
    }
    return names;
}

ArchiveValue KeyedUnarchiver::decodeClassed(const PropertyList::Dictionary& dict) {
    auto classIt = dict.find(ka::kClassKey);
    if (classIt == dict.end()) {
        logLine("Archive: an object without a class reads as nil");
        return {};
    }
    auto names = classNames(classIt->second);
    if (!names) return {};
    bool handled = false;
    ArchiveValue builtin = decodeBuiltin(names->front(), dict, handled);
    if (handled) return builtin;
    return decodeRecord(*names, dict);
}

ArchiveValue::Array KeyedUnarchiver::decodeRefs(const PropertyList* refs) {
    ArchiveValue::Array out;
    if (!refs || !refs->array()) return out;
    out.reserve(refs->array()->size());
    for (const auto& ref : *refs->array()) out.push_back(valueForRef(ref));
    return out;
}

ArchiveValue KeyedUnarchiver::decodeBuiltin(std::string_view name, const PropertyList::Dictionary& d, bool& handled) {
    handled = true;
    auto find = [&](std::string_view key) -> const PropertyList* {
        auto it = d.find(key);
        return it == d.end() ? nullptr : &it->second;
    };
    if (name == ka::kArray || name == ka::kMutableArray) return decodeRefs(find(ka::kObjectsEntry));
    if (name == ka::kDictionary || name == ka::kMutableDictionary) {
        ArchiveValue::Array keys = decodeRefs(find(ka::kKeysEntry));
        ArchiveValue::Array values = decodeRefs(find(ka::kObjectsEntry));
        ArchiveValue::Dictionary out;
        for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            if (const auto* key = keys[i].get<std::string>()) {
                out.insert_or_assign(*key, std::move(values[i]));
            } else {
                logLine("Archive: a dictionary key that is not a string is left out");
            }
        }
        return out;
    }
    if (name == ka::kDate) return Date{realOf(d, ka::kTimeEntry)};
    if (name == ka::kString || name == ka::kMutableString || name == ka::kData || name == ka::kMutableData) {
        const PropertyList* inner = find(name == ka::kString || name == ka::kMutableString ? ka::kStringEntry
                                                                                              : ka::kDataEntry);
        return inner ? valueForRef(*inner) : ArchiveValue();
    }
    if (name == ka::kURL) {
        ArchiveURL url;
        if (const PropertyList* r = find(ka::kRelativeEntry)) {
            ArchiveValue relative = valueForRef(*r);
            if (auto* s = relative.get<std::string>()) url.relative = *s;
        }
        if (const PropertyList* b = find(ka::kBaseEntry)) {
            ArchiveValue base = valueForRef(*b);
            if (auto* s = base.get<std::string>()) url.base = *s;
            if (auto* u = base.get<ArchiveURL>()) url.base = u->relative;
        }
        return url;
    }
    if (name == ka::kColor) {
        return ArchiveColor{realOf(d, ka::kRed), realOf(d, ka::kGreen), realOf(d, ka::kBlue), realOf(d, ka::kAlpha, 1)};
    }
    if (name == ka::kFont) {
        ArchiveFont font;
        if (const PropertyList* n = find(ka::kFontName)) {
            ArchiveValue fontName = valueForRef(*n);
            if (auto* s = fontName.get<std::string>()) font.name = *s;
        }
        font.pointSize = realOf(d, ka::kFontPointSize);
        return font;
    }
    if (name == ka::kImage) {
        ArchivePicture picture;
        if (const PropertyList* p = find(ka::kImageData)) {
            ArchiveValue png = valueForRef(*p);
            if (auto* bytes = png.get<ArchiveBytes>()) picture.png = *bytes;
        }
        picture.scale = realOf(d, ka::kImageScale, 1);
        return picture;
    }
    if (name == ka::kIndexPath) {
        const PropertyList* length = find(ka::kIndexPathLength);
        int64_t n = length ? length->integerValue() : 0;
        ArchiveIndexPath path;
        if (n == 1) {
            const PropertyList* v = find(ka::kIndexPathValue);
            path.indexes.push_back(v ? v->integerValue() : 0);
        } else if (n > 1) {
            const PropertyList* data = find(ka::kIndexPathData);
            auto indexes = data && data->data() && static_cast<uint64_t>(n) <= data->data()->size()
                               ? readLeb128(*data->data(), static_cast<size_t>(n))
                               : std::nullopt;
            if (!indexes) {
                logLine("Archive: an index path with bad data reads as nil");
                return {};
            }
            path.indexes = std::move(*indexes);
        }
        return path;
    }
    if (name == ka::kMediaItem) {
        const PropertyList* id = find(ka::kPersistentID);
        return ArchiveMediaItem{static_cast<uint64_t>(id ? id->integerValue() : 0)};
    }
    handled = false;
    return {};
}

ArchiveValue KeyedUnarchiver::decodeRecord(const std::vector<std::string>& names, const PropertyList::Dictionary& dict) {
    std::shared_ptr<Archivable> record;
    for (const auto& name : names) {
        if ((record = ArchiveClassRegistry::create(name))) break;
    }
    if (!record) {
        logLine("Archive: unknown class \"" + names.front() + "\" reads as nil");
        return {};
    }
    const PropertyList::Dictionary* outer = current_;
    std::string outerClass = std::move(currentClass_);
    current_ = &dict;
    currentClass_ = names.front();
    record->initWithCoder(*this);
    current_ = outer;
    currentClass_ = std::move(outerClass);
    return ArchiveValue::Object(std::move(record));
}

// ---- Keys of the record being decoded.

const PropertyList* KeyedUnarchiver::entry(std::string_view key) const {
    if (!current_ || !error_.empty()) return nullptr;
    auto it = current_->find(ka::escapeKey(key));
    return it == current_->end() ? nullptr : &it->second;
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const { return entry(key) != nullptr; }

std::optional<double> KeyedUnarchiver::number(std::string_view key) const {
    const PropertyList* e = entry(key);
    if (!e) return std::nullopt;
    if (!e->isNumber()) {
        unexpected(key, "a value that is not a number");
        return std::nullopt;
    }
    return e->realValue();
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const {
    const PropertyList* e = entry(key);
    if (e && !e->isNumber()) unexpected(key, "a value that is not a number");
    return e && e->isNumber() && e->boolValue();
}

int64_t KeyedUnarchiver::decodeInt64(std::string_view key) const {
    const PropertyList* e = entry(key);
    if (!e) return 0;
    if (!e->isNumber()) {
        unexpected(key, "a value that is not a number");
        return 0;
    }
    return e->integerValue();
}

int32_t KeyedUnarchiver::decodeInt32(std::string_view key) const {
    int64_t v = decodeInt64(key);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        unexpected(key, "a number too large for 32 bits");
        return 0;
    }
    return static_cast<int32_t>(v);
}

float KeyedUnarchiver::decodeFloat(std::string_view key) const { return static_cast<float>(number(key).value_or(0)); }

double KeyedUnarchiver::decodeDouble(std::string_view key) const { return number(key).value_or(0); }

std::optional<ArchiveBytes> KeyedUnarchiver::decodeBytes(std::string_view key) const {
    const PropertyList* e = entry(key);
    if (!e) return std::nullopt;
    if (!e->data()) {
        unexpected(key, "a value that is not data");
        return std::nullopt;
    }
    return *e->data();
}

ArchiveTime KeyedUnarchiver::decodeTime(std::string_view key) const {
    ArchiveTime t;
    t.value = decodeInt64(ka::subkey(key, ka::kTimeValue));
    t.timescale = decodeInt32(ka::subkey(key, ka::kTimeTimescale));
    t.flags = static_cast<uint32_t>(decodeInt64(ka::subkey(key, ka::kTimeFlags)));
    t.epoch = decodeInt64(ka::subkey(key, ka::kTimeEpoch));
    return t;
}

ArchiveValue KeyedUnarchiver::decodeObject(std::string_view key) {
    const PropertyList* e = entry(key);
    return e ? valueForRef(*e) : ArchiveValue();
}

Rect KeyedUnarchiver::decodeRect(std::string_view key) { return rectFromString(decodeString(key).value_or("")); }
Point KeyedUnarchiver::decodePoint(std::string_view key) { return pointFromString(decodeString(key).value_or("")); }
Size KeyedUnarchiver::decodeSize(std::string_view key) { return sizeFromString(decodeString(key).value_or("")); }
AffineTransform KeyedUnarchiver::decodeTransform(std::string_view key) {
    return affineTransformFromString(decodeString(key).value_or(""));
}

}  // namespace foundation
