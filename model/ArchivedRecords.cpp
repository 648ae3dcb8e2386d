/*
 * Ties each record class to the name it carries in an archive, through the shared class registry.
 * It has to run before an archive holding these records is read.
 */
#include "model/ArchivedRecords.h"

#include <mutex>

#include "model/CollageObject.h"
#include "model/Draft.h"
#include "platform/foundation/ArchiveClassRegistry.h"

namespace velta {

void ArchivedRecords::registerClasses() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished, so the classes are registered
    // whenever a call returns.
    std::call_once(once, [] {
        using foundation::ArchiveClassRegistry;
        // A record class added to the archives needs its own line here.
        ArchiveClassRegistry::registerClass<Draft>(Draft::kClassName);
        ArchiveClassRegistry::registerClass<ImageEditor>(ImageEditor::kClassName);
        ArchiveClassRegistry::registerClass<VideoEditor>(VideoEditor::kClassName);
        ArchiveClassRegistry::registerClass<Collage>(Collage::kClassName);
        ArchiveClassRegistry::registerClass<TemplateEditor>(TemplateEditor::kClassName);
        ArchiveClassRegistry::registerClass<Photo>(Photo::kClassName);
        ArchiveClassRegistry::registerClass<Text>(Text::kClassName);
        ArchiveClassRegistry::registerClass<Sticker>(Sticker::kClassName);
        ArchiveClassRegistry::registerClass<VideoObject>(VideoObject::kClassName);
        ArchiveClassRegistry::registerClass<CollageObject>(CollageObject::kClassName);
        ArchiveClassRegistry::registerClass<TemplateComponent>(TemplateComponent::kClassName);
    });
}

}  // namespace velta
