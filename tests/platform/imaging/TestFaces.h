#pragma once
// A drawn face that OpenCV's frontal-face cascade finds: a skin oval with
// hair, brows, eyes (white, dark iris), a shaded nose and a mouth, softly
// blurred, optionally turned, over a plain green-grey background and with
// a red shirt below. Sizes scale with `faceWidth` (190 at the reference).

#include <opencv2/imgproc.hpp>

#include "platform/graphics/Image.h"

namespace imaging::test {

struct DrawnFace {
    cv::Point2d centre;  // of the face oval
    cv::Point2d leftEye, rightEye;  // viewer's left and right
};

// Draws into a BGR matrix; the eye positions are returned after turning.
inline DrawnFace drawFace(cv::Mat& bgr, cv::Point2d centre, double faceWidth, double rollDegrees = 0, bool body = false) {
    const double k = faceWidth / 190.0;
    cv::Mat layer(bgr.size(), bgr.type(), cv::Scalar(0, 0, 0)), mask(bgr.size(), CV_8UC1, cv::Scalar(0));
    auto P = [&](double dx, double dy) { return cv::Point(int(centre.x + dx * k), int(centre.y + dy * k)); };
    auto S = [&](double w, double h) { return cv::Size(int(w * k), int(h * k)); };
    auto both = [&](auto draw) { draw(layer); draw(mask); };
    if (body) {
        both([&](cv::Mat& m) { cv::ellipse(m, P(0, 330), S(190, 190), 0, 180, 360, m.channels() == 3 ? cv::Scalar(40, 40, 190) : cv::Scalar(255), -1); });
        both([&](cv::Mat& m) { cv::rectangle(m, P(-190, 330), P(190, 700), m.channels() == 3 ? cv::Scalar(40, 40, 190) : cv::Scalar(255), -1); });
        both([&](cv::Mat& m) { cv::rectangle(m, P(-40, 100), P(40, 170), m.channels() == 3 ? cv::Scalar(140, 165, 215) : cv::Scalar(255), -1); });
    }
    auto fill = [&](cv::Point c, cv::Size s, double a0, double a1, cv::Scalar colour) {
        cv::ellipse(layer, c, s, 0, a0, a1, colour, -1);
        cv::ellipse(mask, c, s, 0, a0, a1, cv::Scalar(255), -1);
    };
    fill(P(0, 0), S(95, 125), 0, 360, cv::Scalar(150, 175, 225));
    fill(P(0, -90), S(100, 60), 180, 360, cv::Scalar(30, 40, 60));
    fill(P(-40, -45), S(28, 8), 180, 360, cv::Scalar(40, 50, 70));
    fill(P(40, -45), S(28, 8), 180, 360, cv::Scalar(40, 50, 70));
    for (int side : {-1, 1}) {
        fill(P(40 * side, -20), S(26, 14), 0, 360, cv::Scalar(110, 130, 170));
        fill(P(40 * side, -20), S(18, 9), 0, 360, cv::Scalar(240, 240, 240));
        fill(P(40 * side, -20), S(8, 8), 0, 360, cv::Scalar(30, 30, 30));
    }
    fill(P(0, 35), S(18, 10), 0, 360, cv::Scalar(120, 140, 190));
    fill(P(0, 75), S(35, 12), 0, 360, cv::Scalar(70, 70, 150));
    cv::Mat turn = cv::getRotationMatrix2D(centre, -rollDegrees, 1.0);  // positive: clockwise on screen
    cv::warpAffine(layer, layer, turn, layer.size());
    cv::warpAffine(mask, mask, turn, mask.size());
    layer.copyTo(bgr, mask);
    cv::GaussianBlur(bgr, bgr, cv::Size(0, 0), 2.5 * k + 0.5);
    auto turned = [&](cv::Point2d p) {
        return cv::Point2d(turn.at<double>(0, 0) * p.x + turn.at<double>(0, 1) * p.y + turn.at<double>(0, 2),
                           turn.at<double>(1, 0) * p.x + turn.at<double>(1, 1) * p.y + turn.at<double>(1, 2));
    };
    return {centre, turned({centre.x - 40 * k, centre.y - 20 * k}), turned({centre.x + 40 * k, centre.y - 20 * k})};
}

inline cv::Mat faceBackground(int w, int h) { return cv::Mat(h, w, CV_8UC3, cv::Scalar(90, 120, 60)); }

inline graphics::ImagePtr imageFromBGR(const cv::Mat& bgr) {
    auto img = graphics::Image::create(bgr.cols, bgr.rows);
    for (int y = 0; y < bgr.rows; ++y)
        for (int x = 0; x < bgr.cols; ++x) {
            auto p = bgr.at<cv::Vec3b>(y, x);
            img->row(y)[x] = 0xff000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
    img->markDirty();
    return img;
}

}  // namespace imaging::test
