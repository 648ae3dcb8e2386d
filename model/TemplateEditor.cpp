/*
 * Carries a template and its category into the editor's saved state, archives that state, and
 * rebuilds both from it when a draft is reopened. Saving starts with setTemplateFields, followed
 * by encoding; reopening decodes first and then calls the two reopened methods, which only read
 * the fields. The elements are passed along as shared pointers in both directions, so the state
 * and the template refer to the same objects. A new field has to be added to the copying,
 * rebuilding, encoding and decoding steps alike.
 */
#include "model/TemplateEditor.h"

#include "model/ArchiveForms.h"

namespace velta {

// The template's background colour is not taken over: backgroundColor keeps what it held, since it
// belongs to the editor's choices, as do the pattern, filter and layers.
void TemplateEditor::setTemplateFields(const Template& t, const TemplateCategory& category) {
    templateId = t.templateId;
    name = t.name;
    // The id and name come from the category passed in, not from the template's own copies of
    // them, while categoryValue on the next lines comes from the template.
    categoryId = category.categoryId;
    categoryName = category.name;
    categoryValue = t.categoryValue;
    value = t.value;
    zipPath = t.zipPath;
    imagePath = t.imagePath;
    size = t.size;
    type = t.type;
    progress = t.progress;
    isZipRequire = t.isZipRequire;
    isVideoSupported = t.isVideoSupported;
    needToDownload = t.needToDownload;
    // Copies the list but not the elements, so later changes to a slot through the template are
    // also what this state archives.
    components = t.components;
    thumbURL = t.thumbURL;
    imageURL = t.imageURL;
    widthScale = t.widthScale;
    position = t.position;
}

// Builds a new template on each call, but its elements are those of this state. A caller that
// needs independent elements has to take a mutableCopy of the result.
std::shared_ptr<Template> TemplateEditor::reopenedTemplate() const {
    auto t = std::make_shared<Template>();
    t->templateId = templateId;
    // The template holds plain strings where this state holds optionals, so a missing value
    // becomes an empty string and the difference between missing and empty is lost.
    t->name = name.value_or("");
    t->categoryId = categoryId;
    t->categoryName = categoryName.value_or("");
    t->categoryValue = categoryValue;
    t->value = value;
    t->zipPath = zipPath.value_or("");
    t->needToDownload = needToDownload;
    t->isVideoSupported = isVideoSupported;
    t->imagePath = imagePath.value_or("");
    t->size = size;
    t->progress = progress;
    t->isZipRequire = isZipRequire;
    t->backgroundColor = backgroundColor;
    t->components = components;
    t->thumbURL = thumbURL;
    t->imageURL = imageURL;
    t->widthScale = widthScale;
    t->type = type;
    t->position = position;
    return t;
}

// Restores the id and name only. The list of templates stays empty and does not contain the
// reopened template.
std::shared_ptr<TemplateCategory> TemplateEditor::reopenedCategory() const {
    auto category = std::make_shared<TemplateCategory>();
    category->categoryId = categoryId;
    category->name = categoryName.value_or("");
    return category;
}

void TemplateEditor::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeInt32("templateId", templateId);
    encodeString(coder, "name", name);
    coder.encodeInt32("categoryId", categoryId);
    encodeString(coder, "categoryName", categoryName);
    coder.encodeInt32("categoryValue", categoryValue);
    coder.encodeInt32("value", value);
    encodeString(coder, "zipPath", zipPath);
    encodeString(coder, "imagePath", imagePath);
    coder.encodeSize("size", size);
    coder.encodeInt32("type", type);
    coder.encodeFloat("progress", progress);
    coder.encodeBool("isZipRequire", isZipRequire);
    coder.encodeBool("isVideoSupported", isVideoSupported);
    coder.encodeInt32("needToDownload", needToDownload);
    // Cut down from 64 to 32 bits, which is enough for the values 0 and 1.
    coder.encodeInt32("backgroundType", static_cast<int32_t>(backgroundType));
    encodeColor(coder, "backgroundColor", backgroundColor);
    encodeString(coder, "strBackgroundImagePath", strBackgroundImagePath);
    encodeString(coder, "strPatternImagePath", strPatternImagePath);
    encodeNarrowed(coder, "backgroundIntensity", backgroundIntensity);
    coder.encodeObjects("components", components);
    // The two URLs have their own pair of helpers, unlike the similarly named imagePath, which is
    // archived as an ordinary string.
    encodeWebURL(coder, "thumbURL", thumbURL);
    encodeWebURL(coder, "imageURL", imageURL);
    coder.encodeFloat("widthScale", widthScale);
    coder.encodePoint("position", position);
    encodeString(coder, "strFilterLUTPath", strFilterLUTPath);
    encodeNarrowed(coder, "filterIntensity", filterIntensity);
    coder.encodeObjects("arrayText", arrayText);
    coder.encodeObjects("arraySticker", arraySticker);
}

void TemplateEditor::initWithCoder(foundation::KeyedUnarchiver& coder) {
    templateId = coder.decodeInt32("templateId");
    name = coder.decodeString("name");
    categoryId = coder.decodeInt32("categoryId");
    categoryName = coder.decodeString("categoryName");
    categoryValue = coder.decodeInt32("categoryValue");
    value = coder.decodeInt32("value");
    zipPath = coder.decodeString("zipPath");
    imagePath = coder.decodeString("imagePath");
    size = coder.decodeSize("size");
    type = coder.decodeInt32("type");
    progress = coder.decodeFloat("progress");
    isZipRequire = coder.decodeBool("isZipRequire");
    isVideoSupported = coder.decodeBool("isVideoSupported");
    needToDownload = coder.decodeInt32("needToDownload");
    // The cast to unsigned 32 bits comes before the widening to 64, so a stored -1 reads as
    // 4294967295 and is not sign-extended to fill all 64 bits.
    backgroundType = static_cast<uint32_t>(coder.decodeInt32("backgroundType"));
    backgroundColor = decodeColor(coder, "backgroundColor");
    strBackgroundImagePath = coder.decodeString("strBackgroundImagePath");
    strPatternImagePath = coder.decodeString("strPatternImagePath");
    backgroundIntensity = decodeNarrowed(coder, "backgroundIntensity");
    // Decoding the elements also runs their photo lookups, so reopening a draft depends on the
    // photo library at this point.
    components = coder.decodeArrayOfObjects<TemplateComponent>("components");
    thumbURL = decodeWebURL(coder, "thumbURL");
    imageURL = decodeWebURL(coder, "imageURL");
    widthScale = coder.decodeFloat("widthScale");
    position = coder.decodePoint("position");
    strFilterLUTPath = coder.decodeString("strFilterLUTPath");
    filterIntensity = decodeNarrowed(coder, "filterIntensity");
    arrayText = coder.decodeArrayOfObjects<Text>("arrayText");
    arraySticker = coder.decodeArrayOfObjects<Sticker>("arraySticker");
}

}  // namespace velta
