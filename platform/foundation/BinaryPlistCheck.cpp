/*
 * Checks the structure of a binary property list before anything is built from it. The trailer is
 * read first and yields the integer sizes, object count, top object and offset table, all of which
 * later steps rely on for their bounds. A depth-first walk from the top object then checks each
 * reached container's references, refuses cycles, and adds up depth and expanded size against the
 * limits. Results are kept per object, so a shared object is walked once but counted for each
 * reference to it.
 */
#include "platform/foundation/BinaryPlistCheck.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/foundation/BigEndian.h"

namespace foundation {
namespace {

constexpr size_t kCheckHeaderSize = 8;
constexpr size_t kCheckTrailerSize = 32;

class Checker {
public:
    // The per-object table of the last check on this thread is reused, so
    // checking again touches no fresh memory.
    Checker(std::span<const uint8_t> bytes, const BinaryPlistLimits& limits) : bytes_(bytes), limits_(limits) {
        infos_.swap(spareInfos());
    }
    ~Checker() {
        // An oversized table is freed instead of being kept for the thread.
        if (infos_.capacity() * sizeof(Info) <= kKeptBytes) infos_.swap(spareInfos());
    }

    bool run(std::string* error) {
        if (!readTrailer()) return fail(error);
        if (!walk(top_)) return fail(error);
        return true;
    }

private:
    // Filled in when the object is done: `depth` counts the levels from it downwards including
    // itself, `values` the values it stands for with shared children counted each time.
    struct Info {
        uint8_t state = 0;  // 0 unseen, 1 on the walk, 2 done
        int depth = 0;
        uint64_t values = 0;
    };
    static constexpr size_t kKeptBytes = 16 << 20;
    static std::vector<Info>& spareInfos() {
        thread_local std::vector<Info> infos;
        return infos;
    }
    // A container on the walk; its references lie at `refs` in the bytes.
    struct Frame {
        uint64_t object;
        uint64_t refs = 0;
        uint64_t count = 0;
        uint64_t next = 0;
        int depth = 0;
        // Starts at 1 for the container itself.
        uint64_t values = 1;
    };

    bool fail(std::string* error) {
        if (error) *error = reason_;
        return false;
    }
    bool refuse(const char* why) {
        reason_ = why;
        return false;
    }

    bool readTrailer() {
        // Also makes sure the trailer pointer below stays inside the bytes and does not overlap
        // the header.
        if (bytes_.size() < kCheckHeaderSize + kCheckTrailerSize) return refuse("too short for a binary property list");
        if (std::memcmp(bytes_.data(), "bplist00", kCheckHeaderSize) != 0) return refuse("not a binary property list");
        const uint8_t* t = bytes_.data() + bytes_.size() - kCheckTrailerSize;
        offsetSize_ = t[6];
        refSize_ = t[7];
        count_ = readBigEndian(t + 8, 8);
        top_ = readBigEndian(t + 16, 8);
        tableOffset_ = readBigEndian(t + 24, 8);
        // Must precede the divisions by these sizes further down; it also keeps reads to the 8
        // bytes a uint64_t can hold.
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return refuse("bad integer sizes in trailer");
        uint64_t end = bytes_.size() - kCheckTrailerSize;
        if (count_ == 0 || top_ >= count_) return refuse("bad object count or top object");
        if (tableOffset_ < kCheckHeaderSize || tableOffset_ > end) return refuse("offset table outside the data");
        // Divides instead of multiplying, because a huge count times the size could wrap round and
        // pass.
        if (count_ > (end - tableOffset_) / offsetSize_) return refuse("offset table outside the data");
        // Comes after the count is known to fit the table, so the allocation is bounded by the
        // input's size.
        infos_.assign(count_, Info{});
        return true;
    }

    // Needs `object` below count_. An accepted offset lies between the header and the table, so at
    // least the marker byte can be read.
    std::optional<uint64_t> objectOffset(uint64_t object) {
        uint64_t offset = readBigEndian(bytes_.data() + tableOffset_ + object * offsetSize_, offsetSize_);
        if (offset < kCheckHeaderSize || offset >= tableOffset_) return std::nullopt;
        return offset;
    }

    // Where the children of a container lie (keys then values for a
    // dictionary), each checked to name an object; none for other objects.
    bool children(Frame& frame) {
        auto offset = objectOffset(frame.object);
        if (!offset) return refuse("object offset outside the data");
        uint64_t pos = *offset;
        uint8_t marker = bytes_[pos++];
        uint8_t kind = marker >> 4;
        // Other kinds keep a count of 0 and are leaves to the walk; their contents are not
        // examined here.
        if (kind != 0xA && kind != 0xC && kind != 0xD) return true;
        uint64_t n = marker & 0x0F;
        if (n == 0x0F) {
            if (pos >= tableOffset_) return refuse("truncated container");
            uint8_t intMarker = bytes_[pos++];
            if ((intMarker >> 4) != 0x1 || (intMarker & 0x0F) > 3) return refuse("bad container length");
            // The low half is an exponent: 0x11 means a 2-byte length, 0x13 an 8-byte one.
            size_t size = size_t{1} << (intMarker & 0x0F);
            // `pos` is never past tableOffset_ here, so the subtraction cannot wrap.
            if (size > tableOffset_ - pos) return refuse("truncated container");
            n = readBigEndian(bytes_.data() + pos, size);
            pos += size;
        }
        uint64_t refs = kind == 0xD ? n * 2 : n;
        // Doubling can overflow: with n = 2^63 the product is 0, and halving it does not give n
        // back.
        if (kind == 0xD && refs / 2 != n) return refuse("bad container length");
        if (refs > (tableOffset_ - pos) / refSize_) return refuse("container runs past the data");
        // Once these pass, the walk may index infos_ with any child without checking again.
        for (uint64_t i = 0; i < refs; ++i) {
            if (child(pos, i) >= count_) return refuse("reference to a missing object");
        }
        frame.refs = pos;
        frame.count = refs;
        return true;
    }

    uint64_t child(uint64_t refs, uint64_t i) const {
        return readBigEndian(bytes_.data() + refs + i * refSize_, refSize_);
    }

    bool enter(uint64_t object, std::vector<Frame>& stack) {
        // The stack size is the number of ancestors: with a limit of 2, a root and its child are
        // entered and a grandchild is refused.
        if (static_cast<int>(stack.size()) >= limits_.maxDepth) return refuse("nested too deeply");
        Frame frame{object};
        if (!children(frame)) return false;
        infos_[object].state = 1;
        stack.push_back(frame);
        return true;
    }

    // Depth and expanded size of every object reachable from `root`,
    // computed once per object with an explicit stack.
    bool walk(uint64_t root) {
        std::vector<Frame> stack;
        if (!enter(root, stack)) return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.count) {
                // The index moves on before enter() is called, since its push_back may reallocate
                // the stack and leave `frame` dangling; the loop fetches it again.
                uint64_t next = child(frame.refs, frame.next++);
                Info& info = infos_[next];
                // State 1 means the object is still on the stack, so it is its own ancestor. A
                // finished object may be referenced again.
                if (info.state == 1) return refuse("an object contains itself");
                if (info.state == 0) {
                    if (!enter(next, stack)) return false;
                    continue;
                }
                // Uses the stored totals: an array holding the same 10-integer array twice counts
                // 1 + 11 + 11 = 23 values.
                if (!add(frame, info)) return false;
                continue;
            }
            Info& done = infos_[frame.object];
            done.state = 2;
            done.depth = frame.depth + 1;
            done.values = frame.values;
            stack.pop_back();
            // The parent gets the totals only when the child is complete, so sums travel upwards
            // one level at a time.
            if (!stack.empty() && !add(stack.back(), done)) return false;
        }
        return true;
    }

    bool add(Frame& parent, const Info& child) {
        parent.depth = std::max(parent.depth, child.depth);
        parent.values += child.values;
        if (parent.values > limits_.maxValues) return refuse("expands to too many values");
        // The stack test sees just the first path to a shared object. This one catches a finished
        // subtree hung under a deeper parent, as the height is tested again at each ancestor up to
        // the root.
        if (static_cast<int>(parent.depth + 1) > limits_.maxDepth) return refuse("nested too deeply");
        return true;
    }

    std::span<const uint8_t> bytes_;
    BinaryPlistLimits limits_;
    uint8_t offsetSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, top_ = 0, tableOffset_ = 0;
    std::vector<Info> infos_;
    std::string reason_;
};

}  // namespace

bool checkBinaryPlist(std::span<const uint8_t> bytes, const BinaryPlistLimits& limits, std::string* error) {
    return Checker(bytes, limits).run(error);
}

}  // namespace foundation
