#pragma once
// A screen for trying the crop screen by hand and by walk script. When it
// first appears it shows a CropScreenController on a generated 3000 x 2000
// picture; Done brings back here the cut picture with a line naming its
// rectangle and turn ("Cropped to 1600 x 2000 at 700, 0, angle 0", logged
// too), Cancel says "Cancelled". "Crop Again" shows the crop screen anew.
// Registered as "Kit" / "CropScreen".

#include <memory>
#include <string>

#include "kit/CropScreenControllerDelegate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class CropScreenDemoViewController : public ui::ViewController, public CropScreenControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Kit";
    static constexpr const char* kIdentifier = "CropScreen";

    const char* className() const override { return "CropScreenDemoViewController"; }

    // 3000 x 2000 pixels at scale 1: four coloured quarters, a sun and a
    // frame, with no black anywhere, so a crop and a turn are easy to see.
    static graphics::ImagePtr samplePicture();

    std::shared_ptr<ui::ImageView> imgResult;
    std::shared_ptr<ui::Label> lblResult;
    std::shared_ptr<ui::Button> btnCrop;

    void openCropScreen();
    void cropViewControllerDidCropToImage(CropScreenController& controller, const graphics::ImagePtr& image,
                                          const foundation::Rect& rect, int angle) override;
    void cropViewControllerDidFinishCancelled(CropScreenController& controller, bool cancelled) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    bool opened_ = false;
    graphics::ImagePtr picture_;
};

}  // namespace velta
