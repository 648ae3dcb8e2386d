#pragma once
// Builds a binary property list ("bplist00") object by object, straight
// into a byte buffer: each add call returns a reference to the new object,
// and containers are made from the references of what they hold. finish()
// lays out the objects, sizes the references for the final object count,
// and appends the offset table and trailer.
//
//   BinaryPlistBuilder plist;
//   auto name = plist.string("name");
//   auto top = plist.dictionary({{name, plist.string("Velta")}});
//   std::string bytes = plist.finish(top);
//
// Strings, UIDs and booleans are stored once per distinct value; strings
// that are not ASCII are stored as UTF-16 (each byte of malformed UTF-8 as
// U+FFFD, the valid characters around it as they are). Integers are signed 64-bit; dates and reals are 8-byte reals.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

class BinaryPlistBuilder {
public:
    using Ref = uint32_t;
    using Member = std::pair<Ref, Ref>;  // key, value

    // The working buffers of the last builder on this thread are taken over
    // (up to a few megabytes), so archiving again touches no fresh memory.
    BinaryPlistBuilder();
    ~BinaryPlistBuilder();
    BinaryPlistBuilder(const BinaryPlistBuilder&) = delete;
    BinaryPlistBuilder& operator=(const BinaryPlistBuilder&) = delete;

    Ref string(std::string_view text);
    Ref boolean(bool value);
    Ref integer(int64_t value);
    Ref real(double value);
    // Seconds since 2001-01-01, kept bit for bit.
    Ref date(double seconds);
    Ref data(std::span<const uint8_t> bytes);
    Ref uid(uint64_t value);
    Ref array(std::span<const Ref> items);
    // Keys must be string references; they are written in the given order.
    Ref dictionary(std::span<const Member> members);

    size_t objectCount() const { return objects_.size(); }
    // The finished bytes with `top` as the root object.
    std::string finish(Ref top) const;

private:
    struct Object {
        size_t begin = 0;     // its bytes in body_, up to the next object's
        size_t firstRef = 0;  // its references in refs_, up to the next object's
    };
    struct StringEntry {
        size_t hash = 0;
        size_t offset = 0;  // the UTF-8 text in texts_
        size_t length = 0;
        Ref ref = 0;
    };

    Ref begin();
    struct Buffers;
    static Buffers& spare();
    void swapBuffers(Buffers& other);
    void marker(uint8_t kind, uint64_t count);
    void bigEndian(uint64_t value, size_t size);
    void text(std::string_view utf8);
    const StringEntry* findString(std::string_view text, size_t hash) const;
    void rememberString(std::string_view text, size_t hash, Ref ref);

    std::string body_;
    std::vector<Object> objects_;
    std::vector<Ref> refs_;
    // Distinct strings: open addressing over strings_ (index + 1; 0 is empty).
    std::vector<StringEntry> strings_;
    std::vector<uint32_t> stringSlots_;
    std::string texts_;
    std::vector<Ref> uids_;  // small UID values to their objects, plus one
    Ref booleans_[2] = {0, 0};
};

}  // namespace foundation
