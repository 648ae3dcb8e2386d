// Archiving of the draft records: every field survives a round trip, keys
// and value forms are the stored format's, absent keys decode to zero.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "model/ArchivedRecords.h"
#include "model/CollageObject.h"
#include "model/Draft.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/PhotoLibrary.h"
#include "tests/support/AppTest.h"

using namespace velta;
using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;

namespace {

// Half alpha, unlike the full alpha of kBlue, so a dropped alpha channel would change this colour.
// The channel values 0, 0.5 and 1 are exact at 32-bit width too.
const graphics::Color kRed = graphics::Color::rgba(1, 0, 0, 0.5);
const graphics::Color kBlue = graphics::Color::rgba(0, 0, 1, 1);
// The second and third entries differ in sign and the last two differ in value, so exchanging
// either pair while encoding or decoding would be noticed.
const AffineTransform kTurn{0, 1, -1, 0, 3, 4};

// Fills a Text with values unlike the zero, false or empty state that an absent key decodes to, so
// a lost key shows. Real numbers such as 120.5 and 0.75 are sums of powers of two and pass through
// 32-bit storage unchanged, which allows exact comparison. New fields added to the record belong
// here as well.
std::shared_ptr<Text> fullText() {
    auto t = std::make_shared<Text>();
    t->text = "Hello";
    t->finalWidth = 120.5;
    t->TextOpacity = 0.75;
    t->TextSpacing = 1.5;
    t->TextShadowOffset = {2.5, -3};
    t->TextOutlineWidth = 2;
    t->TextBackgroundOpacity = 0.25;
    t->TextColor = kRed;
    t->TextShadowColor = kBlue;
    t->TextOutlineColor = graphics::Color::white(0.5);
    t->TextBackgroundColor = graphics::Color::black();
    t->TextFont = graphics::Font("CircularStd-Bold", 24);
    t->TextAlignment = 2;
    t->TextFrame = {10, 20, 30, 40};
    t->TextBound = {0, 0, 30, 40};
    t->TextCenter = {25, 40};
    t->TextTransform = kTurn;
    t->isMeme = true;
    t->isFeatherEnable = true;
    t->tag = 7;
    t->TextLineSpacing = 6.5;
    return t;
}

// Bound and frame share a size but not an origin, and the centre is the frame's midpoint, 5 + 50 /
// 2 = 30 and 6 + 60 / 2 = 36, so exchanged geometry keys would be noticed.
std::shared_ptr<Sticker> fullSticker() {
    auto s = std::make_shared<Sticker>();
    s->StickerPath = "EMOJI/Main/3.png";
    s->StickerBound = {0, 0, 50, 60};
    s->StickerFrame = {5, 6, 50, 60};
    s->StickerCenter = {30, 36};
    s->StickerTransform = kTurn;
    s->isColor = true;
    s->isBackgroundRemoved = true;
    s->StickerAlpha = 0.5;
    s->StickerColor = kBlue;
    return s;
}

// The row holds strings only: the number 4 / 5 is the text "0.8" and has to come back as text.
RatioRow ratio() { return {{"name", "4:5"}, {"image", "ratio_4x5"}, {"ratio", "0.8"}}; }

std::shared_ptr<ImageEditor> fullImageEditor() {
    auto e = std::make_shared<ImageEditor>();
    e->strImagePath = "mainImage.jpg";
    e->strSubImagePath = "subImage.jpg";
    e->imageBound = {0, 0, 300, 400};
    e->imageCenter = {150, 200};
    e->imageTransform = kTurn;
    e->dictRatio = ratio();
    e->backgroundType = 2;
    e->backgroundColor = kRed;
    e->strBackgroundImagePath = "backgroundImage.jpg";
    e->strPatternImagePath = "/BASIC/Main/3.png";
    e->backgroundIntensity = 0.5;
    e->isShadow = true;
    double v = 1;
    // Steps v before each assignment, so the thirteen values run from 1.25 for saturation to 1 +
    // 13 * 0.25 = 4.25 for grain. As they all differ, two exchanged keys cannot cancel out, and
    // quarters are exact as 32-bit floats.
    for (double* f : {&e->valueSaturation, &e->valueExposure, &e->valueSepia, &e->valueWarmth, &e->valueSelectiveBlur,
                      &e->valueTint, &e->valueVigneta, &e->valueContrast, &e->valueBrightness, &e->valueSharpen,
                      &e->valueHighlights, &e->valueShadow, &e->valueGrain}) {
        *f = v += 0.25;
    }
    e->strFilterLUTPath = "/COLOR/LUT/4.png";
    e->filterIntensity = 0.625;
    e->strOverlayPath = "/FREE/Main/2.png";
    e->overlayType = 3;
    // Holds an integer in spite of its prefix, and is archived as one.
    e->strFrameIndex = 5;
    e->strMemeText = "top text";
    e->memeY = 12;
    // Two separate objects with equal contents: after decoding they must again be two objects and
    // not one shared sticker.
    e->arraySticker = {fullSticker(), fullSticker()};
    e->arrayText = {fullText()};
    return e;
}

// Four by three pixels at scale 2; the scale has to survive archiving along with the pixels.
graphics::ImagePtr thumb() { return graphics::Image::filled(4, 3, graphics::Color::rgba(0, 1, 0, 1), 2); }

// A clip with all its URLs, flags and times set. Three of these go into the video editor, and one
// alone serves the tests of copying and of keys.
std::shared_ptr<VideoObject> fullClip() {
    auto c = std::make_shared<VideoObject>();
    c->mainURL = "/docs/VIDEOS/first clip.mov";
    c->originalURL = "/docs/VIDEOS/cropped.mov";
    // Set on purpose although it is not archived: the tests check that a copy carries it and a
    // decoded clip does not.
    c->filteredURL = "/docs/tmp/filtered.mov";
    c->blurURL = "/docs/tmp/blur.mov";
    // The size is kept as text in the form "{width, height}", not as a Size value.
    c->originalVideoSize = "{1080, 1920}";
    c->rectVideo = {10, 10, 200, 300};
    c->videoBounds = {0, 0, 200, 300};
    c->videoCenter = {110, 160};
    c->transform = kTurn;
    c->thumbImage = thumb();
    c->isStartImage = true;
    c->isEndImage = true;
    c->isCut = true;
    c->speed = 1.5;
    c->zoomLevel = 1.25;
    c->videoLength = 12.5;
    // A negative number, so storing the field as unsigned would be noticed.
    c->videoOrientation = -3;
    c->noOfFrame = 9;
    // With 600 units to the second the clip runs from 1200 / 600 = 2 s to 7500 / 600 = 12.5 s.
    c->videoStartTime = media::Time(1200, 600);
    c->videoEndTime = media::Time(7500, 600);
    return c;
}

std::shared_ptr<CollageObject> fullCollageCell() {
    auto c = std::make_shared<CollageObject>();
    c->type = CollageObject::kVideo;
    c->mainURL = "/docs/VIDEOS/cell.mov";
    c->filteredURL = "/docs/VIDEOS/FilteredVideo_0.m4v";  // an intermediate: not archived
    c->strFilterLUTPath = "/docs/FILTER/pack/LUT/3.png";
    c->originalVideoSize = "{1080, 1920}";
    c->videoOrientation = 1;
    // The range runs from 600 / 600 = 1 s to 4200 / 600 = 7 s.
    c->videoStartTime = media::Time(600, 600);
    c->videoEndTime = media::Time(4200, 600);
    c->videoVolume = 0.25;
    return c;
}

std::shared_ptr<VideoEditor> fullVideoEditor() {
    auto e = std::make_shared<VideoEditor>();
    e->arrayVideos = {fullClip(), fullClip(), fullClip()};
    e->arrayTransitions = {3, 11};
    e->transitionDuration = 0.5;
    e->dictRatio = ratio();
    e->backgroundType = 1;
    e->backgroundColor = kBlue;
    e->strBackgroundImagePath = "never.jpg";
    e->strPatternImagePath = "/BASIC/Main/1.png";
    e->backgroundIntensity = 0.75;
    double v = 0;
    // Steps down by 0.5 from zero, so the values run from -0.5 to -6.5. Together with the image
    // editor's positive values this covers both signs for the adjustments.
    for (double* f : {&e->valueSaturation, &e->valueExposure, &e->valueSepia, &e->valueWarmth, &e->valueSelectiveBlur,
                      &e->valueTint, &e->valueVigneta, &e->valueContrast, &e->valueBrightness, &e->valueSharpen,
                      &e->valueHighlights, &e->valueShadow, &e->valueGrain}) {
        *f = v -= 0.5;
    }
    e->strFilterLUTPath = "/BRIGHT/LUT/1.png";
    e->filterIntensity = 0.25;
    e->strMemeText = "meme";
    e->memeY = 30;
    e->arraySticker = {fullSticker()};
    e->arrayText = {fullText()};
    // The music fields below are archived only when this URL is set, so the full record needs it
    // to show all its keys.
    e->audioURL = "/docs/MUSIC/song.m4a";
    // The id is far above 2^32, about 4.29 billion, so cutting it to 32 bits would change it.
    e->audioItem = foundation::ArchiveMediaItem{123456789012345ull};
    e->startTime = 4.5;
    e->musicVolume = 0.75;
    e->videoVolume = 0.25;
    return e;
}

std::shared_ptr<Photo> fullPhoto() {
    auto p = std::make_shared<Photo>();
    p->strImagePath = "1700000000.500000.jpg";
    p->strSubImagePath = "1700000000.500000_sub.jpg";
    p->url = "/docs/never.jpg";
    p->assetIdentifier = "ABC-123/L0/001";
    p->imageBound = {0, 0, 100, 100};
    p->imageCenter = {50, 50};
    p->imageTransform = kTurn;
    p->borderColor = kRed;
    p->borderSize = 3;
    p->indexPath = foundation::ArchiveIndexPath{{0, 4}};
    p->zoomScale = 1.5;
    p->contentOffset = {3, 4};
    p->contentSize = {200, 300};
    // The times are written as seconds times the timescale: from 2 s to 7 s, with a videoTime of 5
    // s, which is the distance between them.
    p->startTime = media::Time(2 * 600, 600);
    p->endTime = media::Time(7 * 600, 600);
    p->videoTime = media::Time(5 * 600, 600);
    p->videoLength = 9.5;
    p->videoVolume = 0.5;
    p->strVideoPath = "cell-0.mov";
    p->strFilterLUTPath = "/Fresh/LUT/3.png";
    p->filterIntensity = 0.75;
    return p;
}

std::shared_ptr<Collage> fullCollage() {
    auto c = std::make_shared<Collage>();
    c->arrayPhotos = {fullPhoto(), fullPhoto()};
    c->dictRatio = ratio();
    c->backgroundType = 1;
    c->backgroundColor = kRed;
    c->strBackgroundImagePath = "backgroundImage.jpg";
    c->strPatternImagePath = "/BASIC/Main/2.png";
    c->backgroundIntensity = 0.5;
    c->isFreeCollage = true;
    c->arraySticker = {fullSticker()};
    c->arrayText = {fullText(), fullText()};
    // Two cells side by side on the 320 grid, each 160 wide. The vector is named in full because
    // the field is optional: an absent list differs from an empty one.
    c->arrSelectedFrames = std::vector<std::string>{"0_0_160_320", "160_0_160_320"};
    c->layoutWidth = 4;
    c->layoutRadius = 8;
    c->layoutShadow = 0.5;
    c->layoutSpacing = 2;
    // Needed for the four music keys to be written at all.
    c->audioURL = "/docs/MUSIC/a.m4a";
    c->audioItem = foundation::ArchiveMediaItem{42};
    c->startTime = 1.5;
    c->musicVolume = 0.5;
    c->videoVolume = 0.25;
    c->strFilterLUTPath = "/COLOR/LUT/2.png";
    c->filterIntensity = 0.75;
    c->strMemeText = "CAPTION";
    c->memeY = 412;
    return c;
}

// Only the id varies between calls, which lets a test tell two elements of one template apart. The
// live fields asset and viewObjcet stay unset, since they are not archived.
std::shared_ptr<TemplateComponent> fullComponent(int32_t id) {
    auto c = std::make_shared<TemplateComponent>();
    c->userInteraction = true;
    c->templateComponentId = id;
    c->templateId = 77;
    // A negative id, so a change to an unsigned form would be noticed.
    c->parentTemplateId = -1;
    c->type = 2;
    c->indexOfComponent = 3;
    c->frame = {10, 20, 300, 400};
    c->backgroundColor = kRed;
    c->borderColor = kBlue;
    c->borderWidth = 2.5f;
    c->shadowSize = {1, -2};
    c->shadowColor = graphics::Color::black();
    c->cornerRadius = 6;
    c->overlayImage = "overlay.png";
    c->maskImage = "mask.png";
    c->defaultImage = "default.png";
    c->textColor = kBlue;
    c->textFontSize = 36;
    c->textFontName = "Lobster-Regular";
    c->textFontFileName = "Lobster.ttf";
    c->textDefault = "YOUR TEXT";
    c->textNumberOfLines = 2;
    c->textAlignment = 1;
    c->textLimit = 40;
    c->textValidCharacter = "ABC";
    c->textKeyboardType = 4;
    c->textShadowSize = {0.5, 0.5};
    c->textShadowColor = kRed;
    c->textSpacing = 1.5f;
    c->textOutlineWidth = 1.25;
    c->textOutlineColor = graphics::Color::whiteColor();
    // No item in the test library has this identifier, so decoding keeps the text and leaves the
    // asset empty.
    c->assetIdentifier = "LIB-9";
    c->zoomScale = 1.75;
    c->contentOffset = {12, 14};
    c->contentSize = {640, 480};
    return c;
}

std::shared_ptr<TemplateEditor> fullTemplateEditor() {
    auto e = std::make_shared<TemplateEditor>();
    e->templateId = 77;
    e->name = "Summer Sale";
    e->categoryId = 5;
    e->categoryName = "Business";
    e->categoryValue = 3;
    e->value = 9;
    // The space in the name checks that paths are stored as plain text and are not
    // percent-encoded.
    e->zipPath = "https://files.example/Summer Sale.zip";
    e->imagePath = "https://files.example/Summer Sale.jpeg";
    e->size = {1080, 1350};
    e->type = 1;
    e->progress = 1;
    e->isZipRequire = true;
    e->isVideoSupported = true;
    e->needToDownload = 1;
    e->backgroundType = 1;
    e->backgroundColor = kBlue;
    e->strBackgroundImagePath = "never.jpg";
    e->strPatternImagePath = "/BASIC/Main/5.png";
    e->backgroundIntensity = 0.5;
    e->components = {fullComponent(11), fullComponent(12)};
    e->thumbURL = "https://img.example/t.jpg";
    e->imageURL = "https://img.example/i.jpg";
    e->widthScale = 0.5f;
    e->position = {8, 9};
    e->strFilterLUTPath = "/COLOR/LUT/1.png";
    e->filterIntensity = 0.5;
    e->arrayText = {fullText()};
    e->arraySticker = {fullSticker()};
    return e;
}

// Nests one full record of each editor kind, so archiving a single draft passes through the
// encoders of all the records inside it.
std::shared_ptr<Draft> fullDraft() {
    auto d = std::make_shared<Draft>();
    d->draftName = "1700000000.123456";
    // Needs double precision: near 721 million a 32-bit float can hold only steps of 64 seconds,
    // so the exact comparison after decoding fails if the date is narrowed.
    d->draftDate = foundation::Date{721234567.123456789};
    d->draftType = 0;
    d->draftPath = "reserved";
    d->draftThumbPath = "DraftThumb.png";
    d->draftImage = fullImageEditor();
    d->draftVideo = fullVideoEditor();
    d->draftCollage = fullCollage();
    d->draftTemplate = fullTemplateEditor();
    return d;
}

// Archives one record as the root object. A failure is reported through EXPECT and gives an empty
// string, so the caller goes on and its own checks fail as well, with the archiver's message
// already printed.
std::string archive(const std::shared_ptr<foundation::Archivable>& record) {
    std::string error;
    auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue(record), &error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

// Archives and decodes a record, asking for class T. A failed decode is reported here but still
// returns null, so a test that goes on to read many fields asserts the pointer first.
template <class T>
std::shared_ptr<T> archiveRoundTrip(const std::shared_ptr<T>& record) {
    std::string error;
    auto back = foundation::KeyedUnarchiver::unarchivedObjectOfClass<T>(archive(record), &error);
    EXPECT_TRUE(back) << error;
    return back;
}

// The root record's own entries in the archive.
foundation::PropertyList::Dictionary rootEntries(const std::shared_ptr<foundation::Archivable>& record) {
    auto tree = foundation::KeyedArchiver::archivedPropertyList(foundation::ArchiveValue(record));
    EXPECT_TRUE(tree);
    // Under $top the entry "root" is not the record but a UID, which is an index into the $objects
    // array where the record's dictionary lies.
    const auto* top = tree->find("$top");
    const auto* objects = tree->find("$objects");
    uint64_t root = top->find("root")->uid()->value;
    // Returns a copy, because the tree that holds the dictionary goes away when the function
    // returns.
    return *(*objects->array())[root].dictionary();
}

// Looks a key up without failing on an absent one, which gives a shared default value instead. The
// result refers into the dictionary, so a dictionary passed as a temporary may be read only within
// the same expression.
const foundation::PropertyList& entry(const foundation::PropertyList::Dictionary& d, const std::string& key) {
    static const foundation::PropertyList missing;
    auto it = d.find(key);
    return it == d.end() ? missing : it->second;
}

// Elements look their photos up in the library while decoding: each test
// has a container and a library of its own.
class RecordArchiveTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        // Has to run first: the folders below are made inside tempDir_, which comes from AppTest.
        AppTest::SetUp();
        // Decoding finds the type to build from the class name in the archive, so the record
        // classes must be registered before a test reads one back.
        ArchivedRecords::registerClasses();
        std::filesystem::create_directories(tempDir_ / "Pictures");
        std::filesystem::create_directories(tempDir_ / "Videos");
        // Points the shared library at two empty folders of this test, so that asset lookups
        // depend only on files the test puts there.
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{tempDir_ / "Pictures", tempDir_ / "Videos"});
    }
    void TearDown() override {
        // Undoes the library setting before the base class takes down its part, in the reverse
        // order of SetUp.
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
        AppTest::TearDown();
    }
};

// ---- Keys: every record writes exactly the keys of its stored format.

struct KeyCase {
    const char* record;
    // A function rather than a finished record, so each record is built only when its row is run.
    std::function<std::shared_ptr<foundation::Archivable>()> make;
    std::vector<std::string> keys;  // in archive order
};

TEST_F(RecordArchiveTest, EachRecordWritesExactlyItsKeysAndClassName) {
    const std::vector<std::string> adjustments = {
        "valueSaturation", "valueExposure", "valueSepia",    "valueWarmth",    "valueSelectiveBlur",
        "valueTint",       "valueVigneta",  "valueContrast", "valueBrightness", "valueSharpen",
        "valueHighlights", "valueShadow",   "valueGrain"};
    // Joins three key lists. The first is taken by value and extended, so the shared list of
    // adjustments stays unchanged for the next record.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b, std::vector<std::string> c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    // A time is not stored as one object but as four separate keys with its name as prefix, for
    // example "startTime.value" and "startTime.timescale".
    auto timeKeys = [](const std::string& k) {
        return std::vector<std::string>{k + ".value", k + ".timescale", k + ".flags", k + ".epoch"};
    };
    // filteredURL is left out on purpose: the full clip sets it, so its key would turn up as an
    // extra one if it were archived.
    std::vector<std::string> clipKeys = {"originalURL", "mainURL", "transform", "blurURL", "rectVideo", "videoBounds",
                                         "videoCenter", "originalVideoSize", "thumbImage", "speed", "zoomLevel",
                                         "videoLength", "videoOrientation", "noOfFrame"};
    // Two times of four keys each and three flags join the fourteen above, which makes 25 keys for
    // a clip.
    for (auto k : {"videoStartTime", "videoEndTime"})
        for (auto& t : timeKeys(k)) clipKeys.push_back(t);
    for (auto k : {"isCut", "isStartImage", "isEndImage"}) clipKeys.push_back(k);
    std::vector<std::string> photoKeys = {"strImagePath", "strSubImagePath", "url", "assetIdentifier", "imageBound",
                                          "imageCenter", "imageTransform", "borderColor", "borderSize", "indexPath",
                                          "zoomScale", "contentOffset", "contentSize", "strVideoPath",
                                          "strFilterLUTPath", "filterIntensity"};
    // Three times of four keys each; with the sixteen keys above and the two below a photo has 30.
    for (auto k : {"startTime", "endTime", "videoTime"})
        for (auto& t : timeKeys(k)) photoKeys.push_back(t);
    photoKeys.push_back("videoLength");
    photoKeys.push_back("videoVolume");

    // Each row pairs a fully set record with its complete key list, so a key that is new, renamed
    // or dropped fails here. A field name and its key can differ: the field text is stored as
    // "Text". The rows for VideoEditor and Collage include the music keys because their builders
    // set audioURL.
    const KeyCase cases[] = {
        {"Text", [] { return fullText(); },
         {"Text", "finalWidth", "TextOpacity", "TextSpacing", "TextShadowOffset", "TextOutlineWidth",
          "TextBackgroundOpacity", "TextColor", "TextShadowColor", "TextOutlineColor", "TextBackgroundColor",
          "TextFont", "TextAlignment", "TextFrame", "TextBound", "TextCenter", "TextTransform", "isMeme",
          "isFeatherEnable", "tag", "TextLineSpacing"}},
        {"Sticker", [] { return fullSticker(); },
         {"StickerPath", "StickerBound", "StickerFrame", "StickerCenter", "StickerTransform", "isColor",
          "isBackgroundRemoved", "StickerAlpha", "StickerColor"}},
        {"ImageEditor", [] { return fullImageEditor(); },
         with({"strImagePath", "strSubImagePath", "imageBound", "imageCenter", "imageTransform", "dictRatio",
               "backgroundType", "backgroundColor", "strBackgroundImagePath", "strPatternImagePath",
               "backgroundIntensity", "isShadow"},
              adjustments,
              {"strFilterLUTPath", "filterIntensity", "strOverlayPath", "overlayType", "strFrameIndex", "strMemeText",
               "memeY", "arraySticker", "arrayText"})},
        {"VideoEditor", [] { return fullVideoEditor(); },
         with({"arrayVideos", "arrayTransitions", "transitionDuration", "dictRatio", "backgroundType",
               "backgroundColor", "strBackgroundImagePath", "strPatternImagePath", "backgroundIntensity"},
              adjustments,
              {"strFilterLUTPath", "filterIntensity", "strMemeText", "memeY", "arraySticker", "arrayText",
               "audioURL", "audioItem", "startTime", "musicVolume", "videoVolume"})},
        {"VideoObject", [] { return fullClip(); }, clipKeys},
        {"Collage", [] { return fullCollage(); },
         {"arrayPhotos", "dictRatio", "backgroundType", "backgroundColor", "strBackgroundImagePath",
          "strPatternImagePath", "backgroundIntensity", "isFreeCollage", "arraySticker", "arrayText",
          "arrSelectedFrames", "layoutWidth", "layoutRadius", "layoutShadow", "layoutSpacing", "audioURL",
          "audioItem", "startTime", "musicVolume", "videoVolume", "strFilterLUTPath", "filterIntensity",
          "strMemeText", "memeY"}},
        {"Photo", [] { return fullPhoto(); }, photoKeys},
        {"TemplateComponent", [] { return fullComponent(1); },
         {"userInteraction", "templateComponentId", "templateId", "parentTemplateId", "type", "indexOfComponent",
          "frame", "backgroundColor", "borderColor", "borderWidth", "shadowSize", "shadowColor", "cornerRadius",
          "overlayImage", "maskImage", "defaultImage", "textColor", "textFontSize", "textFontName",
          "textFontFileName", "textDefault", "textNumberOfLines", "textAlignment", "textLimit",
          "textValidCharacter", "textKeyboardType", "textShadowSize", "textShadowColor", "textSpacing",
          "textOutlineWidth", "textOutlineColor", "assetIdentifier", "zoomScale", "contentOffset", "contentSize"}},
        {"TemplateEditor", [] { return fullTemplateEditor(); },
         {"templateId", "name", "categoryId", "categoryName", "categoryValue", "value", "zipPath", "imagePath", "size", "type", "progress",
          "isZipRequire", "isVideoSupported", "needToDownload", "backgroundType", "backgroundColor",
          "strBackgroundImagePath", "strPatternImagePath", "backgroundIntensity", "components", "thumbURL",
          "imageURL", "widthScale", "position", "strFilterLUTPath", "filterIntensity", "arrayText",
          "arraySticker"}},
        {"Draft", [] { return fullDraft(); },
         {"draftName", "draftDate", "draftType", "draftPath", "draftThumbPath", "draftImage", "draftVideo",
          "draftCollage", "draftTemplate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        auto record = c.make();
        EXPECT_EQ(record->className(), c.record);
        auto entries = rootEntries(record);
        std::set<std::string> stored;
        for (const auto& [k, v] : entries)
            if (k != "$class") stored.insert(k);
        // Both sides are sets, so this compares which keys exist and not the order in which they
        // were written.
        EXPECT_EQ(stored, std::set<std::string>(c.keys.begin(), c.keys.end()));
        // The archive's $classes entry names the record class.
        auto tree = foundation::KeyedArchiver::archivedPropertyList(foundation::ArchiveValue(record));
        // The index comes from the first archive and is used in the second one. This works because
        // archiving the same unchanged record again puts its objects in the same order.
        uint64_t classRef = entries.at("$class").uid()->value;
        const auto& classEntry = (*tree->find("$objects")->array())[classRef];
        EXPECT_EQ(*classEntry.find("$classname")->string(), c.record);
    }
}

TEST_F(RecordArchiveTest, MusicKeysAreWrittenOnlyWithMusic) {
    const std::vector<std::string> musicKeys = {"audioItem", "startTime", "musicVolume", "videoVolume"};
    auto videoEditor = [](bool music) {
        auto e = std::make_shared<VideoEditor>();
        if (music) e->audioURL = "/docs/MUSIC/a.m4a";
        // Set with and without music, so that a key left out can only be due to the empty
        // audioURL. With music even this default item is written.
        e->audioItem = foundation::ArchiveMediaItem{};
        e->startTime = e->musicVolume = e->videoVolume = 0.5;
        return std::static_pointer_cast<foundation::Archivable>(e);
    };
    auto collage = [](bool music) {
        auto c = std::make_shared<Collage>();
        if (music) c->audioURL = "/docs/MUSIC/a.m4a";
        c->audioItem = foundation::ArchiveMediaItem{};
        c->startTime = c->musicVolume = c->videoVolume = 0.5;
        return std::static_pointer_cast<foundation::Archivable>(c);
    };
    const std::pair<const char*, std::function<std::shared_ptr<foundation::Archivable>(bool)>> cases[] = {
        {"VideoEditor", videoEditor},
        {"Collage", collage},
    };
    for (const auto& [name, make] : cases) {
        for (bool music : {false, true}) {
            SCOPED_TRACE(std::string(name) + (music ? " with music" : " without music"));
            auto entries = rootEntries(make(music));
            // Counts keys instead of reading values, since an absent key and a stored zero would
            // decode alike.
            for (const auto& key : musicKeys) EXPECT_EQ(entries.count(key), music ? 1u : 0u) << key;
        }
    }
}

// ---- Round trips: archived, read back and archived again, nothing changes.

TEST_F(RecordArchiveTest, EveryRecordRoundTripsWithAllFieldsSet) {
    // Covers CollageObject too, which the key test above does not list. The common return type
    // lets one loop treat all the records alike.
    const std::pair<const char*, std::function<std::shared_ptr<foundation::Archivable>()>> cases[] = {
        {"Text", [] { return fullText(); }},
        {"Sticker", [] { return fullSticker(); }},
        {"ImageEditor", [] { return fullImageEditor(); }},
        {"VideoObject", [] { return fullClip(); }},
        {"CollageObject", [] { return fullCollageCell(); }},
        {"VideoEditor", [] { return fullVideoEditor(); }},
        {"Photo", [] { return fullPhoto(); }},
        {"Collage", [] { return fullCollage(); }},
        {"TemplateComponent", [] { return fullComponent(3); }},
        {"TemplateEditor", [] { return fullTemplateEditor(); }},
        {"Draft", [] { return fullDraft(); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        std::string first = archive(make());
        std::string error;
        // No class is asked for here, so the decoder has to choose the type from the archived name
        // alone; the className check below shows that it chose correctly.
        auto back = foundation::KeyedUnarchiver::unarchivedValue(first, &error);
        // Ends the whole test, not just this row, because the value is dereferenced next.
        ASSERT_TRUE(back) << error;
        auto record = back->object<foundation::Archivable>();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->className(), name);
        // Comparing whole archives covers every stored field without naming it. It cannot see a
        // field that is left out of the archive or two keys exchanged the same way on both sides;
        // the key test and the field test cover those cases.
        EXPECT_EQ(archive(record), first);
    }
}

// Compares decoded values with the literals in the builders, so a change to a builder usually
// needs a change here. One draft reaches all the nested records, and the last item of a list is
// often the one checked, to show that the later items are read as well.
TEST_F(RecordArchiveTest, DecodedFieldsEqualTheSavedOnes) {
    auto draft = archiveRoundTrip(fullDraft());
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->draftName, "1700000000.123456");
    EXPECT_EQ(draft->draftDate, foundation::Date{721234567.123456789});
    EXPECT_EQ(draft->draftPath, "reserved");
    EXPECT_EQ(draft->draftThumbPath, "DraftThumb.png");

    auto& image = *draft->draftImage;
    EXPECT_EQ(image.imageTransform, kTurn);
    EXPECT_EQ(image.dictRatio, ratio());
    EXPECT_EQ(image.backgroundColor, kRed);
    // The thirteenth and last adjustment, 1 + 13 * 0.25; it is wrong if any value was assigned to
    // the wrong key along the way to it.
    EXPECT_EQ(image.valueGrain, 4.25);
    EXPECT_EQ(image.strFrameIndex, 5u);
    ASSERT_EQ(image.arraySticker.size(), 2u);
    // Equal contents must not be merged into one object, or editing one sticker would change the
    // other.
    EXPECT_NE(image.arraySticker[0], image.arraySticker[1]);
    EXPECT_EQ(image.arraySticker[1]->StickerPath, "EMOJI/Main/3.png");
    EXPECT_EQ(image.arraySticker[1]->StickerTransform, kTurn);
    ASSERT_EQ(image.arrayText.size(), 1u);
    const Text& text = *image.arrayText[0];
    EXPECT_EQ(text.text, "Hello");
    EXPECT_EQ(text.TextShadowOffset, (Size{2.5, -3}));
    EXPECT_EQ(text.TextFont, graphics::Font("CircularStd-Bold", 24));
    EXPECT_EQ(text.TextFrame, Rect(10, 20, 30, 40));
    EXPECT_EQ(text.TextCenter, (Point{25, 40}));
    EXPECT_EQ(text.tag, 7u);
    EXPECT_EQ(text.TextLineSpacing, 6.5);
    EXPECT_TRUE(text.isMeme && text.isFeatherEnable);

    auto& video = *draft->draftVideo;
    ASSERT_EQ(video.arrayVideos.size(), 3u);
    EXPECT_EQ(video.arrayTransitions, (std::vector<int64_t>{3, 11}));
    EXPECT_EQ(video.audioURL, std::filesystem::path("/docs/MUSIC/song.m4a"));
    EXPECT_EQ(video.audioItem->persistentID, 123456789012345ull);
    EXPECT_EQ(video.startTime, 4.5);
    const VideoObject& clip = *video.arrayVideos[2];
    EXPECT_EQ(clip.mainURL, std::filesystem::path("/docs/VIDEOS/first clip.mov"));
    EXPECT_EQ(clip.blurURL, std::filesystem::path("/docs/tmp/blur.mov"));
    // The builder did set this field, so its absence shows that the archive leaves it out.
    EXPECT_FALSE(clip.filteredURL);
    EXPECT_EQ(clip.videoStartTime, media::Time(1200, 600));
    EXPECT_EQ(clip.videoEndTime.timescale, 600);
    // Value and timescale are checked apart, because 7500 / 600 could also be written as 25 / 2,
    // which is the same moment in another form.
    EXPECT_EQ(clip.videoEndTime.value, 7500);
    EXPECT_EQ(clip.videoOrientation, -3);
    EXPECT_EQ(clip.noOfFrame, 9u);
    ASSERT_TRUE(clip.thumbImage);
    EXPECT_EQ(clip.thumbImage->pixelWidth(), 4);
    EXPECT_EQ(clip.thumbImage->scale(), 2);

    auto& collage = *draft->draftCollage;
    EXPECT_TRUE(collage.isFreeCollage);
    EXPECT_EQ(collage.arrSelectedFrames, (std::vector<std::string>{"0_0_160_320", "160_0_160_320"}));
    EXPECT_EQ(collage.layoutSpacing, 2u);
    const Photo& cell = *collage.arrayPhotos[1];
    EXPECT_EQ(cell.assetIdentifier, "ABC-123/L0/001");
    EXPECT_EQ(cell.indexPath->indexes, (std::vector<int64_t>{0, 4}));
    // 5 * 600 = 3000 units.
    EXPECT_EQ(cell.videoTime, media::Time(3000, 600));
    EXPECT_EQ(cell.contentSize, (Size{200, 300}));
    EXPECT_EQ(cell.strVideoPath, "cell-0.mov");
    EXPECT_EQ(cell.strFilterLUTPath, "/Fresh/LUT/3.png");
    EXPECT_EQ(cell.filterIntensity, 0.75);

    auto& tmpl = *draft->draftTemplate;
    EXPECT_EQ(tmpl.zipPath, "https://files.example/Summer Sale.zip");
    EXPECT_EQ(tmpl.thumbURL, "https://img.example/t.jpg");
    EXPECT_EQ(tmpl.backgroundType, 1u);
    ASSERT_EQ(tmpl.components.size(), 2u);
    const TemplateComponent& element = *tmpl.components[1];
    // The builder gave the two elements the ids 11 and 12, so this also shows that their order was
    // kept.
    EXPECT_EQ(element.templateComponentId, 12);
    EXPECT_EQ(element.parentTemplateId, -1);
    EXPECT_EQ(element.borderWidth, 2.5f);
    EXPECT_EQ(element.textKeyboardType, 4);
    EXPECT_EQ(element.assetIdentifier, "LIB-9");
    EXPECT_EQ(element.contentOffset, (Point{12, 14}));
    EXPECT_EQ(element.viewObjcet.lock(), nullptr);
}

// ---- Value forms and widths.

TEST_F(RecordArchiveTest, DoublesAreStoredAsThirtyTwoBitFloats) {
    // Each record's real-valued fields hold 0.1 and are stored as the
    // nearest 32-bit float.
    auto text = std::make_shared<Text>();
    // The double 0.1 has no exact binary form, and neither has the float, but the two differ. That
    // makes it a good probe: a value kept at 64 bits would read back as 0.1 and fail.
    text->finalWidth = text->TextOpacity = text->TextSpacing = text->TextOutlineWidth =
        text->TextBackgroundOpacity = 0.1;
    auto sticker = std::make_shared<Sticker>();
    sticker->StickerAlpha = 0.1;
    auto clip = std::make_shared<VideoObject>();
    clip->speed = clip->zoomLevel = clip->videoLength = 0.1;
    auto image = std::make_shared<ImageEditor>();
    image->valueBrightness = image->backgroundIntensity = image->filterIntensity = image->memeY = 0.1;
    auto video = std::make_shared<VideoEditor>();
    // Without a URL the start time and the volumes would not be written, and there would be
    // nothing to look at.
    video->audioURL = "/a.m4a";
    video->transitionDuration = video->valueSharpen = video->startTime = video->musicVolume = video->videoVolume = 0.1;
    auto photo = std::make_shared<Photo>();
    photo->borderSize = photo->zoomScale = photo->videoLength = photo->videoVolume = 0.1;
    auto collage = std::make_shared<Collage>();
    // Needed here for startTime, which is one of the music keys.
    collage->audioURL = "/a.m4a";
    collage->layoutWidth = collage->layoutRadius = collage->layoutShadow = collage->startTime = 0.1;
    auto element = std::make_shared<TemplateComponent>();
    // These fields are floats already, so 0.1f is stored as it is; the two doubles on the next
    // line are narrowed.
    element->borderWidth = element->cornerRadius = element->textFontSize = element->textSpacing = 0.1f;
    element->textOutlineWidth = element->zoomScale = 0.1;
    auto editor = std::make_shared<TemplateEditor>();
    editor->progress = editor->widthScale = 0.1f;
    editor->backgroundIntensity = editor->filterIntensity = 0.1;

    const std::pair<std::shared_ptr<foundation::Archivable>, std::vector<std::string>> cases[] = {
        {text, {"finalWidth", "TextOpacity", "TextSpacing", "TextOutlineWidth", "TextBackgroundOpacity"}},
        {sticker, {"StickerAlpha"}},
        {clip, {"speed", "zoomLevel", "videoLength"}},
        {image, {"valueBrightness", "backgroundIntensity", "filterIntensity", "memeY"}},
        {video, {"transitionDuration", "valueSharpen", "startTime", "musicVolume", "videoVolume"}},
        {photo, {"borderSize", "zoomScale", "videoLength", "videoVolume"}},
        {collage, {"layoutWidth", "layoutRadius", "layoutShadow", "startTime"}},
        {element, {"borderWidth", "cornerRadius", "textFontSize", "textSpacing", "textOutlineWidth", "zoomScale"}},
        {editor, {"progress", "widthScale", "backgroundIntensity", "filterIntensity"}},
    };
    for (const auto& [record, keys] : cases) {
        auto entries = rootEntries(record);
        for (const auto& key : keys) {
            EXPECT_EQ(entry(entries, key).type(), foundation::PropertyList::Type::Real) << record->className() << " " << key;
            // An exact comparison is intended: this is the 32-bit float nearest to 0.1, widened to
            // a double.
            EXPECT_EQ(entry(entries, key).realValue(), 0.10000000149011612) << record->className() << " " << key;
        }
    }
    // The loss shows in the decoded field as well, so after one save a value may no longer equal
    // the double that was set. Further saves leave it alone, because it is now exact at 32 bits.
    EXPECT_EQ(archiveRoundTrip(image)->valueBrightness, 0.10000000149011612);
    EXPECT_EQ(archiveRoundTrip(text)->TextOpacity, 0.10000000149011612);
    auto opacity = std::make_shared<Text>();
    opacity->TextOpacity = 0.3;
    // The same with 0.3, whose nearest float lies slightly above it.
    EXPECT_EQ(archiveRoundTrip(opacity)->TextOpacity, 0.30000001192092896);
    EXPECT_EQ(archiveRoundTrip(clip)->speed, 0.10000000149011612);
    auto clip15 = std::make_shared<VideoObject>();
    clip15->speed = 1.5;
    // 1.5 is exact in both widths, so values of this kind come back unchanged.
    EXPECT_EQ(archiveRoundTrip(clip15)->speed, 1.5);
}

TEST_F(RecordArchiveTest, StoredFormsOfIntegersStringsAndGeometry) {
    auto image = std::make_shared<ImageEditor>();
    image->strFrameIndex = 5;
    auto entries = rootEntries(image);
    // An assertion, so that the number is read only from an entry of the integer type.
    ASSERT_EQ(entry(entries, "strFrameIndex").type(), foundation::PropertyList::Type::Integer);
    EXPECT_EQ(entry(entries, "strFrameIndex").integerValue(), 5);

    auto text = fullText();
    auto tree = foundation::KeyedArchiver::archivedPropertyList(foundation::ArchiveValue(text));
    const auto& objects = *tree->find("$objects")->array();
    // The references found in these entries index the objects array of the tree above. Both come
    // from the same unchanged record, so the positions agree.
    auto textEntries = rootEntries(text);
    // Geometry is not written in place: the key holds a UID, and the object it points to is a
    // string.
    auto offsetRef = entry(textEntries, "TextShadowOffset").uid();
    ASSERT_TRUE(offsetRef);
    // Whole numbers are written without a decimal point, so -3 stays "-3" next to "2.5".
    EXPECT_EQ(*objects[offsetRef->value].string(), "{2.5, -3}");
    auto frameRef = entry(textEntries, "TextFrame").uid();
    ASSERT_TRUE(frameRef);
    // A rect nests its origin and its size as two pairs inside one outer pair of braces.
    EXPECT_EQ(*objects[frameRef->value].string(), "{{10, 20}, {30, 40}}");

    auto editor = fullTemplateEditor();
    // The entries are a temporary here; the number is read before the statement ends and the
    // dictionary goes away.
    EXPECT_EQ(entry(rootEntries(editor), "backgroundType").integerValue(), 1);
}

TEST_F(RecordArchiveTest, AClipsFilteredFileIsNeverArchivedButACopyCarriesIt) {
    auto clip = fullClip();
    // The copy is a clip of its own with the same field values, including those that the archive
    // leaves out. This makes copying different from a trip through the archive.
    auto copy = clip->copy();
    EXPECT_NE(copy, clip);
    EXPECT_EQ(copy->filteredURL, clip->filteredURL);
    EXPECT_EQ(copy->thumbImage, clip->thumbImage);  // shared, not duplicated
    EXPECT_EQ(copy->videoEndTime, clip->videoEndTime);
    // Changing the copy must leave the original's URL alone, as the next line checks.
    copy->blurURL = "/elsewhere.mov";
    EXPECT_EQ(clip->blurURL, std::filesystem::path("/docs/tmp/blur.mov"));

    auto back = archiveRoundTrip(clip);
    EXPECT_FALSE(back->filteredURL);
    // The blur URL is archived while the filtered one is not, so only the latter has to be made
    // again after loading.
    EXPECT_EQ(back->blurURL, clip->blurURL);
}

TEST_F(RecordArchiveTest, MusicFieldsAreWrittenOnlyWithMusic) {
    auto editor = std::make_shared<VideoEditor>();
    // These values are set without any audioURL, so they are dropped on saving and the decoded
    // record shows zeros instead of 3 and 0.5. Anyone who needs them kept must set the URL as
    // well.
    editor->startTime = 3;
    editor->musicVolume = 0.5;
    editor->videoVolume = 0.5;
    auto entries = rootEntries(editor);
    for (auto key : {"startTime", "musicVolume", "videoVolume"}) EXPECT_EQ(entries.count(key), 0u) << key;
    auto back = archiveRoundTrip(editor);
    EXPECT_FALSE(back->audioURL);
    EXPECT_FALSE(back->audioItem);
    EXPECT_EQ(back->startTime, 0);
    EXPECT_EQ(back->musicVolume, 0);
    EXPECT_EQ(back->videoVolume, 0);
}

// ---- Absent keys: a record archived with nothing in it reads back as zeros.

// A record of the given class name with no keys at all.
struct Empty : foundation::Archivable {
    std::string name;
    // The name is given at run time, so one type can pose as any record class in an archive.
    explicit Empty(std::string n) : name(std::move(n)) {}
    std::string className() const override { return name; }
    // Writes nothing, which leaves the record's dictionary without a single field key.
    void encodeWithCoder(foundation::KeyedArchiver&) const override {}
    void initWithCoder(foundation::KeyedUnarchiver&) override {}
};

// Archives an Empty under T's class name, so that the decoder builds a real T and runs its
// initWithCoder against keys that are all absent. This shows what decoding sets, which can differ
// from the defaults of a newly made record.
template <class T>
std::shared_ptr<T> fromEmpty() {
    auto bytes = foundation::KeyedArchiver::archivedData(
        foundation::ArchiveValue(std::make_shared<Empty>(T::kClassName)));
    return foundation::KeyedUnarchiver::unarchivedObjectOfClass<T>(*bytes);
}

TEST_F(RecordArchiveTest, AbsentKeysDecodeAsZeroValues) {
    // An absent transform reads as six zeros, which is not the identity: it would map every point
    // to the origin. Code that uses a decoded transform has to allow for that.
    const AffineTransform zero{0, 0, 0, 0, 0, 0};
    auto draft = fromEmpty<Draft>();
    ASSERT_TRUE(draft);
    EXPECT_FALSE(draft->draftName || draft->draftDate || draft->draftThumbPath);
    EXPECT_EQ(draft->draftType, 0u);
    EXPECT_FALSE(draft->draftImage || draft->draftVideo || draft->draftCollage || draft->draftTemplate);

    auto image = fromEmpty<ImageEditor>();
    EXPECT_FALSE(image->dictRatio || image->backgroundColor || image->strFilterLUTPath);
    EXPECT_EQ(image->valueContrast, 0);  // not the slider's neutral value
    EXPECT_EQ(image->imageTransform, zero);
    EXPECT_TRUE(image->arraySticker.empty() && image->arrayText.empty());

    auto text = fromEmpty<Text>();
    EXPECT_EQ(text->TextShadowOffset, Size{});
    EXPECT_FALSE(text->TextFont || text->TextColor || text->text);
    EXPECT_EQ(text->TextLineSpacing, 0);  // archives from before the field
    EXPECT_EQ(text->TextTransform, zero);

    auto clip = fromEmpty<VideoObject>();
    // With the four keys of a time absent, the result is an invalid time and not time zero, so
    // isValid tells the two apart.
    EXPECT_FALSE(clip->videoStartTime.isValid() || clip->videoEndTime.isValid());
    EXPECT_FALSE(clip->originalURL || clip->thumbImage);
    // A clip made from a movie file starts with speed 1, but an absent key gives 0; dividing by
    // this speed needs a check first.
    EXPECT_EQ(clip->speed, 0);

    auto photo = fromEmpty<Photo>();
    EXPECT_FALSE(photo->startTime.isValid());
    EXPECT_FALSE(photo->indexPath);
    EXPECT_FALSE(photo->strVideoPath || photo->strFilterLUTPath || photo->filterIntensity);  // older drafts

    auto collage = fromEmpty<Collage>();
    EXPECT_FALSE(collage->isFreeCollage);
    // Absent frames give an empty optional, not a list without entries.
    EXPECT_FALSE(collage->arrSelectedFrames);

    auto element = fromEmpty<TemplateComponent>();
    // The absent key gives 0 and not the -1 that other elements in these tests carry as their
    // parent id.
    EXPECT_EQ(element->parentTemplateId, 0);
    EXPECT_FALSE(element->assetIdentifier || element->asset);

    auto editor = fromEmpty<TemplateEditor>();
    EXPECT_TRUE(editor->components.empty());
    EXPECT_EQ(editor->categoryValue, 0);  // archives from before these keys
    EXPECT_EQ(editor->value, 0);
    EXPECT_EQ(editor->size, Size{});
}

TEST_F(RecordArchiveTest, AnUnreadableShadowOffsetDecodesAsZero) {
    // A text whose offset string holds no numbers, and one with a number for
    // another key's kind: both read as a zero offset.
    struct OddText : foundation::Archivable {
        foundation::ArchiveValue offset;
        std::string className() const override { return "Text"; }
        // Only this key is written, with whatever value the loop below supplies; the other fields
        // take the path for absent keys.
        void encodeWithCoder(foundation::KeyedArchiver& c) const override { c.encodeObject("TextShadowOffset", offset); }
        void initWithCoder(foundation::KeyedUnarchiver&) override {}
    };
    // The first value is a string that cannot be parsed, the second an object of another kind,
    // here a colour. Neither makes the decode fail: the text is still built, and just this field
    // falls back to zero.
    for (auto value : {foundation::ArchiveValue("not a size"), foundation::ArchiveValue(foundation::ArchiveColor{})}) {
        auto odd = std::make_shared<OddText>();
        odd->offset = value;
        auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue(odd));
        auto text = foundation::KeyedUnarchiver::unarchivedObjectOfClass<Text>(*bytes);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->TextShadowOffset, Size{});
    }
}

// Follows one slot through three states: its picture is in the library, the picture has been
// deleted, and the identifier was unknown from the start. The asset is looked up on each decode
// and is not part of the archive.
TEST_F(RecordArchiveTest, AFilledSlotFindsItsLibraryItemAgainWhileItIsThere) {
    auto picture = tempDir_ / "Pictures" / "beach.png";
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(8, 6, kBlue), picture));
    auto items = photos::PhotoLibrary::shared()->fetchAssets();
    // The picture just written is the only file in the two folders, so the list has exactly one
    // entry and the index 0 below is valid.
    ASSERT_EQ(items.size(), 1u);

    auto element = fullComponent(4);
    // Replaces the builder's made-up identifier with the one that the library gave this file.
    element->assetIdentifier = items[0]->localIdentifier;
    auto filled = archiveRoundTrip(element);
    ASSERT_TRUE(filled->asset);
    // The path proves that the lookup reached the file on disk and did not just return some asset.
    EXPECT_EQ(filled->asset->filePath, picture);

    // Nothing else changes: the element and its identifier stay the same, so any difference in the
    // next decode is due to the deleted file.
    std::filesystem::remove(picture);  // gone from the device's library
    auto empty = archiveRoundTrip(element);
    // The identifier outlives the picture, so the slot still records what it held even though
    // there is nothing to show.
    EXPECT_EQ(empty->assetIdentifier, items[0]->localIdentifier);
    EXPECT_FALSE(empty->asset);
    EXPECT_FALSE(archiveRoundTrip(fullComponent(5))->asset);  // an identifier the library never had
}

}  // namespace
