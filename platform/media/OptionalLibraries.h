#pragma once
// FFmpeg's device and filter libraries, opened on first use. Only recording
// (camera, microphone) and the sound's time stretch need them, and with the
// libraries they pull in they are a fifth of what a process would otherwise
// load and relocate at every start. Not part of the layer's public API.

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <string>

namespace media::ff {

// Registers the capture devices (video4linux2, pulse, alsa) with the format
// library, once a process. False, with the reason in `error`, when the
// device library cannot be loaded.
bool registerDevices(std::string* error = nullptr);

// The filter library's entry points this layer calls.
struct FilterLibrary {
    decltype(&avfilter_graph_alloc) graphAlloc;
    decltype(&avfilter_graph_free) graphFree;
    decltype(&avfilter_get_by_name) filterByName;
    decltype(&avfilter_graph_create_filter) createFilter;
    decltype(&avfilter_inout_alloc) inOutAlloc;
    decltype(&avfilter_inout_free) inOutFree;
    decltype(&avfilter_graph_parse_ptr) parse;
    decltype(&avfilter_graph_config) configure;
    decltype(&av_buffersrc_add_frame) addFrame;
    decltype(&av_buffersink_get_frame) getFrame;
};

// The filter library, loaded on the first call; nullptr, with the reason
// in `error`, when it cannot be loaded or lacks an entry point.
const FilterLibrary* filterLibrary(std::string* error = nullptr);

}  // namespace media::ff
