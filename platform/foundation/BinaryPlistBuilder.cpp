/*
 * Collects property-list objects in an append-only body and lays them out as a finished file at
 * the end. Each add method calls begin() to note where the object starts, then appends its marker
 * and contents; references of containers go to a separate list, because their width depends on the
 * final object count. Strings, booleans and smaller UIDs are looked up first and reuse an earlier
 * object. finish() weaves the references back in behind their containers and adds the offset table
 * and trailer. The buffers pass from one builder to the next on the same thread.
 */
#include "platform/foundation/BinaryPlistBuilder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/foundation/BigEndian.h"
#include "platform/foundation/Utf8.h"

namespace foundation {
namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;
constexpr uint64_t kCachedUids = 1 << 20;

// A quick hash for finding texts already written (keys, class names,
// geometry and captions: mostly short), eight bytes at a step; the last
// bytes are read as overlapping words.
size_t textHash(std::string_view s) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    auto load8 = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    auto load4 = [](const char* p) {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return uint64_t{w};
    };
    auto mix = [](uint64_t h, uint64_t word) {
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 32);
    };
    const char* p = s.data();
    const size_t n = s.size();
    uint64_t h = kMul ^ n;
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) h = mix(h, load8(p + i));
        // Rereads some bytes to fill a whole word: for 11 bytes the loop takes 0 to 7 and this
        // takes 3 to 10.
        if (i < n) h = mix(h, load8(p + n - 8));
    } else if (n >= 4) {
        // Two halves that may overlap: for 5 bytes, 0 to 3 and 1 to 4.
        h = mix(h, load4(p) << 32 | load4(p + n - 4));
    } else if (n > 0) {
        const auto byte = [&](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])}; };
        // For one byte all three reads hit the same one; "a" and "aaa" still start from different
        // values because the length is part of the seed.
        h = mix(h, byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1));
    }
    h *= kMul;
    return static_cast<size_t>(h ^ (h >> 32));
}

// Gives only powers of two, as the markers store the exponent of the size: 255 takes 1 byte, 256
// takes 2, 65536 takes 4.
size_t bytesFor(uint64_t v) {
    if (v <= 0xFF) return 1;
    if (v <= 0xFFFF) return 2;
    if (v <= 0xFFFFFFFF) return 4;
    return 8;
}


}  // namespace

// Holds the same containers as the builder. One added to the builder for reuse must also be added
// here, to swapBuffers() and to the size sum and clearing in the destructor.
struct BinaryPlistBuilder::Buffers {
    std::string body, texts;
    std::vector<Object> objects;
    std::vector<Ref> refs, uids;
    std::vector<StringEntry> strings;
    std::vector<uint32_t> stringSlots;
};

namespace {
constexpr size_t kKeptBytes = 16 << 20;
}  // namespace

// Buffers kept for the next builder on this thread.
BinaryPlistBuilder::Buffers& BinaryPlistBuilder::spare() {
    thread_local Buffers buffers;
    return buffers;
}

// The spare set is left with this builder's empty containers, so a second builder alive on the
// same thread starts with empty ones instead of sharing.
BinaryPlistBuilder::BinaryPlistBuilder() { swapBuffers(spare()); }

BinaryPlistBuilder::~BinaryPlistBuilder() {
    size_t bytes = body_.capacity() + texts_.capacity() + objects_.capacity() * sizeof(Object) +
                   (refs_.capacity() + uids_.capacity()) * sizeof(Ref) + strings_.capacity() * sizeof(StringEntry) +
                   stringSlots_.capacity() * sizeof(uint32_t);
    // Larger buffers are freed with the builder, so one huge archive does not hold its memory for
    // the life of the thread.
    if (bytes > kKeptBytes) return;
    // clear() keeps the capacity. The contents must go, since the constructor does not clear and
    // old UID or string slots would refer to objects of the previous list.
    body_.clear();
    texts_.clear();
    objects_.clear();
    refs_.clear();
    uids_.clear();
    strings_.clear();
    stringSlots_.clear();
    swapBuffers(spare());
}

void BinaryPlistBuilder::swapBuffers(Buffers& other) {
    body_.swap(other.body);
    texts_.swap(other.texts);
    objects_.swap(other.objects);
    refs_.swap(other.refs);
    uids_.swap(other.uids);
    strings_.swap(other.strings);
    stringSlots_.swap(other.stringSlots);
}

// Call this before appending anything for the object: it records the current ends of body_ and
// refs_. An object ends where the next one begins, so two objects can never be written
// interleaved.
BinaryPlistBuilder::Ref BinaryPlistBuilder::begin() {
    auto ref = static_cast<Ref>(objects_.size());
    objects_.push_back(Object{body_.size(), refs_.size()});
    return ref;
}

void BinaryPlistBuilder::bigEndian(uint64_t value, size_t size) {
    char buf[8];
    writeBigEndian(buf, value, size);
    body_.append(buf, size);
}

// The low half of the marker holds counts up to 14; 15 means an integer follows with the count. An
// array of 3 starts with A3, an array of 300 with AF 11 01 2C.
void BinaryPlistBuilder::marker(uint8_t kind, uint64_t count) {
    if (count < 15) {
        body_.push_back(static_cast<char>((kind << 4) | count));
        return;
    }
    body_.push_back(static_cast<char>((kind << 4) | 0x0F));
    size_t size = bytesFor(count);
    body_.push_back(static_cast<char>(0x10 | std::countr_zero(size)));
    bigEndian(count, size);
}

void BinaryPlistBuilder::text(std::string_view utf8) {
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    if (ascii) {
        marker(0x5, utf8.size());
        body_.append(utf8);
        return;
    }
    // Bytes that are not UTF-8 become U+FFFD each; the valid text around them is kept.
    std::u32string points = utf8ToCodePointsReplacingInvalid(utf8);
    // The count is in UTF-16 units, not characters, so a code point above U+FFFF counts twice.
    uint64_t units = 0;
    for (char32_t c : points) units += c >= 0x10000 ? 2 : 1;
    marker(0x6, units);
    for (char32_t c : points) {
        if (c >= 0x10000) {
            // A surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
            bigEndian(0xD800 + ((c - 0x10000) >> 10), 2);
            bigEndian(0xDC00 + ((c - 0x10000) & 0x3FF), 2);
        } else {
            bigEndian(c, 2);
        }
    }
}

// Linear probing. The table size is a power of two, so the mask replaces a modulo, and at most
// half the slots are used, so the loop always meets an empty one. The pointer is good only until
// the next rememberString(), which may move strings_.
const BinaryPlistBuilder::StringEntry* BinaryPlistBuilder::findString(std::string_view s, size_t hash) const {
    if (stringSlots_.empty()) return nullptr;
    size_t mask = stringSlots_.size() - 1;
    for (size_t i = hash & mask; stringSlots_[i] != 0; i = (i + 1) & mask) {
        const StringEntry& e = strings_[stringSlots_[i] - 1];
        if (e.hash == hash && e.length == s.size() && std::memcmp(texts_.data() + e.offset, s.data(), s.size()) == 0) {
            return &e;
        }
    }
    return nullptr;
}

void BinaryPlistBuilder::rememberString(std::string_view s, size_t hash, Ref ref) {
    // The offset is the length of texts_ before the append, so this line must come first.
    strings_.push_back(StringEntry{hash, texts_.size(), s.size(), ref});
    texts_.append(s);
    if (strings_.size() * 2 > stringSlots_.size()) {
        // Starts at 64 slots and doubles: the 33rd string brings 128. The old slots are wiped
        // because a new mask changes where entries belong.
        stringSlots_.assign(std::max<size_t>(64, stringSlots_.size() * 2), 0);
    } else {
        size_t mask = stringSlots_.size() - 1;
        size_t i = hash & mask;
        while (stringSlots_[i] != 0) i = (i + 1) & mask;
        stringSlots_[i] = static_cast<uint32_t>(strings_.size());
        return;
    }
    // Grown: every entry goes back in.
    size_t mask = stringSlots_.size() - 1;
    for (size_t n = 0; n < strings_.size(); ++n) {
        size_t i = strings_[n].hash & mask;
        while (stringSlots_[i] != 0) i = (i + 1) & mask;
        stringSlots_[i] = static_cast<uint32_t>(n + 1);
    }
}

// Compares the original bytes, before any replacement of malformed UTF-8. The object is written
// and remembered only when the text is new.
BinaryPlistBuilder::Ref BinaryPlistBuilder::string(std::string_view s) {
    size_t hash = textHash(s);
    if (const StringEntry* e = findString(s, hash)) return e->ref;
    Ref ref = begin();
    text(s);
    rememberString(s, hash, ref);
    return ref;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::boolean(bool value) {
    // Holds the reference plus one, since 0 is a valid reference and here means not written yet.
    Ref& cached = booleans_[value ? 1 : 0];
    if (cached == 0) {
        cached = begin() + 1;
        body_.push_back(value ? '\x09' : '\x08');
    }
    return cached - 1;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::integer(int64_t value) {
    Ref ref = begin();
    // Negative numbers take all 8 bytes, because shorter integers in this format are unsigned: 200
    // becomes 10 C8, while -1 becomes 13 and eight FF bytes.
    size_t size = value < 0 ? 8 : bytesFor(static_cast<uint64_t>(value));
    body_.push_back(static_cast<char>(0x10 | std::countr_zero(size)));
    bigEndian(static_cast<uint64_t>(value), size);
    return ref;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::real(double value) {
    Ref ref = begin();
    body_.push_back('\x23');
    bigEndian(std::bit_cast<uint64_t>(value), 8);
    return ref;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::date(double seconds) {
    Ref ref = begin();
    body_.push_back('\x33');
    bigEndian(std::bit_cast<uint64_t>(seconds), 8);
    return ref;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::data(std::span<const uint8_t> bytes) {
    Ref ref = begin();
    marker(0x4, bytes.size());
    body_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ref;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::uid(uint64_t value) {
    // Smaller values index uids_ directly. Larger ones would need a huge table, so they get a new
    // object on each call.
    if (value < kCachedUids) {
        // At least doubles, so that rising values do not resize the table one element at a time.
        if (value >= uids_.size()) uids_.resize(std::max<size_t>(value + 1, uids_.size() * 2), 0);
        if (uids_[value] != 0) return uids_[value] - 1;
    }
    Ref ref = begin();
    size_t size = bytesFor(value);
    // Unlike integers, a UID marker stores the size minus one: 4 bytes give 83.
    body_.push_back(static_cast<char>(0x80 | (size - 1)));
    bigEndian(value, size);
    if (value < kCachedUids) uids_[value] = ref + 1;
    return ref;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::array(std::span<const Ref> items) {
    Ref ref = begin();
    marker(0xA, items.size());
    // Only the marker lies in body_; finish() writes these references right after it.
    refs_.insert(refs_.end(), items.begin(), items.end());
    return ref;
}

BinaryPlistBuilder::Ref BinaryPlistBuilder::dictionary(std::span<const Member> members) {
    Ref ref = begin();
    marker(0xD, members.size());
    // The format wants all keys first and then all values in the same order, not pairs.
    for (const Member& m : members) refs_.push_back(m.first);
    for (const Member& m : members) refs_.push_back(m.second);
    return ref;
}

std::string BinaryPlistBuilder::finish(Ref top) const {
    size_t count = objects_.size();
    // Sized by the count, which is one more than the highest reference, so 256 objects already
    // take 2-byte references.
    size_t refSize = bytesFor(count);
    // The table starts after the objects and is larger than any offset in it, so its own position
    // fixes a width that fits them all.
    uint64_t table = kHeaderSize + body_.size() + refs_.size() * refSize;
    size_t offsetSize = bytesFor(table);
    std::string out(table + count * offsetSize + kTrailerSize, '\0');
    char* p = out.data();
    std::memcpy(p, "bplist00", kHeaderSize);
    p += kHeaderSize;
    // Objects without references lie in body_ as they are written; each
    // container's references follow its marker.
    size_t run = 0;
    for (size_t i = 0; i < count; ++i) {
        const Object& o = objects_[i];
        size_t refsEnd = i + 1 < count ? objects_[i + 1].firstRef : refs_.size();
        // Leaves `run` where it is, so a stretch of objects without references is copied in one go
        // with the next container's marker.
        if (refsEnd == o.firstRef) continue;
        size_t end = i + 1 < count ? objects_[i + 1].begin : body_.size();
        std::memcpy(p, body_.data() + run, end - run);
        p += end - run;
        run = end;
        for (size_t r = o.firstRef; r < refsEnd; ++r) p = writeBigEndian(p, refs_[r], refSize);
    }
    std::memcpy(p, body_.data() + run, body_.size() - run);
    p += body_.size() - run;
    // Every object's references before it come first in refs_, so its
    // offset follows from its position in the body.
    for (const Object& o : objects_) p = writeBigEndian(p, kHeaderSize + o.begin + o.firstRef * refSize, offsetSize);
    // Skips the first six trailer bytes, which stay zero from the string's fill. Two size bytes
    // and three 8-byte numbers complete the 32.
    p += 6;
    *p++ = static_cast<char>(offsetSize);
    *p++ = static_cast<char>(refSize);
    p = writeBigEndian(p, count, 8);
    p = writeBigEndian(p, top, 8);
    writeBigEndian(p, table, 8);
    return out;
}

}  // namespace foundation
