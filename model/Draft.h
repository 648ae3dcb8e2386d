#pragma once
// One saved, reopenable project: its folder name under Documents/DRAFT,
// the date of its last save (its identity in the draft archive), which
// editor reopens it, and that editor's state record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/Collage.h"
#include "model/ImageEditor.h"
#include "model/TemplateEditor.h"
#include "model/VideoEditor.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Date.h"

namespace velta {

class Draft : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "Draft";
    // The editors, by draftType.
    static constexpr uint64_t kTypeImage = 0;
    static constexpr uint64_t kTypeVideo = 1;
    static constexpr uint64_t kTypeFreeCollage = 2;
    static constexpr uint64_t kTypeGridCollage = 3;  // reopened in the video collage
    static constexpr uint64_t kTypeTemplate = 4;
    static constexpr const char* kThumbName = "DraftThumb.png";

    std::optional<std::string> draftName;
    std::optional<foundation::Date> draftDate;
    uint64_t draftType = 0;
    std::optional<std::string> draftPath;  // reserved: never set
    std::optional<std::string> draftThumbPath;
    std::shared_ptr<ImageEditor> draftImage;
    std::shared_ptr<VideoEditor> draftVideo;
    std::shared_ptr<Collage> draftCollage;
    std::shared_ptr<TemplateEditor> draftTemplate;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
