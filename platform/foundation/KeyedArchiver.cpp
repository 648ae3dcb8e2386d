/*
 * Writes a tree of ArchiveValue as a keyed archive: a flat list of objects that refer to one
 * another by index, called the UID. archivedData runs a fresh archiver, whose build passes the
 * root to refFor; that recurses through strings, records and built-in classes and returns the UID
 * of each. A record's encodeWithCoder calls back into the encode methods, which add entries to the
 * dictionary now open. Unfinished dictionaries and reference lists share the stacks members_ and
 * items_, so an inner level must close before the outer one continues. The first failure stays in
 * error_ and voids the result.
 */
#include "platform/foundation/KeyedArchiver.h"

#include <algorithm>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/Log.h"

namespace foundation {
namespace ka = keyedarchive;

namespace {

// Merges several lambdas into one visitor for std::visit; overload resolution then picks the
// lambda by the type held.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Writes seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC
// 02. The do loop gives 0 its one byte, and a negative index, read as unsigned, takes ten.
ArchiveBytes leb128(const std::vector<int64_t>& indexes) {
    ArchiveBytes out;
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

// Failures are collected in error_ while the tree is walked and are looked at once, here, so the
// encode methods need no return value.
std::optional<std::string> KeyedArchiver::archivedData(const ArchiveValue& root, std::string* error) {
    KeyedArchiver archiver;
    std::string bytes = archiver.build(root);
    if (!archiver.error_.empty()) {
        logLine("Cannot archive: " + archiver.error_);
        if (error) *error = archiver.error_;
        return std::nullopt;
    }
    return bytes;
}

// Goes through the finished bytes and reads them back, so the tree returned is what a reader of
// the stored archive would get.
std::optional<PropertyList> KeyedArchiver::archivedPropertyList(const ArchiveValue& root, std::string* error) {
    auto bytes = archivedData(root, error);
    if (!bytes) return std::nullopt;
    return PropertyList::fromBinary(*bytes, error);
}

bool KeyedArchiver::archiveRootObject(const ArchiveValue& root, const std::filesystem::path& path,
                                      std::string* error) {
    auto bytes = archivedData(root, error);
    return bytes && writeFileAtomically(path, *bytes, error);
}

std::string KeyedArchiver::build(const ArchiveValue& root) {
    // Must be the first object: UID 0 then means null everywhere, which is why refFor can return 0
    // for an empty value.
    objects_.push_back(plist_.string(ka::kNull));
    uint64_t rootUid = refFor(root);
    // After a failure objects_ may still hold placeholders, so nothing is assembled from it.
    if (!error_.empty()) return {};
    Ref objects = plist_.array(objects_);
    const BinaryPlistBuilder::Member rootMember[] = {{plist_.string(ka::kRootKey), plist_.uid(rootUid)}};
    Ref top = plist_.dictionary(rootMember);
    const BinaryPlistBuilder::Member members[] = {
        {plist_.string(ka::kArchiverKey), plist_.string(ka::kArchiverName)},
        {plist_.string(ka::kObjectsKey), objects},
        {plist_.string(ka::kTopKey), top},
        {plist_.string(ka::kVersionKey), plist_.integer(ka::kVersion)},
    };
    return plist_.finish(plist_.dictionary(members));
}

void KeyedArchiver::fail(std::string why) {
    // Later failures are mostly consequences of the first, so only the first reason is kept.
    if (error_.empty()) error_ = std::move(why);
}

uint64_t KeyedArchiver::append(Ref entry) {
    objects_.push_back(entry);
    return objects_.size() - 1;
}

// ---- Dictionaries being written, innermost last in members_.

size_t KeyedArchiver::openFrame() {
    // The new frame starts at the end of members_, above the unfinished entries of the outer
    // dictionary. The caller keeps the returned start and must hand it to closeFrame, in reverse
    // order of opening.
    size_t outer = frame_;
    frame_ = members_.size();
    return outer;
}

KeyedArchiver::Ref KeyedArchiver::closeFrame(size_t outer) {
    // The dictionary is built before the resize, which drops its members and leaves the outer
    // frame's entries last again.
    Ref dict = plist_.dictionary(std::span(members_).subspan(frame_));
    members_.resize(frame_);
    frame_ = outer;
    return dict;
}

// A key encoded again replaces its value.
void KeyedArchiver::putMember(Ref key, Ref value) {
    // The search begins at frame_, so an equal key in an outer, unfinished dictionary is left
    // alone. Keys are compared by Ref, which relies on plist_.string giving equal text the same
    // Ref.
    for (size_t i = frame_; i < members_.size(); ++i) {
        if (members_[i].first == key) {
            members_[i].second = value;
            return;
        }
    }
    members_.emplace_back(key, value);
}

// A record key "$class" is written as "$$class", so it cannot replace the class entry that
// refForRecord puts in the same dictionary.
KeyedArchiver::Ref KeyedArchiver::keyRef(std::string_view k) {
    if (k.empty() || k.front() != '$') return plist_.string(k);
    scratch_ = ka::escapeKey(k);
    return plist_.string(scratch_);
}

void KeyedArchiver::put(std::string_view k, Ref value) {
    if (!inRecord_) {
        fail("encode called outside encodeWithCoder");
        return;
    }
    putMember(keyRef(k), value);
}

// ---- Objects.

uint64_t KeyedArchiver::refForString(std::string_view s) {
    // Equal strings share one object. stringUids_ is indexed by the string's Ref, with kNone for a
    // string that has no object yet; a string used only as a key never gets one here.
    Ref ref = plist_.string(s);
    if (ref >= stringUids_.size()) stringUids_.resize(std::max<size_t>(ref + 1, stringUids_.size() * 2), kNone);
    if (stringUids_[ref] == kNone) stringUids_[ref] = static_cast<uint32_t>(append(ref));
    return stringUids_[ref];
}

// One class entry is written per name, and later records with that name reuse it, so the hierarchy
// given by the first one stands. A built-in class passes no record: "NSArray" gets the list
// "NSArray", "NSObject".
uint64_t KeyedArchiver::classRef(const std::string& name, const Archivable* record) {
    Ref nameRef = plist_.string(name);
    if (nameRef >= classUids_.size()) classUids_.resize(std::max<size_t>(nameRef + 1, classUids_.size() * 2), kNone);
    if (classUids_[nameRef] != kNone) return classUids_[nameRef];
    std::vector<std::string> hierarchy = record ? record->classHierarchy() : std::vector<std::string>{name};
    std::vector<Ref> classes;
    for (const auto& c : hierarchy) classes.push_back(plist_.string(c));
    if (hierarchy.empty() || hierarchy.back() != ka::kRootClass) classes.push_back(plist_.string(ka::kRootClass));
    const BinaryPlistBuilder::Member members[] = {
        {plist_.string(ka::kClassNameKey), nameRef},
        {plist_.string(ka::kClassesKey), plist_.array(classes)},
    };
    auto uid = static_cast<uint32_t>(append(plist_.dictionary(members)));
    classUids_[nameRef] = uid;
    return uid;
}

uint64_t KeyedArchiver::refFor(const ArchiveValue& value) {
    // Once something has failed the walk only unwinds, and the 0 returned ends up in output that
    // is thrown away.
    if (!error_.empty()) return 0;
    const auto& v = value.storage();
    if (std::holds_alternative<std::monostate>(v)) return 0;
    if (auto* s = std::get_if<std::string>(&v)) return refForString(*s);
    if (auto* b = std::get_if<bool>(&v)) return append(plist_.boolean(*b));
    if (auto* i = std::get_if<int64_t>(&v)) return append(plist_.integer(*i));
    if (auto* d = std::get_if<double>(&v)) return append(plist_.real(*d));
    if (auto* bytes = std::get_if<ArchiveBytes>(&v)) return append(plist_.data(*bytes));
    if (auto* o = std::get_if<ArchiveValue::Object>(&v)) return *o ? refForRecord(*o) : 0;
    if (depth_ >= kMaxDepth) {
        fail("objects nested too deeply");
        return 0;
    }
    ++depth_;
    uint64_t uid = append(0);  // its entry is written after what it holds
    // objectEntry appends the nested objects and may reallocate objects_, so the entry is stored
    // by index afterwards and no reference is held across the call.
    Ref entry = objectEntry(value);
    objects_[uid] = entry;
    --depth_;
    return uid;
}

// The slot of `record`: its own, or the free one it would take.
KeyedArchiver::RecordSlot& KeyedArchiver::recordSlot(const Archivable* record) {
    // Grows before the table is more than half full, so probing always meets a free slot. With 64
    // slots, the 33rd record gives 33 * 2 = 66 and doubles the table to 128; the recursive calls
    // that move the old entries then stay below the limit. Growing invalidates references returned
    // earlier.
    if ((recordCount_ + 1) * 2 > recordSlots_.size()) {
        std::vector<RecordSlot> old(std::max<size_t>(64, recordSlots_.size() * 2));
        old.swap(recordSlots_);
        for (const RecordSlot& s : old)
            if (s.record) recordSlot(s.record) = s;
    }
    // The size starts at 64 and only doubles, so it is a power of two and the mask replaces a
    // modulo.
    const size_t mask = recordSlots_.size() - 1;
    size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(record) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
    while (recordSlots_[i].record && recordSlots_[i].record != record) i = (i + 1) & mask;
    return recordSlots_[i];
}

uint64_t KeyedArchiver::refForRecord(const ArchiveValue::Object& object) {
    const Archivable& record = *object;
    // A record met again is written once and shared by UID. If its entry is still the placeholder
    // 0, its encodeWithCoder is still running further up, as when A holds B and B holds A, and the
    // archive fails.
    if (const RecordSlot& known = recordSlot(&record); known.record) {
        if (objects_[known.uid] != 0) return known.uid;  // written (no record's entry is object 0)
        fail("a " + record.className() + " contains itself");
        return 0;
    }
    if (depth_ >= kMaxDepth) {
        fail("objects nested too deeply");
        return 0;
    }
    std::string name = record.className();
    if (name.empty()) {
        fail("a record has no class name");
        return 0;
    }
    ++depth_;
    uint64_t uid = append(0);
    // Entered before encodeWithCoder runs, so that a cycle back to this record is noticed.
    // recordCount_ rises only afterwards, since recordSlot reckons with one record more than it
    // counts.
    recordSlot(&record) = RecordSlot{&record, uid};
    ++recordCount_;
    // Records are recognized by address. Holding the object keeps a record made during encoding
    // from being freed and its address from passing to another.
    kept_.push_back(object);
    size_t outer = openFrame();
    putMember(plist_.string(ka::kClassKey), plist_.uid(classRef(name, &record)));
    // Encoding may be nested, so the outer state is restored: true inside another record, false at
    // the root.
    bool outerInRecord = inRecord_;
    inRecord_ = true;
    record.encodeWithCoder(*this);
    inRecord_ = outerInRecord;
    objects_[uid] = closeFrame(outer);
    --depth_;
    return uid;
}

// An array of references to the UIDs in items_ from `first` on.
KeyedArchiver::Ref KeyedArchiver::refsEntry(size_t first) {
    // The part of items_ from `first` on belongs to the innermost collection; removing it gives
    // the stack back to the outer one as it was.
    Ref array = plist_.array(std::span(items_).subspan(first));
    items_.resize(first);
    return array;
}

KeyedArchiver::Ref KeyedArchiver::objectEntry(const ArchiveValue& value) {
    size_t outer = openFrame();
    // Bypasses put on purpose: "$class" must go in unescaped, and a built-in object at the root is
    // written while inRecord_ is false.
    auto member = [&](std::string_view key, Ref v) { putMember(plist_.string(key), v); };
    auto setClass = [&](std::string_view name) { member(ka::kClassKey, plist_.uid(classRef(std::string(name), nullptr))); };
    auto uidOf = [&](uint64_t uid) { return plist_.uid(uid); };
    std::visit(Overloaded{
                   [&](const Date& date) {
                       setClass(ka::kDate);
                       member(ka::kTimeEntry, plist_.real(date.timeIntervalSinceReferenceDate));
                   },
                   [&](const ArchiveURL& url) {
                       setClass(ka::kURL);
                       // An empty base is stored as a reference to the null object, not as an
                       // empty string.
                       member(ka::kBaseEntry, uidOf(url.base.empty() ? 0 : refForString(url.base)));
                       member(ka::kRelativeEntry, uidOf(refForString(url.relative)));
                   },
                   [&](const ArchiveValue::Array& array) {
                       setClass(ka::kArray);
                       size_t first = items_.size();
                       for (const auto& item : array) {
                           // refFor runs before the push because a nested array uses items_ too.
                           // For [a, [b, c]], the inner one pushes b and c above a, removes them,
                           // and only then is its own UID pushed next to a.
                           Ref ref = uidOf(refFor(item));
                           items_.push_back(ref);
                       }
                       member(ka::kObjectsEntry, refsEntry(first));
                   },
                   [&](const ArchiveValue::Dictionary& dict) {
                       setClass(ka::kDictionary);
                       size_t first = items_.size();
                       for (const auto& kv : dict) {
                           Ref ref = uidOf(refForString(kv.first));
                           items_.push_back(ref);
                       }
                       // Taking the keys off returns items_ to `first`, so the values can use the
                       // same start. Both loops walk dict in the same order, which pairs key and
                       // value by position.
                       member(ka::kKeysEntry, refsEntry(first));
                       for (const auto& kv : dict) {
                           Ref ref = uidOf(refFor(kv.second));
                           items_.push_back(ref);
                       }
                       member(ka::kObjectsEntry, refsEntry(first));
                   },
                   [&](const ArchiveColor& c) {
                       setClass(ka::kColor);
                       member(ka::kRed, plist_.real(c.red));
                       member(ka::kGreen, plist_.real(c.green));
                       member(ka::kBlue, plist_.real(c.blue));
                       member(ka::kAlpha, plist_.real(c.alpha));
                   },
                   [&](const ArchiveFont& f) {
                       setClass(ka::kFont);
                       member(ka::kFontName, uidOf(refForString(f.name)));
                       member(ka::kFontPointSize, plist_.real(f.pointSize));
                   },
                   [&](const ArchivePicture& p) {
                       setClass(ka::kImage);
                       member(ka::kImageData, plist_.data(p.png));
                       member(ka::kImageScale, plist_.real(p.scale));
                   },
                   [&](const ArchiveIndexPath& p) {
                       setClass(ka::kIndexPath);
                       member(ka::kIndexPathLength, plist_.integer(static_cast<int64_t>(p.indexes.size())));
                       // An empty path has only its length. A path of 1 and 300 has length 2 and
                       // the data 01 AC 02.
                       if (p.indexes.size() == 1) member(ka::kIndexPathValue, plist_.integer(p.indexes.front()));
                       if (p.indexes.size() > 1) member(ka::kIndexPathData, plist_.data(leb128(p.indexes)));
                   },
                   [&](const ArchiveMediaItem& item) {
                       setClass(ka::kMediaItem);
                       member(ka::kPersistentID, plist_.integer(static_cast<int64_t>(item.persistentID)));
                   },
                   [&](const auto&) {},
               },
               value.storage());
    return closeFrame(outer);
}

// ---- Encode calls.

void KeyedArchiver::encodeBool(std::string_view k, bool value) { put(k, plist_.boolean(value)); }
void KeyedArchiver::encodeInt32(std::string_view k, int32_t value) { put(k, plist_.integer(value)); }
void KeyedArchiver::encodeInt64(std::string_view k, int64_t value) { put(k, plist_.integer(value)); }
void KeyedArchiver::encodeFloat(std::string_view k, float value) { put(k, plist_.real(static_cast<double>(value))); }
void KeyedArchiver::encodeDouble(std::string_view k, double value) { put(k, plist_.real(value)); }

void KeyedArchiver::encodeBytes(std::string_view k, std::span<const uint8_t> bytes) { put(k, plist_.data(bytes)); }

void KeyedArchiver::encodeTime(std::string_view k, const ArchiveTime& time) {
    // A time without the valid bit is written as a default ArchiveTime, so its other fields do not
    // reach the archive.
    ArchiveTime t = (time.flags & ka::kTimeValidFlag) ? time : ArchiveTime{};
    auto entry = [&](std::string_view suffix, Ref value) {
        // The suffix is joined first and put escapes the result, so the key "$t" is stored as
        // "$$t.value".
        timeKey_.assign(k).append(suffix);
        put(timeKey_, value);
    };
    entry(ka::kTimeValue, plist_.integer(t.value));
    entry(ka::kTimeTimescale, plist_.integer(t.timescale));
    entry(ka::kTimeFlags, plist_.integer(static_cast<int64_t>(t.flags)));
    entry(ka::kTimeEpoch, plist_.integer(t.epoch));
}

void KeyedArchiver::encodeObject(std::string_view k, const ArchiveValue& value) {
    // Tested before refFor, which would otherwise add objects for a call that is refused anyway.
    if (!inRecord_) {
        fail("encode called outside encodeWithCoder");
        return;
    }
    // The value is written out in full before put, so frames opened for it are closed again and
    // the entry lands in this record's dictionary.
    uint64_t uid = refFor(value);
    put(k, plist_.uid(uid));
}

void KeyedArchiver::encodeText(std::string_view k, std::string_view value) {
    if (!inRecord_) {
        fail("encode called outside encodeWithCoder");
        return;
    }
    uint64_t uid = refForString(value);
    put(k, plist_.uid(uid));
}

void KeyedArchiver::encodeString(std::string_view k, const std::optional<std::string>& value) {
    // An absent string still gets its key, pointing at the null object, and so stays distinct from
    // an empty string.
    value ? encodeText(k, *value) : encodeObject(k, ArchiveValue());
}

void KeyedArchiver::encodeData(std::string_view k, std::span<const uint8_t> bytes) {
    if (!inRecord_) {
        fail("encode called outside encodeWithCoder");
        return;
    }
    // Unlike encodeBytes, which places the data in the record's own dictionary, this makes a
    // separate object and refers to it; equal data is not shared.
    uint64_t uid = append(plist_.data(bytes));
    put(k, plist_.uid(uid));
}

// Geometry is stored as string objects, so equal rectangles within an archive share one, such as
// "{{0, 0}, {100, 50}}".
void KeyedArchiver::encodeRect(std::string_view k, const Rect& r) { encodeText(k, stringFromRect(r)); }
void KeyedArchiver::encodePoint(std::string_view k, const Point& p) { encodeText(k, stringFromPoint(p)); }
void KeyedArchiver::encodeSize(std::string_view k, const Size& s) { encodeText(k, stringFromSize(s)); }
void KeyedArchiver::encodeTransform(std::string_view k, const AffineTransform& t) {
    encodeText(k, stringFromAffineTransform(t));
}

}  // namespace foundation
