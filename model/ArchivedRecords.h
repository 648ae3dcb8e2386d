#pragma once
// The record classes that keyed archives name, registered so the
// unarchiver can create them by their stored class names.

namespace velta {

class ArchivedRecords {
public:
    // Registers Draft, ImageEditor, VideoEditor, Collage, TemplateEditor,
    // Photo, Text, Sticker, VideoObject and TemplateComponent. Safe to call
    // any number of times, from any thread.
    static void registerClasses();
};

}  // namespace velta
