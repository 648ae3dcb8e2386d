#pragma once
// Face detection with OpenCV's Haar cascades (Debian's opencv-data):
// frontal faces, then eyes inside the upper part of each face. Eye
// positions the cascade misses are estimated from the face box (left eye
// at 30 % across, right at 70 %, both 38 % down); the mouth is estimated
// 1.05 eye distances below the eye line's middle, turned with the roll.
// When a face or its eyes are missed, the picture is searched again
// turned 20 degrees each way (tilted heads). Roll comes from the eye line, yaw from how far the eyes' middle sits
// from the face box's middle (asin of the offset over a quarter of the
// box width).
//
// Options: minFaceSize, the smallest face side as a fraction of the
// picture's shorter side (0.01..1, default 0.1); tracking, which gives a
// face the id of the previous call's face it overlaps most (intersection
// over union at least 0.3), or a new id.

#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/imaging/Face.h"

namespace cv {
class Mat;
}

namespace imaging {

struct FaceDetectorOptions {
    double minFaceSize = 0.1;
    bool tracking = false;
};

class FaceDetector {
public:
    explicit FaceDetector(FaceDetectorOptions options = {});
    ~FaceDetector();
    FaceDetector(const FaceDetector&) = delete;
    FaceDetector& operator=(const FaceDetector&) = delete;

    // False when the cascade files could not be read (detect finds nothing).
    bool isAvailable() const;
    // Faces in the picture turned upright by `orientation`, largest first.
    std::vector<Face> detect(const graphics::Image& picture,
                             graphics::Orientation orientation = graphics::Orientation::Up);
    const FaceDetectorOptions& options() const { return options_; }

    // Where the cascades are read from (VELTA_CASCADE_DIR overrides).
    static std::string cascadeDirectory();

private:
    struct Cascades;
    std::vector<Face> detectTurned(const cv::Mat& grey, double degrees);
    FaceDetectorOptions options_;
    std::unique_ptr<Cascades> cascades_;
    std::vector<Face> previous_;
    int nextID_ = 1;
};

}  // namespace imaging
