/*
 * Separates people from the background by seeding OpenCV's grabCut with areas placed around
 * detected faces. segment works at no more than 400 pixels on the longer side, then stretches the
 * result to the picture's full size. requestMask runs it in the background and delivers the mask
 * on the main thread with the id it returned.
 */
#include "platform/imaging/PersonSegmenter.h"

#include <algorithm>
#include <atomic>

#include <opencv2/imgproc.hpp>

#include "platform/foundation/RunLoop.h"
#include "platform/imaging/FaceDetector.h"
#include "platform/imaging/Kernels.h"

namespace imaging {
namespace {

constexpr int kWorkSide = 400;

std::atomic<uint64_t> nextRequestID{1};

// For one face the wide probable area is written first, since the certain areas lie partly inside
// it and later writes win.
void seedFromFace(cv::Mat& mask, const foundation::Rect& face) {
    const int W = mask.cols, H = mask.rows;
    // Holds the corners inside the mask, because OpenCV throws on an area that reaches outside it.
    auto clip = [&](double x0, double y0, double x1, double y1) {
        int a = std::clamp(static_cast<int>(x0), 0, W), b = std::clamp(static_cast<int>(y0), 0, H);
        int c = std::clamp(static_cast<int>(x1), 0, W), d = std::clamp(static_cast<int>(y1), 0, H);
        return cv::Rect(a, b, std::max(0, c - a), std::max(0, d - b));
    };
    const double w = face.width(), h = face.height();
    // May be person: shoulders and body spread below the face.
    mask(clip(face.minX() - 1.2 * w, face.minY() - 0.4 * h, face.maxX() + 1.2 * w, H)).setTo(cv::GC_PR_FGD);
    // Person: the middle of the face, the neck and a torso band.
    mask(clip(face.minX() + 0.2 * w, face.minY() + 0.15 * h, face.maxX() - 0.2 * w, face.maxY())).setTo(cv::GC_FGD);
    mask(clip(face.midX() - 0.15 * w, face.maxY(), face.midX() + 0.15 * w, face.maxY() + 0.5 * h)).setTo(cv::GC_FGD);
    mask(clip(face.midX() - 0.5 * w, face.maxY() + 0.6 * h, face.midX() + 0.5 * w, face.maxY() + 2.0 * h)).setTo(cv::GC_FGD);
}

}  // namespace

std::shared_ptr<PersonMask> PersonSegmenter::segment(const graphics::Image& picture) {
    const int W = picture.pixelWidth(), H = picture.pixelHeight();
    if (W <= 0 || H <= 0) return nullptr;
    cv::Mat bgr = straightBGR(picture);
    // A 1600 x 1200 picture gives 0.25 and is worked on at 400 x 300; smaller pictures are never
    // enlarged.
    double k = std::min(1.0, static_cast<double>(kWorkSide) / std::max(W, H));
    cv::Mat small;
    if (k < 1)
        cv::resize(bgr, small, cv::Size(std::max(1, static_cast<int>(W * k)), std::max(1, static_cast<int>(H * k))), 0, 0, cv::INTER_AREA);
    else
        small = bgr;

    cv::Mat seeds(small.size(), CV_8UC1, cv::Scalar(cv::GC_BGD));
    FaceDetector detector({.minFaceSize = 0.05});
    // Faces are found in the full picture, so their bounds are scaled by k before seeding.
    auto faces = detector.detect(picture);
    for (const auto& f : faces)
        seedFromFace(seeds, foundation::Rect(f.bounds.minX() * k, f.bounds.minY() * k, f.bounds.width() * k, f.bounds.height() * k));
    if (faces.empty())
        seeds(cv::Rect(small.cols / 5, small.rows / 10, std::max(1, small.cols * 3 / 5), small.rows - small.rows / 10)).setTo(cv::GC_PR_FGD);

    auto mask = std::make_shared<PersonMask>();
    mask->width = W;
    mask->height = H;
    mask->pixels.assign(static_cast<size_t>(W) * H, 0);
    if (small.cols >= 4 && small.rows >= 4) {
        cv::Mat bgModel, fgModel;
        try {
            // Rewrites seeds in place with the final labels. Pictures too small for this step keep
            // their seeds as the result.
            cv::grabCut(small, seeds, cv::Rect(), bgModel, fgModel, 4, cv::GC_INIT_WITH_MASK);
        } catch (const cv::Exception&) {
            return nullptr;
        }
    }
    cv::Mat binary = (seeds == cv::GC_FGD) | (seeds == cv::GC_PR_FGD);
    // Wraps the mask's own pixels, so the resize writes straight into them; linear scaling softens
    // the edges.
    cv::Mat full(H, W, CV_8UC1, mask->pixels.data());
    cv::resize(binary, full, full.size(), 0, 0, cv::INTER_LINEAR);
    return mask;
}

// The job does not capture the segmenter, which may be gone before the mask arrives. A null
// picture still completes, with a null mask.
uint64_t PersonSegmenter::requestMask(graphics::ImagePtr picture, Completion completion) {
    uint64_t id = nextRequestID.fetch_add(1);
    lastID_ = id;
    foundation::dispatchBackground([id, picture = std::move(picture), completion = std::move(completion)] {
        std::shared_ptr<const PersonMask> mask = picture ? segment(*picture) : nullptr;
        foundation::dispatchMain([id, mask, completion] {
            if (completion) completion(id, mask);
        });
    });
    return id;
}

}  // namespace imaging
