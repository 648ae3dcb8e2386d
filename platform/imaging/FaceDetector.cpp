/*
 * Finds faces, their eyes and head angles in a picture with OpenCV cascades. detect turns the
 * picture upright, evens out its grey levels and runs detectTurned on it, then again on tilted
 * copies if faces or eyes are lacking, and merges the results by box overlap. With tracking on, it
 * also carries IDs over from the faces of the call before, so the results then depend on the order
 * of calls.
 */
#include "platform/imaging/FaceDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "platform/foundation/Log.h"
#include "platform/imaging/Kernels.h"

namespace imaging {

struct FaceDetector::Cascades {
    cv::CascadeClassifier face, eye;
};

namespace {

constexpr double kDegrees = 180.0 / M_PI;
constexpr double kTiltSearch = 20.0;

cv::Mat upright(const cv::Mat& grey, graphics::Orientation o) {
    cv::Mat out;
    switch (o) {
    case graphics::Orientation::Down:
    case graphics::Orientation::DownMirrored: cv::rotate(grey, out, cv::ROTATE_180); break;
    case graphics::Orientation::Right:
    case graphics::Orientation::RightMirrored: cv::rotate(grey, out, cv::ROTATE_90_CLOCKWISE); break;
    case graphics::Orientation::Left:
    case graphics::Orientation::LeftMirrored: cv::rotate(grey, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    // This shares the pixels instead of copying them, so the flip below writes into the caller's
    // picture for UpMirrored; detect replaces its grey with the result anyway.
    default: out = grey;
    }
    if (o == graphics::Orientation::UpMirrored || o == graphics::Orientation::DownMirrored ||
        o == graphics::Orientation::LeftMirrored || o == graphics::Orientation::RightMirrored)
        cv::flip(out, out, 1);
    return out;
}

// Shared area divided by joint area, 0 to 1. Two 10 x 10 boxes 5 apart share 50 of 150, giving
// 0.33, which passes the 0.3 limit used in detect.
double overlap(const foundation::Rect& a, const foundation::Rect& b) {
    double x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
    double y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
    // Boxes that are apart, only touch or are empty leave here, which also keeps the division
    // below from meeting a zero area.
    if (x1 <= x0 || y1 <= y0) return 0;
    double i = (x1 - x0) * (y1 - y0);
    return i / (a.width() * a.height() + b.width() * b.height() - i);
}

}  // namespace

std::string FaceDetector::cascadeDirectory() {
    const char* env = std::getenv("VELTA_CASCADE_DIR");
    // A variable that is set but empty counts as unset.
    return env && *env ? env : "/usr/share/opencv4/haarcascades";
}

FaceDetector::FaceDetector(FaceDetectorOptions options) : options_(options), cascades_(std::make_unique<Cascades>()) {
    options_.minFaceSize = std::clamp(options_.minFaceSize, 0.01, 1.0);
    std::string dir = cascadeDirectory();
    // A failed load is only logged; isAvailable then returns false and detect gives an empty list.
    if (!cascades_->face.load(dir + "/haarcascade_frontalface_alt2.xml") || !cascades_->eye.load(dir + "/haarcascade_eye.xml"))
        foundation::logf("Face detection unavailable: cannot read the cascades in %s", dir.c_str());
}

// Defined here because destroying the owned Cascades needs its complete type.
FaceDetector::~FaceDetector() = default;

bool FaceDetector::isAvailable() const { return !cascades_->face.empty() && !cascades_->eye.empty(); }

std::vector<Face> FaceDetector::detectTurned(const cv::Mat& grey, double degrees) {
    // Detect in the picture turned by `degrees` about its centre, then map
    // every position back.
    cv::Mat work = grey;
    // Starts as the identity, so map works unchanged when the picture is not turned.
    cv::Mat back = (cv::Mat_<double>(2, 3) << 1, 0, 0, 0, 1, 0);
    if (degrees != 0) {
        cv::Point2f centre(grey.cols / 2.f, grey.rows / 2.f);
        cv::Mat turn = cv::getRotationMatrix2D(centre, degrees, 1.0);
        // The size stays the same, so turned corners are cut off; replicated borders avoid hard
        // black edges in the areas that open up.
        cv::warpAffine(grey, work, turn, grey.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        cv::invertAffineTransform(turn, back);
    }
    auto map = [&](cv::Point2d p) {
        return cv::Point2d(back.at<double>(0, 0) * p.x + back.at<double>(0, 1) * p.y + back.at<double>(0, 2),
                           back.at<double>(1, 0) * p.x + back.at<double>(1, 1) * p.y + back.at<double>(1, 2));
    };
    std::vector<Face> faces;
    // For a 640 x 480 picture and minFaceSize 0.1 this is 48 pixels; it never drops below 20.
    int minSide = std::max(20, static_cast<int>(options_.minFaceSize * std::min(work.cols, work.rows)));
    std::vector<cv::Rect> boxes;
    cascades_->face.detectMultiScale(work, boxes, 1.1, 3, 0, cv::Size(minSide, minSide));
    // Largest first: the order carries over to tracking, where earlier faces choose their ID
    // first.
    std::sort(boxes.begin(), boxes.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.area() > b.area(); });

    for (const cv::Rect& box : boxes) {
        Face f;
        cv::Point2d centre = map({box.x + box.width / 2.0, box.y + box.height / 2.0});
        // Only the centre is mapped back. The box keeps its size and stays level even for a tilted
        // face.
        f.bounds = foundation::Rect(centre.x - box.width / 2.0, centre.y - box.height / 2.0, box.width, box.height);
        // Eyes: the best candidate in each upper half of the face.
        cv::Rect upper(box.x, box.y, box.width, box.height * 6 / 10);
        std::vector<cv::Rect> eyes;
        cascades_->eye.detectMultiScale(work(upper), eyes, 1.1, 3, 0, cv::Size(box.width / 8, box.width / 8),
                                        cv::Size(box.width / 2, box.width / 2));
        const cv::Point2d expectedLeft(box.x + 0.3 * box.width, box.y + 0.38 * box.height);
        const cv::Point2d expectedRight(box.x + 0.7 * box.width, box.y + 0.38 * box.height);
        std::optional<cv::Point2d> left, right;
        for (const auto& e : eyes) {
            // Eye boxes are relative to the upper part of the face, so its origin is added to get
            // picture coordinates.
            cv::Point2d c(upper.x + e.x + e.width / 2.0, upper.y + e.y + e.height / 2.0);
            bool isLeft = c.x < box.x + box.width / 2.0;
            auto& slot = isLeft ? left : right;
            const auto& want = isLeft ? expectedLeft : expectedRight;
            if (!slot || cv::norm(c - want) < cv::norm(*slot - want)) slot = c;
        }
        f.eyesDetected = left && right;
        // One eye alone is not used: unless both are found, the expected positions stand in, whose
        // middle is the box centre, so yaw comes out as 0.
        cv::Point2d eyeMid = f.eyesDetected ? (*left + *right) * 0.5 : (expectedLeft + expectedRight) * 0.5;
        double offset = (eyeMid.x - (box.x + box.width / 2.0)) / (0.25 * box.width);
        // A box 100 wide with the eye middle 5 right of centre gives 5 / 25 = 0.2, about 11.5
        // degrees. The clamp keeps asin within its domain.
        f.yaw = std::asin(std::clamp(offset, -1.0, 1.0)) * kDegrees;
        cv::Point2d l = map(f.eyesDetected ? *left : expectedLeft), r = map(f.eyesDetected ? *right : expectedRight);
        f.hasLeftEyePosition = f.hasRightEyePosition = f.hasMouthPosition = true;
        f.leftEyePosition = {l.x, l.y};
        f.rightEyePosition = {r.x, r.y};
        // Taken from the mapped points, so roll is relative to the upright picture and includes
        // the search tilt.
        double angle = std::atan2(r.y - l.y, r.x - l.x);
        f.roll = angle * kDegrees;
        double eyeDistance = cv::norm(r - l);
        cv::Point2d mid = (l + r) * 0.5;
        // Below the eye line, perpendicular to it.
        f.mouthPosition = {mid.x - std::sin(angle) * 1.05 * eyeDistance, mid.y + std::cos(angle) * 1.05 * eyeDistance};
        faces.push_back(f);
    }
    return faces;
}

std::vector<Face> FaceDetector::detect(const graphics::Image& picture, graphics::Orientation orientation) {
    std::vector<Face> faces;
    if (!isAvailable()) return faces;
    // The cascades were trained on BT.601 grey.
    cv::Mat grey;
    cv::cvtColor(straightBGR(picture), grey, cv::COLOR_BGR2GRAY);
    grey = upright(grey, orientation);
    cv::equalizeHist(grey, grey);
    faces = detectTurned(grey, 0);
    // Tilted heads: when no face or a face without eyes was found, look again
    // in the picture turned both ways; a face found there with its eyes
    // replaces the same face found without them.
    bool again = faces.empty() || std::any_of(faces.begin(), faces.end(), [](const Face& f) { return !f.eyesDetected; });
    // again is decided once, before the loop, so both tilts are searched even if the first one
    // finds the eyes.
    for (double degrees : {kTiltSearch, -kTiltSearch}) {
        if (!again) break;
        for (auto& f : detectTurned(grey, degrees)) {
            // A match is replaced only when that gains the eyes, so a face is not listed twice; a
            // face that overlaps none is added, with or without eyes.
            auto same = std::find_if(faces.begin(), faces.end(), [&](const Face& g) { return overlap(f.bounds, g.bounds) > 0.3; });
            if (same == faces.end())
                faces.push_back(f);
            else if (!same->eyesDetected && f.eyesDetected)
                *same = f;
        }
    }

    if (options_.tracking) {
        // Marks old faces already matched, so two new faces cannot take the same ID.
        std::vector<bool> taken(previous_.size(), false);
        for (auto& f : faces) {
            double best = 0.3;
            int match = -1;
            for (size_t i = 0; i < previous_.size(); ++i) {
                double o = overlap(f.bounds, previous_[i].bounds);
                // An overlap of exactly 0.3 still matches, and of equal overlaps the later one
                // wins.
                if (!taken[i] && o >= best) {
                    best = o;
                    match = static_cast<int>(i);
                }
            }
            f.hasTrackingID = true;
            if (match >= 0) {
                taken[static_cast<size_t>(match)] = true;
                f.trackingID = previous_[static_cast<size_t>(match)].trackingID;
            } else {
                f.trackingID = nextID_++;
            }
        }
        // Stored after the IDs are set, since the next call reads them. Only the latest faces are
        // kept: one missed in a single call gets a new ID when it returns.
        previous_ = faces;
    }
    return faces;
}

}  // namespace imaging
