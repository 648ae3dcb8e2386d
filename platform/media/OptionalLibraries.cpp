/*
 * Loads two FFmpeg libraries with dlopen and looks up their functions by name, so the program does
 * not have to link to them. Each public function keeps its outcome in a function-local static: the
 * first caller does the loading, concurrent callers wait for it, and a failure is remembered and
 * reported again rather than retried.
 */
#include "platform/media/OptionalLibraries.h"

#include <dlfcn.h>

#include <mutex>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavdevice/version.h>
#include <libavfilter/version.h>
#include <libavutil/macros.h>
}

namespace media::ff {

namespace {

// The library of the major version the headers describe, kept loaded for
// the life of the process.
void* openLibrary(const char* soname, std::string& error) {
    // RTLD_NOW resolves every symbol here, so an incomplete library fails at this call and not in
    // the middle of a recording.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("Cannot load ") + soname + (why ? std::string(": ") + why : std::string());
    }
    return handle;
}

// The pointer's type comes from the field it fills, which is declared from FFmpeg's own headers.
template <typename Function>
bool bind(void* handle, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(dlsym(handle, name));
    if (!into) error = std::string("FFmpeg's library lacks ") + name;
    return into != nullptr;
}

struct LoadedFilters {
    FilterLibrary library{};
    bool loaded = false;
    std::string error;
};

LoadedFilters loadFilters() {
    LoadedFilters out;
    void* h = openLibrary("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR), out.error);
    if (!h) return out;
    FilterLibrary& f = out.library;
    // The chain stops at the first missing name, so the error tells which one it was.
    out.loaded = bind(h, "avfilter_graph_alloc", f.graphAlloc, out.error) &&
                 bind(h, "avfilter_graph_free", f.graphFree, out.error) &&
                 bind(h, "avfilter_get_by_name", f.filterByName, out.error) &&
                 bind(h, "avfilter_graph_create_filter", f.createFilter, out.error) &&
                 bind(h, "avfilter_inout_alloc", f.inOutAlloc, out.error) &&
                 bind(h, "avfilter_inout_free", f.inOutFree, out.error) &&
                 bind(h, "avfilter_graph_parse_ptr", f.parse, out.error) &&
                 bind(h, "avfilter_graph_config", f.configure, out.error) &&
                 bind(h, "av_buffersrc_add_frame", f.addFrame, out.error) &&
                 bind(h, "av_buffersink_get_frame", f.getFrame, out.error);
    return out;
}

}  // namespace

bool registerDevices(std::string* error) {
    // An empty text stands for success.
    static const std::string failure = [] {
        std::string why;
        void* h = openLibrary("libavdevice.so." AV_STRINGIFY(LIBAVDEVICE_VERSION_MAJOR), why);
        decltype(&avdevice_register_all) registerAll = nullptr;
        if (h && bind(h, "avdevice_register_all", registerAll, why)) registerAll();
        return why;
    }();
    if (!failure.empty() && error) *error = failure;
    return failure.empty();
}

const FilterLibrary* filterLibrary(std::string* error) {
    static const LoadedFilters filters = loadFilters();
    if (!filters.loaded && error) *error = filters.error;
    // The pointer refers to the static, so callers may keep it and must not free it.
    return filters.loaded ? &filters.library : nullptr;
}

}  // namespace media::ff
