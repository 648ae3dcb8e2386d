/*
 * Replays queued composites in bulk: entries pile up in the batch that a thread-local pointer
 * names, and run() takes the whole list and splits the target's rows, not the entries, between
 * bands. The static hooks look up the same pointer, so they must be called on the thread that
 * opened the batch, before the pixels in question are touched.
 */
#include "platform/graphics/CompositeBatch.h"

#include <cairo.h>

#include <algorithm>

#include "platform/graphics/BlendKernels.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ParallelRows.h"

namespace graphics {
namespace {

CompositeBatch*& openBatch() {
    thread_local CompositeBatch* batch = nullptr;
    return batch;
}

}  // namespace

CompositeBatch::CompositeBatch(Context& context) : target_(context.image()) {
    // open_ stays false on this return, so the destructor of such a batch neither runs anything
    // nor clears the pointer of the batch that is really open.
    if (openBatch() || !target_ || !target_->surface()) return;
    openBatch() = this;
    open_ = true;
}

CompositeBatch::~CompositeBatch() {
    if (!open_) return;
    run();
    openBatch() = nullptr;
}

CompositeBatch* CompositeBatch::gathering(cairo_surface_t* target) {
    CompositeBatch* batch = openBatch();
    return batch && target && batch->target_->surface() == target ? batch : nullptr;
}

void CompositeBatch::add(Entry entry) { entries_.push_back(std::move(entry)); }

void CompositeBatch::beforeDrawingInto(cairo_surface_t* target) {
    CompositeBatch* batch = openBatch();
    if (!batch || batch->entries_.empty()) return;
    // A queued entry reads its source only when it is run, so new drawing into a source has to
    // wait until the old pixels have been used.
    const bool touches = batch->target_->surface() == target ||
                         std::any_of(batch->entries_.begin(), batch->entries_.end(), [target](const Entry& e) {
                             return e.source && e.source->surface() == target;
                         });
    if (touches) batch->run();
}

void CompositeBatch::beforeReading(cairo_surface_t* picture) {
    CompositeBatch* batch = openBatch();
    if (batch && !batch->entries_.empty() && batch->target_->surface() == picture) batch->run();
}

void CompositeBatch::run() {
    if (entries_.empty()) return;
    // The swap leaves entries_ empty at once, while list keeps the source pictures alive until the
    // work is done.
    std::vector<Entry> list;
    list.swap(entries_);
    cairo_surface_t* surface = target_->surface();
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
    const int rows = cairo_image_surface_get_height(surface);
    if (!data || rows <= 0) return;
    long long work = 0;
    for (const Entry& e : list) work += static_cast<long long>(e.width) * e.height;
    // Each band does every composite's rows within it, in the order queued.
    parallelBands(rows, work / rows + 1, [&](int r0, int r1) {
        std::vector<uint32_t> colorRow;
        for (const Entry& e : list) {
            // An entry at y 10 with 20 rows meets the band 16 to 32 in rows 16 to 30, so its
            // source starts 6 rows in.
            const int y0 = std::max(e.y, r0), y1 = std::min(e.y + e.height, r1);
            if (y0 >= y1) continue;
            const uint8_t* src = e.src ? e.src + static_cast<size_t>(y0 - e.y) * e.srcStride : nullptr;
            if (!e.src) {
                // One row of the colour serves every row of the entry, since the source stride
                // passed below is 0.
                colorRow.assign(static_cast<size_t>(e.width), e.color);
                src = reinterpret_cast<const uint8_t*>(colorRow.data());
            }
            uint8_t* dst = data + static_cast<size_t>(y0) * stride + static_cast<size_t>(e.x) * 4;
            compositeRowsHere(e.mode, src, e.src ? e.srcStride : 0, dst, stride, e.width, y1 - y0, e.alpha);
        }
    });
    cairo_surface_mark_dirty(surface);
}

}  // namespace graphics
