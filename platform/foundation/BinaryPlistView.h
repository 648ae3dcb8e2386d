#pragma once
// Reads a binary property list ("bplist00") in place: objects are looked at
// where they lie in the bytes, and nothing is copied until a caller asks
// for a string or data of its own.
//
//   std::string error;
//   auto plist = BinaryPlistView::open(bytes, {}, &error);
//   auto top = plist->object(plist->top());
//   for (uint64_t i = 0; i < top.count(); ++i) use(plist->object(top.value(i)));
//
// open() runs checkBinaryPlist first (trailer, offsets, references, depth,
// expansion). Each object is bounds-checked again when it is looked at: an
// object that does not fit comes back as Type::Bad with the reason.
// The view borrows the bytes; they must outlive it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/BigEndian.h"
#include "platform/foundation/BinaryPlistCheck.h"

namespace foundation {

class BinaryPlistView {
public:
    using Ref = uint64_t;
    enum class Type : uint8_t { Bad, Null, Boolean, Integer, Real, Date, Data, String, Array, Dictionary, Uid };

    class Object {
    public:
        Type type() const { return type_; }
        // Why a Bad object is bad.
        const char* problem() const { return problem_; }

        bool boolean() const { return count_ != 0; }
        // Sizes up to 8 bytes; 16-byte integers keep their low 64 bits.
        int64_t integer() const;
        // A real or a date.
        double real() const;
        uint64_t uid() const;
        std::span<const uint8_t> data() const { return {p_, static_cast<size_t>(count_)}; }
        // A string stored as single bytes, as it stands; nothing for UTF-16.
        std::optional<std::string_view> byteString() const;
        // Any string as UTF-8 (unpaired surrogates become U+FFFD). Single-byte
        // text that is not UTF-8 (a damaged file: writers store only ASCII
        // that way) reads each byte as its own character, U+0000..U+00FF, so
        // different stored keys stay different.
        std::string string() const;

        // Items of an array, members of a dictionary.
        uint64_t count() const { return count_; }
        // The i-th item of an array or key of a dictionary (i < count()).
        Ref item(uint64_t i) const { return readBigEndian(p_ + i * width_, width_); }
        Ref key(uint64_t i) const { return item(i); }
        Ref value(uint64_t i) const { return item(count_ + i); }

    private:
        friend class BinaryPlistView;

        const uint8_t* p_ = nullptr;  // the contents, after the marker and length
        uint64_t count_ = 0;          // bytes, UTF-16 units, items, members, or the boolean
        const char* problem_ = nullptr;
        Type type_ = Type::Bad;
        uint8_t width_ = 0;  // bytes of a number or of each reference
        bool utf16_ = false;
    };

    // Nothing, with the reason in `error`, when the bytes fail the check.
    static std::optional<BinaryPlistView> open(std::span<const uint8_t> bytes, const BinaryPlistLimits& limits,
                                               std::string* error);

    Ref top() const { return top_; }
    uint64_t objectCount() const { return count_; }
    Object object(Ref ref) const;

private:
    explicit BinaryPlistView(std::span<const uint8_t> bytes);
    // `size` bytes at `pos`, inside the object area.
    const uint8_t* take(uint64_t& pos, uint64_t size) const {
        if (pos > table_ || size > table_ - pos) return nullptr;
        const uint8_t* p = b_.data() + pos;
        pos += size;
        return p;
    }
    bool length(uint8_t marker, uint64_t& pos, uint64_t& n) const;

    std::span<const uint8_t> b_;
    uint8_t offsetSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, top_ = 0, table_ = 0;
};

}  // namespace foundation
