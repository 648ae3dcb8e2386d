/*
 * Turns keyed-archive bytes, a file or a property-list tree back into an ArchiveValue, with
 * records rebuilt as shared objects. The three entry points meet in unarchivedValue, which checks
 * the top level and hands the root UID to valueAt. From there decoding recurses: a classed
 * dictionary has its members pushed on the members_ stack and goes to decodeBuiltin or
 * decodeRecord, and a record's initWithCoder calls the decode methods, which lead back through
 * valueForRef. Structural damage sets error_, which stops decoding and drops the whole result,
 * while a wrong scalar type under a record's key is only logged and reads as absent.
 */
#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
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
std::optional<std::vector<int64_t>> readLeb128(std::span<const uint8_t> bytes, size_t expected) {
    // Each byte carries seven bits, lowest group first, and its top bit says that more follow:
    // 0x96 0x01 gives 22 | (1 << 7) = 150.
    std::vector<int64_t> out;
    size_t i = 0;
    while (i < bytes.size()) {
        // Stopping here keeps `out` from growing past `expected`; the check after the loop catches
        // the opposite case, so a returned list has exactly `expected` entries.
        if (out.size() >= expected) return std::nullopt;
        uint64_t v = 0;
        int shift = 0;
        for (;;) {
            // shift runs 0, 7, ... 63, so a tenth byte is the last one taken. Shifting a 64-bit
            // value by more than 63 would be undefined.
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

bool isNumber(const BinaryPlistView::Object& o) {
    using Type = BinaryPlistView::Type;
    return o.type() == Type::Boolean || o.type() == Type::Integer || o.type() == Type::Real;
}

// A number read across kinds, as property-list numbers read.
PropertyList numberOf(const BinaryPlistView::Object& o) {
    switch (o.type()) {
    case BinaryPlistView::Type::Boolean: return o.boolean();
    case BinaryPlistView::Type::Integer: return o.integer();
    case BinaryPlistView::Type::Real: return o.real();
    // Other kinds give an empty value. Callers that need a fallback of their own ask isNumber
    // first.
    default: return {};
    }
}

bool sameText(const BinaryPlistView::Object& o, std::string_view text) {
    // Text held as plain bytes is compared in place; only other text pays for a converted string.
    if (auto bytes = o.byteString()) return *bytes == text;
    return o.string() == text;
}

BinaryPlistLimits archiveLimits() {
    BinaryPlistLimits limits;
    limits.maxDepth = PropertyList::kMaxDepth;
    return limits;
}

}  // namespace

std::optional<ArchiveValue> KeyedUnarchiver::unarchivedValue(std::string_view bytes, std::string* error) {
    // Each refusal of the archive's contents below goes through here, so it is logged, reported to
    // a caller that passed `error`, and returned as nothing.
    auto refuse = [&](const std::string& why) -> std::optional<ArchiveValue> {
        logLine("Cannot read archive: " + why);
        if (error) *error = why;
        return std::nullopt;
    };
    std::string why;
    auto span = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto plist = BinaryPlistView::open(span, archiveLimits(), &why);
    if (!plist) return refuse(why);

    // The top level: {"$archiver", "$objects", "$top": {"root"}}; the last of a repeated key counts.
    auto find = [&](const Object& dict, std::string_view key) -> std::optional<Object> {
        std::optional<Object> found;
        if (dict.type() != BinaryPlistView::Type::Dictionary) return found;
        for (uint64_t i = 0; i < dict.count(); ++i) {
            if (sameText(plist->object(dict.key(i)), key)) found = plist->object(dict.value(i));
        }
        return found;
    };
    // The unarchiver does not exist yet, so the top level is read with the local `find`, which
    // goes to the property list directly and uses neither the key cache nor error_.
    Object top = plist->object(plist->top());
    auto archiver = find(top, ka::kArchiverKey);
    if (!archiver || archiver->type() != BinaryPlistView::Type::String || !sameText(*archiver, ka::kArchiverName)) {
        return refuse("not a keyed archive (no \"NSKeyedArchiver\" archiver)");
    }
    auto objects = find(top, ka::kObjectsKey);
    if (!objects || objects->type() != BinaryPlistView::Type::Array) return refuse("no object table");
    auto topEntry = find(top, ka::kTopKey);
    auto root = topEntry ? find(*topEntry, ka::kRootKey) : std::nullopt;
    // The root has to be a UID. A plain value in its place is refused here, although valueForRef
    // accepts one deeper in the archive.
    if (!root || root->type() != BinaryPlistView::Type::Uid) return refuse("no root object");

    KeyedUnarchiver unarchiver(*plist, *objects);
    // Values that are not records are decoded again at each reference, so a small archive can
    // expand a great deal. The budget for text and data grows with the input: an archive of 1000
    // bytes may expand to kByteAllowance + 4000.
    unarchiver.maxBytes_ = kByteAllowance + 4 * static_cast<uint64_t>(bytes.size());
    ArchiveValue value = unarchiver.valueAt(root->uid());
    // Decoding does not unwind on an error but returns nil values up the stack, so `value` may be
    // half filled and must not be used before this check. A root of UID 0 sets no error and gives
    // a nil value, which is not the same as returning nothing.
    if (!unarchiver.error_.empty()) return refuse(unarchiver.error_);
    return value;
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
    std::string why;
    // The tree is written out as binary first so that it passes through the same checks and limits
    // as bytes from a file.
    auto bytes = archive.toBinary(&why);
    if (!bytes) {
        logLine("Cannot read archive: " + why);
        if (error) *error = why;
        return std::nullopt;
    }
    return unarchivedValue(*bytes, error);
}

// slots_ has one number per entry of $objects, while keySlots_ has one per object of the whole
// property list, because keys are cached by their plist object and not by UID. Zero means "not
// seen yet" in both.
KeyedUnarchiver::KeyedUnarchiver(const BinaryPlistView& plist, const Object& objects)
    : plist_(plist),
      objects_(objects),
      slots_(static_cast<size_t>(objects.count()), 0),
      keySlots_(static_cast<size_t>(plist.objectCount()), 0) {}

// Keeps the first reason only. Later failures tend to follow from the first and would hide it.
void KeyedUnarchiver::fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

// Called for each reference that valueForRef follows, so shared arrays that refer to further
// shared arrays count once per visit, not once per stored object.
bool KeyedUnarchiver::countValue() {
    if (++values_ <= kMaxValues) return true;
    fail("expands to too many values (more than " + std::to_string(kMaxValues) + ")");
    return false;
}

// Callers charge the size before they copy, so an oversized string or data block is never built.
bool KeyedUnarchiver::countBytes(uint64_t bytes) {
    bytes_ += bytes;
    if (bytes_ <= maxBytes_) return true;
    fail("expands to too many bytes of text and data (more than " + std::to_string(maxBytes_) + ")");
    return false;
}

// Unlike fail, this leaves error_ alone: the record goes on decoding with a default for this one
// key.
void KeyedUnarchiver::unexpected(std::string_view key, std::string_view what) const {
    logLine("Archive: " + currentClass_ + " has " + std::string(what) + " for \"" + std::string(key) +
            "\"; reading it as absent");
}

KeyedUnarchiver::Object KeyedUnarchiver::objectAt(Ref ref) {
    Object o = plist_.object(ref);
    // The bad object is still returned. Its type matches none that callers look for, so they fall
    // into their ordinary wrong-type path while error_ is already set.
    if (o.type() == BinaryPlistView::Type::Bad) fail(o.problem());
    return o;
}

// The text of a dictionary key, looked at once per key object (keys are
// shared by every dictionary that uses them) and numbered by its text, so
// that keys stored twice compare equal by number. Keys stored as UTF-16 are
// converted once.
std::optional<KeyedUnarchiver::Key> KeyedUnarchiver::keyText(Ref key) {
    // Key numbers start at 1 so that 0 can mark an unread slot; number n has its text at keys_[n -
    // 1].
    if (key < keySlots_.size() && keySlots_[key] != 0) return Key{keys_[keySlots_[key] - 1], keySlots_[key]};
    Object o = objectAt(key);
    if (o.type() != BinaryPlistView::Type::String) {
        fail("dictionary key is not a string");
        return std::nullopt;
    }
    auto bytes = o.byteString();
    // keys_ and keyNumbers_ hold on to this view after the call, so converted text has to be
    // stored in convertedKeys_ first. A view of a temporary string would dangle.
    std::string_view text = bytes ? *bytes : std::string_view(convertedKeys_.emplace_back(o.string()));
    // A second key object with the same text gets the number already given, which is what lets
    // pushMembers spot repeats by number alone.
    auto [it, inserted] = keyNumbers_.try_emplace(text, static_cast<uint32_t>(keys_.size() + 1));
    if (inserted) keys_.push_back(text);
    if (key < keySlots_.size()) keySlots_[key] = it->second;
    return Key{text, it->second};
}

// The value of `key` in a dictionary entry; the last of a repeated key counts.
KeyedUnarchiver::Ref KeyedUnarchiver::member(const Object& dict, std::string_view key) {
    Ref found = kNoRef;
    if (dict.type() != BinaryPlistView::Type::Dictionary) return found;
    for (uint64_t i = 0; i < dict.count(); ++i) {
        auto text = keyText(dict.key(i));
        // A key that is not a string has already set error_, so a match found earlier in the loop
        // is dropped too.
        if (!text) return kNoRef;
        if (text->text == key) found = dict.value(i);
    }
    return found;
}

// ---- The object table.

ArchiveValue KeyedUnarchiver::valueAt(uint64_t uid) {
    // UID 0 is the "$null" entry, so nil is answered without touching the table.
    if (!error_.empty() || uid == 0) return {};
    if (uid >= objects_.count()) {
        fail("reference to missing object " + std::to_string(uid));
        return {};
    }
    // A slot holds 0 when the entry is to be decoded, 1 while it is being decoded, and 2 or more
    // when it is a finished record at records_[slot - 2].
    uint32_t slot = slots_[uid];
    if (slot >= 2) return records_[slot - 2];
    // Reaching an entry that is still in progress means a cycle, which would otherwise recurse
    // until the depth limit.
    if (slot == 1) {
        fail("object " + std::to_string(uid) + " contains itself");
        return {};
    }
    if (depth_ >= kMaxDepth) {
        fail("objects nested too deeply");
        return {};
    }
    slots_[uid] = 1;
    ++depth_;
    Object entry = objectAt(objects_.item(uid));
    ArchiveValue value = decodeEntry(entry);
    --depth_;
    // madeRecord_ describes the decodeEntry call just finished, so it must be read before anything
    // else is decoded.
    if (madeRecord_) {
        // Storing the record keeps its identity: later references get this same value and not a
        // second object. The first record makes the size 1 and the slot 2, which maps back to
        // index 0.
        records_.push_back(value);
        slots_[uid] = static_cast<uint32_t>(records_.size() + 1);
    } else {
        slots_[uid] = 0;  // decoded afresh wherever it is referenced
    }
    return value;
}

// A stored reference, or a plain value stored in place of one.
ArchiveValue KeyedUnarchiver::valueForRef(Ref ref) {
    if (!error_.empty() || !countValue()) return {};
    Object o = objectAt(ref);
    if (o.type() == BinaryPlistView::Type::Uid) return valueAt(o.uid());
    // A collection stored directly in place of a reference has no class entry to say what it is,
    // so it reads as nil.
    if (o.type() == BinaryPlistView::Type::Array || o.type() == BinaryPlistView::Type::Dictionary) return {};
    return decodeEntry(o);
}

ArchiveValue KeyedUnarchiver::decodeEntry(const Object& entry) {
    // Cleared first for the plain kinds; decodeClassed sets it again as its last step.
    madeRecord_ = false;
    switch (entry.type()) {
    case BinaryPlistView::Type::Boolean: return entry.boolean();
    case BinaryPlistView::Type::Integer: return entry.integer();
    case BinaryPlistView::Type::Real: return entry.real();
    // The length is charged before entry.string() builds the copy. Over budget, the value is nil
    // and error_ is set.
    case BinaryPlistView::Type::String: return countBytes(entry.count()) ? ArchiveValue(entry.string()) : ArchiveValue();
    case BinaryPlistView::Type::Data:
        if (!countBytes(entry.data().size())) return {};
        return ArchiveBytes(entry.data().begin(), entry.data().end());
    case BinaryPlistView::Type::Date: return Date{entry.real()};
    case BinaryPlistView::Type::Dictionary: return decodeClassed(entry);
    default: return {};
    }
}

const KeyedUnarchiver::ClassInfo* KeyedUnarchiver::classInfo(Ref classRef) {
    Object ref = objectAt(classRef);
    // Anything but a UID becomes 0, so one test covers a wrong type, a reference to "$null" and a
    // number past the end of the table.
    uint64_t uid = ref.type() == BinaryPlistView::Type::Uid ? ref.uid() : 0;
    if (uid == 0 || uid >= objects_.count()) {
        fail("bad class reference");
        return nullptr;
    }
    // Class entries are shared by their instances, so names and factories are worked out once per
    // class UID.
    if (auto it = classes_.find(uid); it != classes_.end()) return &it->second;
    Object entry = objectAt(objects_.item(uid));
    Ref nameRef = member(entry, ka::kClassNameKey);
    Object name = nameRef == kNoRef ? Object() : objectAt(nameRef);
    if (name.type() != BinaryPlistView::Type::String) {
        fail("class entry without a name");
        return nullptr;
    }
    ClassInfo info;
    info.names.push_back(name.string());
    if (Ref classesRef = member(entry, ka::kClassesKey); classesRef != kNoRef) {
        Object classes = objectAt(classesRef);
        for (uint64_t i = 0; classes.type() == BinaryPlistView::Type::Array && i < classes.count(); ++i) {
            Object c = objectAt(classes.item(i));
            if (c.type() != BinaryPlistView::Type::String) continue;
            std::string text = c.string();
            // The entry's own name is already at the front and the root class says nothing useful,
            // so neither is added here. The others keep their stored order, which becomes the
            // order in which factories are tried.
            if (text != info.names.front() && text != ka::kRootClass) info.names.push_back(std::move(text));
        }
    }
    // Only the entry's own name can select a builtin; the names from its class list serve just to
    // find record factories.
    const std::string& n = info.names.front();
    if (n == ka::kArray || n == ka::kMutableArray) info.builtin = Builtin::Array;
    else if (n == ka::kDictionary || n == ka::kMutableDictionary) info.builtin = Builtin::Dictionary;
    else if (n == ka::kDate) info.builtin = Builtin::Date;
    else if (n == ka::kString || n == ka::kMutableString) info.builtin = Builtin::String;
    else if (n == ka::kData || n == ka::kMutableData) info.builtin = Builtin::Data;
    else if (n == ka::kURL) info.builtin = Builtin::URL;
    else if (n == ka::kColor) info.builtin = Builtin::Color;
    else if (n == ka::kFont) info.builtin = Builtin::Font;
    else if (n == ka::kImage) info.builtin = Builtin::Image;
    else if (n == ka::kIndexPath) info.builtin = Builtin::IndexPath;
    else if (n == ka::kMediaItem) info.builtin = Builtin::MediaItem;
    if (info.builtin == Builtin::None) {
        // Names without a registered factory are skipped, so a class that is not registered can
        // still be read as the next listed class that is.
        for (const auto& name : info.names)
            if (auto factory = ArchiveClassRegistry::factory(name)) info.factories.push_back(std::move(factory));
    }
    // Checked before caching, so an entry that was only partly read never gets into classes_.
    if (!error_.empty()) return nullptr;
    return &classes_.emplace(uid, std::move(info)).first->second;
}

// Members of a dictionary entry go to members_ from `frame` on; a key
// stored twice keeps its last value.
void KeyedUnarchiver::pushMembers(const Object& dict) {
    size_t frame = members_.size();
    // Each dictionary gets a fresh pass number. keyPass_ remembers the pass in which a key was
    // last met, so it needs no clearing between dictionaries.
    const uint64_t pass = ++memberPasses_;
    for (uint64_t i = 0; i < dict.count() && error_.empty(); ++i) {
        auto key = keyText(dict.key(i));
        if (!key) return;
        Ref value = dict.value(i);
        // Only a key already met in this dictionary is looked for.
        if (key->number >= keyPass_.size()) keyPass_.resize(std::max<size_t>(key->number + 1, 2 * keyPass_.size()), 0);
        if (keyPass_[key->number] == pass) {
            // The search starts at `frame` because outer dictionaries that are still being decoded
            // have members lower in the stack, possibly with the same key.
            auto same = std::find_if(members_.begin() + static_cast<ptrdiff_t>(frame), members_.end(),
                                     [&](const Member& m) { return m.number == key->number; });
            // The repeat overwrites the value in place, so the key stays at its first position and
            // occurs once in the frame.
            same->value = value;
        } else {
            keyPass_[key->number] = pass;
            members_.push_back(Member{key->text, key->number, value});
        }
    }
}

// The value of `key` among the members from `frame` on. The search starts
// at `cursor`, just past the last one found: keys are mostly asked for in
// the order they were written.
KeyedUnarchiver::Ref KeyedUnarchiver::find(size_t frame, size_t& cursor, std::string_view key) const {
    // Takes everything from `frame` to the end of members_, so the frame must be the topmost one.
    // Nested decoding cuts its own members off before it returns, which keeps this true.
    size_t n = members_.size() - frame;
    for (size_t k = 0; k < n; ++k) {
        // Wraps around once. With 5 members and the cursor at 3 the order is 3, 4, 0, 1, 2, so a
        // key asked for out of order is still found and costs only extra steps.
        size_t i = cursor + k < n ? cursor + k : cursor + k - n;
        const Member& m = members_[frame + i];
        if (m.key == key) {
            cursor = i + 1;
            return m.value;
        }
    }
    return kNoRef;
}

ArchiveValue KeyedUnarchiver::decodeClassed(const Object& dict) {
    size_t frame = members_.size();
    pushMembers(dict);
    ArchiveValue value;
    bool record = false;
    if (error_.empty()) {
        size_t cursor = 0;
        Ref classRef = find(frame, cursor, ka::kClassKey);
        const ClassInfo* info = nullptr;
        if (classRef == kNoRef) {
            logLine("Archive: an object without a class reads as nil");
        } else {
            info = classInfo(classRef);
        }
        if (info && info->builtin != Builtin::None) {
            value = decodeBuiltin(info->builtin, frame);
        } else if (info) {
            value = decodeRecord(*info, frame);
            record = true;
        }
    }
    // Drops this dictionary's members on success and failure alike, so the enclosing frame is on
    // top again for its next lookup.
    members_.resize(frame);
    // Must come after the decoding above, since nested entries overwrite madeRecord_. It is also
    // true for a record of unknown class, so its nil is remembered and the class is not logged
    // again for that UID.
    madeRecord_ = record;
    return value;
}

ArchiveValue::Array KeyedUnarchiver::decodeRefs(Ref refs) {
    ArchiveValue::Array out;
    // A missing list, or one that is not an array, reads as empty and sets no error of its own.
    if (refs == kNoRef) return out;
    Object array = objectAt(refs);
    if (array.type() != BinaryPlistView::Type::Array) return out;
    out.reserve(static_cast<size_t>(array.count()));
    // Nil elements are kept, so positions still match between a dictionary's keys and its values.
    // The loop ends early only on an error, when the result is dropped anyway.
    for (uint64_t i = 0; i < array.count() && error_.empty(); ++i) out.push_back(valueForRef(array.item(i)));
    return out;
}

ArchiveValue KeyedUnarchiver::decodeBuiltin(Builtin kind, size_t frame) {
    size_t cursor = 0;
    // `cursor` is shared by the helpers below, so asking for entries in their written order
    // usually hits at the first comparison.
    auto member = [&](std::string_view key) { return find(frame, cursor, key); };
    auto realOf = [&](std::string_view key, double fallback = 0) {
        Ref ref = member(key);
        if (ref == kNoRef) return fallback;
        Object o = objectAt(ref);
        return isNumber(o) ? numberOf(o).realValue() : fallback;
    };
    auto integerOf = [&](std::string_view key) -> int64_t {
        Ref ref = member(key);
        return ref == kNoRef ? 0 : numberOf(objectAt(ref)).integerValue();
    };
    auto valueOf = [&](std::string_view key) {
        Ref ref = member(key);
        return ref == kNoRef ? ArchiveValue() : valueForRef(ref);
    };
    switch (kind) {
    case Builtin::None: return {};
    case Builtin::Array: return decodeRefs(member(ka::kObjectsEntry));
    case Builtin::Dictionary: {
        ArchiveValue::Array keys = decodeRefs(member(ka::kKeysEntry));
        ArchiveValue::Array values = decodeRefs(member(ka::kObjectsEntry));
        ArchiveValue::Dictionary out;
        // Keys and values pair up by position, and surplus entries of the longer list are ignored.
        // For equal keys the later pair wins.
        for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            if (const auto* key = keys[i].get<std::string>()) {
                out.insert_or_assign(*key, std::move(values[i]));
            } else {
                logLine("Archive: a dictionary key that is not a string is left out");
            }
        }
        return out;
    }
    case Builtin::Date: return Date{realOf(ka::kTimeEntry)};
    case Builtin::String: return valueOf(ka::kStringEntry);
    case Builtin::Data: return valueOf(ka::kDataEntry);
    case Builtin::URL: {
        ArchiveURL url;
        ArchiveValue relative = valueOf(ka::kRelativeEntry);
        if (auto* s = relative.get<std::string>()) url.relative = std::move(*s);
        ArchiveValue base = valueOf(ka::kBaseEntry);
        if (auto* s = base.get<std::string>()) url.base = std::move(*s);
        // A base may be plain text or a URL object of its own. From a URL object only the relative
        // part is taken, so a longer chain of bases is cut to one level.
        if (auto* u = base.get<ArchiveURL>()) url.base = u->relative;
        return url;
    }
    case Builtin::Color:
        // Missing or non-numeric components read as 0, except alpha, which falls back to 1 so that
        // the colour is opaque and not invisible.
        return ArchiveColor{realOf(ka::kRed), realOf(ka::kGreen), realOf(ka::kBlue), realOf(ka::kAlpha, 1)};
    case Builtin::Font: {
        ArchiveFont font;
        ArchiveValue name = valueOf(ka::kFontName);
        if (auto* s = name.get<std::string>()) font.name = std::move(*s);
        font.pointSize = realOf(ka::kFontPointSize);
        return font;
    }
    case Builtin::Image: {
        ArchivePicture picture;
        ArchiveValue png = valueOf(ka::kImageData);
        if (auto* bytes = png.get<ArchiveBytes>()) picture.png = std::move(*bytes);
        picture.scale = realOf(ka::kImageScale, 1);
        return picture;
    }
    case Builtin::IndexPath: {
        // One index is stored as a number in the entry itself and several as packed data; a length
        // of zero or less gives an empty path.
        int64_t n = integerOf(ka::kIndexPathLength);
        ArchiveIndexPath path;
        if (n == 1) {
            path.indexes.push_back(integerOf(ka::kIndexPathValue));
        } else if (n > 1) {
            Ref dataRef = member(ka::kIndexPathData);
            Object data = dataRef == kNoRef ? Object() : objectAt(dataRef);
            // A packed number takes at least one byte, so a length above the byte count cannot be
            // right and is refused before parsing. Testing the type first keeps data() to objects
            // that hold data.
            auto indexes = data.type() == BinaryPlistView::Type::Data && static_cast<uint64_t>(n) <= data.count()
                               ? readLeb128(data.data(), static_cast<size_t>(n))
                               : std::nullopt;
            if (!indexes) {
                logLine("Archive: an index path with bad data reads as nil");
                return {};
            }
            path.indexes = std::move(*indexes);
        }
        return path;
    }
    case Builtin::MediaItem: return ArchiveMediaItem{static_cast<uint64_t>(integerOf(ka::kPersistentID))};
    }
    return {};
}

ArchiveValue KeyedUnarchiver::decodeRecord(const ClassInfo& info, size_t frame) {
    std::shared_ptr<Archivable> record;
    for (const auto& factory : info.factories) {
        // A factory may return null, in which case the next one is tried.
        if ((record = factory())) break;
    }
    if (!record) {
        logLine("Archive: unknown class \"" + info.names.front() + "\" reads as nil");
        return {};
    }
    // initWithCoder can decode further records through this same object, so the outer record's
    // frame, cursor and class name are set aside and put back. Without that, the outer record's
    // next key would be looked up in the wrong members.
    size_t outerFrame = frame_, outerCursor = cursor_;
    bool outerInRecord = inRecord_;
    std::string outerClass = std::move(currentClass_);
    frame_ = frame;
    cursor_ = 0;
    inRecord_ = true;
    currentClass_ = info.names.front();
    record->initWithCoder(*this);
    frame_ = outerFrame;
    cursor_ = outerCursor;
    inRecord_ = outerInRecord;
    currentClass_ = std::move(outerClass);
    return ArchiveValue::Object(std::move(record));
}

// ---- Keys of the record being decoded.

KeyedUnarchiver::Ref KeyedUnarchiver::entry(std::string_view key) const {
    // Outside a record there is no frame to search, and after an error each key reads as absent,
    // so an initWithCoder under way runs to its end on defaults.
    if (!inRecord_ || !error_.empty()) return kNoRef;
    std::string escaped;
    // Keys starting with '$' are looked up in escaped form, which keeps them apart from the
    // archive's own entries such as the class reference. `escaped` lives at function level because
    // `key` views it during the search.
    if (!key.empty() && key.front() == '$') key = escaped = ka::escapeKey(key);
    return find(frame_, cursor_, key);
}

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const { return entry(key) != kNoRef; }

std::optional<std::string_view> KeyedUnarchiver::textAt(std::string_view key) const {
    Ref ref = entry(key);
    if (ref == kNoRef) return std::nullopt;
    // Read through plist_.object and not objectAt, so a bad object here gives nothing and does not
    // fail the archive. The scalar readers below do the same.
    Object o = plist_.object(ref);
    if (o.type() != BinaryPlistView::Type::Uid || o.uid() == 0 || o.uid() >= objects_.count()) return std::nullopt;
    // Gives a view without building a string. Text not held as plain bytes gives nothing, and
    // callers then take the full decoding path.
    return plist_.object(objects_.item(o.uid())).byteString();
}

std::optional<double> KeyedUnarchiver::number(std::string_view key) const {
    Ref ref = entry(key);
    if (ref == kNoRef) return std::nullopt;
    Object o = plist_.object(ref);
    if (!isNumber(o)) {
        unexpected(key, "a value that is not a number");
        return std::nullopt;
    }
    return numberOf(o).realValue();
}

bool KeyedUnarchiver::decodeBool(std::string_view key) const {
    Ref ref = entry(key);
    if (ref == kNoRef) return false;
    Object o = plist_.object(ref);
    if (!isNumber(o)) unexpected(key, "a value that is not a number");
    return isNumber(o) && numberOf(o).boolValue();
}

int64_t KeyedUnarchiver::decodeInt64(std::string_view key) const {
    Ref ref = entry(key);
    if (ref == kNoRef) return 0;
    Object o = plist_.object(ref);
    if (!isNumber(o)) {
        unexpected(key, "a value that is not a number");
        return 0;
    }
    return numberOf(o).integerValue();
}
int32_t KeyedUnarchiver::decodeInt32(std::string_view key) const {
    int64_t v = decodeInt64(key);
    // A value out of range becomes 0 and is not cut to its low 32 bits: 3000000000 is above
    // 2147483647, so it is logged and reads as 0.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        unexpected(key, "a number too large for 32 bits");
        return 0;
    }
    return static_cast<int32_t>(v);
}

float KeyedUnarchiver::decodeFloat(std::string_view key) const { return static_cast<float>(number(key).value_or(0)); }

double KeyedUnarchiver::decodeDouble(std::string_view key) const { return number(key).value_or(0); }

std::optional<ArchiveBytes> KeyedUnarchiver::decodeBytes(std::string_view key) const {
    Ref ref = entry(key);
    if (ref == kNoRef) return std::nullopt;
    Object o = plist_.object(ref);
    if (o.type() != BinaryPlistView::Type::Data) {
        unexpected(key, "a value that is not data");
        return std::nullopt;
    }
    return ArchiveBytes(o.data().begin(), o.data().end());
}

ArchiveTime KeyedUnarchiver::decodeTime(std::string_view key) const {
    std::string sub(key);
    // Reuses one buffer for the four keys, so each returned view holds only until the next call.
    // Each is used up at once below.
    auto with = [&](std::string_view suffix) -> std::string_view {
        sub.resize(key.size());
        sub.append(suffix);
        return sub;
    };
    ArchiveTime t;
    t.value = decodeInt64(with(ka::kTimeValue));
    t.timescale = decodeInt32(with(ka::kTimeTimescale));
    // Read as 64 bits because unsigned flags can exceed the signed 32-bit range: 0x80000000 is
    // 2147483648, which decodeInt32 would turn into 0.
    t.flags = static_cast<uint32_t>(decodeInt64(with(ka::kTimeFlags)));
    t.epoch = decodeInt64(with(ka::kTimeEpoch));
    return t;
}

ArchiveValue KeyedUnarchiver::decodeObject(std::string_view key) {
    Ref ref = entry(key);
    return ref == kNoRef ? ArchiveValue() : valueForRef(ref);
}

std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key) {
    // The quick path covers a direct reference to plain text. Other forms, such as an entry with a
    // string class, go through decodeAs. The failed attempt may move the cursor, but find wraps
    // around, so the second lookup still reaches the key.
    if (auto text = textAt(key)) return std::string(*text);
    return decodeAs<std::string>(key);
}

// Geometry text stored as plain bytes is read in place.
Rect KeyedUnarchiver::decodeRect(std::string_view key) {
    // Parsing from the view avoids a string copy per value; the decodeString line handles text
    // that has to be converted first. The other geometry readers follow the same two steps.
    if (auto text = textAt(key)) return rectFromString(*text);
    return rectFromString(decodeString(key).value_or(""));
}
Point KeyedUnarchiver::decodePoint(std::string_view key) {
    if (auto text = textAt(key)) return pointFromString(*text);
    return pointFromString(decodeString(key).value_or(""));
}
Size KeyedUnarchiver::decodeSize(std::string_view key) {
    if (auto text = textAt(key)) return sizeFromString(*text);
    return sizeFromString(decodeString(key).value_or(""));
}
AffineTransform KeyedUnarchiver::decodeTransform(std::string_view key) {
    if (auto text = textAt(key)) return affineTransformFromString(*text);
    return affineTransformFromString(decodeString(key).value_or(""));
}

}  // namespace foundation
