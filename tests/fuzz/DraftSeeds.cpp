// Writes the draft seeds of the fuzz targets with the app's own writers:
// a photo, a video, a free collage, a grid collage, a video collage (a
// movie cell and a picture cell) and a template draft saved through the
// draft archive in a scratch container. Each folder's record becomes a
// draft_contents seed and the stored list of all six the draft_list seed
// "every-type".
//
//   fuzz_draft_seeds tests/fuzz/corpus

#include <cstdio>
#include <fstream>

#include "editors/collage/CollageDraftStore.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace velta;
namespace fs = std::filesystem;
using foundation::AffineTransform;

// Each picture is 6 by 4 and differs only in its red value, so pictures within a seed can be told
// apart.
graphics::ImagePtr picture(double red) { return graphics::Image::filled(6, 4, graphics::Color::rgba(red, 0.5, 0.2, 1)); }

// A sticker whose picture is written into the draft folder, and a text.
std::shared_ptr<Sticker> sticker(const fs::path& folder) {
    auto s = std::make_shared<Sticker>();
    // The picture goes into the folder passed in, so a caller can build the sticker only inside
    // the saveDraft callback that supplies that folder.
    s->StickerPath = Sticker::writePicture(*picture(0.9), folder);
    s->StickerBound = {0, 0, 40, 40};
    s->StickerFrame = {10, 20, 40, 40};
    // The centre has to agree with the frame: 10 + 40 / 2 = 30 across and 20 + 40 / 2 = 40 down.
    s->StickerCenter = {30, 40};
    s->StickerTransform = AffineTransform::identity();
    s->isColor = true;
    s->StickerAlpha = 1;
    return s;
}

std::shared_ptr<Text> text() {
    auto t = std::make_shared<Text>();
    t->text = "Hello";
    t->TextFrame = {5, 5, 100, 30};
    t->TextBound = {0, 0, 100, 30};
    // The middle of the frame above: 5 + 100 / 2 = 55 and 5 + 30 / 2 = 20.
    t->TextCenter = {55, 20};
    t->TextTransform = AffineTransform::identity();
    t->TextOpacity = 1;
    t->TextColor = graphics::Color::rgba(0, 0, 1, 1);
    t->TextFont = graphics::Font("Roboto-Bold", 24);
    return t;
}

// Turns the result of a save into a bool for main's chain of checks; a null draft is reported here
// with its kind, so main prints nothing more for it.
bool saved(const std::shared_ptr<Draft>& draft, const char* what, const std::string& error) {
    if (draft) return true;
    std::fprintf(stderr, "cannot save the %s draft: %s\n", what, error.c_str());
    return false;
}

bool savePhoto() {
    std::string error;
    // The callback fills in the draft and writes the files it refers to. Its return value tells
    // whether those files were written.
    auto draft = DraftArchive::saveDraft(nullptr, Draft::kTypeImage, [](const fs::path& folder, Draft& d) {
        auto editor = std::make_shared<ImageEditor>();
        editor->strImagePath = "mainImage.jpg";
        editor->strSubImagePath = "subImage.jpg";
        editor->dictRatio = RatioRow{{"ratio", "1:1"}};
        editor->backgroundType = 1;
        editor->strPatternImagePath = "/Hearts/Main/2.png";
        editor->arraySticker = {sticker(folder)};
        editor->arrayText = {text()};
        d.draftImage = editor;
        // The files take the names stored in the editor above, so the record and the folder agree.
        // If the first write fails, the second is not tried.
        return graphics::ImageCodec::writePNG(*picture(0.1), folder / "mainImage.jpg") &&
               graphics::ImageCodec::writePNG(*picture(0.2), folder / "subImage.jpg");
    }, picture(0.3), &error);
    return saved(draft, "photo", error);
}

bool saveVideo() {
    std::string error;
    auto draft = DraftArchive::saveDraft(nullptr, Draft::kTypeVideo, [](const fs::path& folder, Draft& d) {
        auto editor = std::make_shared<VideoEditor>();
        // Only the paths matter here: this program creates neither clip. The two extensions differ
        // so that the record holds both kinds of name.
        for (const char* file : {"/tmp/clip-one.mp4", "/tmp/clip-two.mov"}) {
            auto clip = VideoObject::videoWithURL(file);
            // With a timescale of 600 both ends are exact: 0.5 * 600 = 300 and 2.0 * 600 = 1200.
            clip->videoStartTime = media::Time::makeWithSeconds(0.5, 600);
            clip->videoEndTime = media::Time::makeWithSeconds(2.0, 600);
            clip->isCut = true;
            clip->speed = 1.5;
            editor->arrayVideos.push_back(clip);
        }
        // Two clips have one join between them, hence a single transition.
        editor->arrayTransitions = {3};
        editor->transitionDuration = 0.5;
        editor->dictRatio = RatioRow{{"ratio", "9:16"}};
        editor->backgroundType = 1;
        editor->backgroundIntensity = 3;
        editor->strPatternImagePath = "/Dots/Main/4.png";
        editor->strFilterLUTPath = "/Warm/LUT/2.png";
        editor->filterIntensity = 0.75;
        editor->strMemeText = "caption";
        editor->arraySticker = {sticker(folder)};
        editor->arrayText = {text()};
        d.draftVideo = editor;
        return true;
    }, picture(0.4), &error);
    return saved(draft, "video", error);
}

CollagePhotoState collagePhoto(double red, int64_t tag) {
    CollagePhotoState p;
    p.image = picture(red);
    // The source picture gets half the red of the shown one, such as 0.3 for 0.6, so the two
    // remain distinct.
    p.sourceImage = picture(red / 2);
    p.bounds = {0, 0, 60, 40};
    // The tag also spreads the photos out: tag 0 is centred at x = 40 and tag 1 at x = 90. Being
    // 60 wide, they overlap by 10.
    p.center = {40 + 50.0 * double(tag), 60};
    p.transform = AffineTransform::identity();
    p.borderColor = graphics::Color::rgba(1, 1, 1, 1);
    p.borderSize = 2;
    p.tag = tag;
    return p;
}

// Makes two of the seeds from one state. Both kinds share the photos, background, caption and
// filter; only the grid kind adds cell positions and a layout.
bool saveCollage(bool free) {
    CollageCanvasState state;
    state.isFreeCollage = free;
    state.photos = {collagePhoto(0.6, 0), collagePhoto(0.7, 1)};
    if (!free) {
        // The second number of each index path equals the photo's tag, and each photo has one
        // entry in arrSelectedFrames; keep the three in step when adding a photo.
        state.photos[0].indexPath = foundation::ArchiveIndexPath{{0, 0}};
        state.photos[1].indexPath = foundation::ArchiveIndexPath{{0, 1}};
        state.photos[1].zoomScale = 1.5;
        state.grid.arrSelectedFrames = std::vector<std::string>{"7_7_306_150", "7_163_306_150"};
        state.grid.layoutWidth = 4;
        state.grid.layoutRadius = 6;
    }
    state.dictRatio = RatioRow{{"ratio", "4:5"}};
    state.background.backgroundColor = graphics::Color::rgba(0.1, 0.1, 0.1, 1);
    state.meme.text = "caption";
    state.meme.y = 200;
    state.thumbnail = picture(0.5);
    state.strFilterLUTPath = "/Warm/LUT/1.png";
    state.filterIntensity = 0.5;
    std::string error;
    // The error is passed by reference and read inside saved(), after the save has run, so its
    // text is current whatever order the arguments are evaluated in.
    return saved(CollageDraftStore::save(state, nullptr, &error), free ? "free collage" : "grid collage", error);
}

// The video collage's cells: each keeps its own file in the folder.
std::shared_ptr<Photo> cell(const fs::path& folder, int64_t index, bool movie) {
    auto photo = std::make_shared<Photo>();
    photo->assetIdentifier = "library-item-" + std::to_string(index);
    photo->indexPath = foundation::ArchiveIndexPath{{0, index}};
    photo->zoomScale = 1.25;
    photo->contentSize = {200, 300};
    photo->strFilterLUTPath = "/Warm/LUT/3.png";
    photo->filterIntensity = 0.5;
    // Gives "cell-0.mp4" for a movie at index 0 and "cell-1.jpg" for a picture at index 1. Only
    // the matching path is set, as a bare name without the folder, and main relies on that to
    // recognise a movie cell.
    const std::string name = "cell-" + std::to_string(index) + (movie ? ".mp4" : ".jpg");
    (movie ? photo->strVideoPath : photo->strImagePath) = name;
    if (movie) {
        photo->startTime = media::Time::makeWithSeconds(0.25, 600);
        photo->endTime = media::Time::makeWithSeconds(1.5, 600);
        photo->videoLength = 2;
        photo->videoVolume = 0.5;
    }
    // Four bytes of placeholder text stand in for the media. The temporary stream closes at the
    // end of the statement, so the file is complete before the cell is returned.
    std::ofstream(folder / name, std::ios::binary) << "cell";
    return photo;
}

bool saveVideoCollage() {
    std::string error;
    auto draft = DraftArchive::saveDraft(nullptr, Draft::kTypeGridCollage, [](const fs::path& folder, Draft& d) {
        auto collage = std::make_shared<Collage>();
        // The movie cell has to come first: this draft has the same type as the grid collage, and
        // main tells them apart by the first cell's video path.
        collage->arrayPhotos = {cell(folder, 0, true), cell(folder, 1, false)};
        collage->arrSelectedFrames = std::vector<std::string>{"7_7_150_306", "163_7_150_306"};
        collage->dictRatio = RatioRow{{"ratio", "1:1"}};
        collage->layoutWidth = 3;
        collage->layoutSpacing = 1;
        collage->backgroundType = 1;
        collage->strPatternImagePath = "/Dots/Main/1.png";
        collage->arraySticker = {sticker(folder)};
        collage->arrayText = {text()};
        d.draftCollage = collage;
        return true;
    }, picture(0.9), &error);
    return saved(draft, "video collage", error);
}

bool saveTemplate() {
    std::string error;
    auto draft = DraftArchive::saveDraft(nullptr, Draft::kTypeTemplate, [](const fs::path& folder, Draft& d) {
        auto editor = std::make_shared<TemplateEditor>();
        editor->name = "party-one";
        editor->categoryName = "Party";
        editor->backgroundColor = graphics::Color::rgba(0.2, 0.3, 0.4, 1);
        editor->arraySticker = {sticker(folder)};
        editor->arrayText = {text()};
        d.draftTemplate = editor;
        return true;
    }, picture(0.8), &error);
    return saved(draft, "template", error);
}

bool copyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    // This call sets ec afresh, so a failure to make the folders shows up only as a failed copy.
    // Existing seeds are replaced, which lets the tool run again over the same corpus.
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

// Indexed by draftType, so the order must follow the type numbers and a new type needs an entry
// here. The video collage has none because it shares the grid collage's type.
const char* kTypeNames[] = {"photo", "video", "free-collage", "grid-collage", "template"};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
    // Must run before the first save, so that the drafts land in a fresh container and the count
    // of six below holds.
    fuzzsupport::useScratchContainer();
    // The chain stops at the first failed save, which has already printed its reason.
    if (!savePhoto() || !saveVideo() || !saveCollage(true) || !saveCollage(false) || !saveVideoCollage() ||
        !saveTemplate()) return 1;
    std::string error;
    auto drafts = DraftArchive::loadDrafts(&error);
    if (!drafts || drafts->size() != 6) {
        std::fprintf(stderr, "the stored list does not hold the six drafts: %s\n", error.c_str());
        return 1;
    }
    // The list is archived from the drafts as loaded, so the seed holds what the app's own reader
    // accepted.
    auto list = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue::Array(drafts->begin(), drafts->end()),
                                                       &error);
    if (!list || !foundation::writeFileAtomically(corpus / "draft_list" / "every-type", *list)) {
        std::fprintf(stderr, "cannot write the list seed: %s\n", error.c_str());
        return 1;
    }
    for (const auto& draft : *drafts) {
        std::string name = kTypeNames[draft->draftType];
        // Without this renaming both collages would be copied to "grid-collage" and the later one
        // would replace the earlier. The empty check guards front().
        if (draft->draftType == Draft::kTypeGridCollage && draft->draftCollage && !draft->draftCollage->arrayPhotos.empty() &&
            draft->draftCollage->arrayPhotos.front()->strVideoPath)
            name = "video-collage";
        // The copy has to happen before main returns, because the scratch folder is removed at
        // exit.
        auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
        if (!folder || !copyFile(*folder / DraftArchive::kRecordFileName,
                             corpus / "draft_contents" / name)) {
            std::fprintf(stderr, "cannot copy the record of a draft of type %llu\n",
                         static_cast<unsigned long long>(draft->draftType));
            return 1;
        }
    }
    return 0;
}
