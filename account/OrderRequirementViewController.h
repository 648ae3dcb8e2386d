#pragma once
// The order form ("Extra", "OrderRequirementViewController"): a reference
// photo picked from the library (or the free-photo search) and the
// instructions, with the placeholder "Write a Instruction..." while empty.
// Editing moves the photo up out of the keyboard's way (0.25 s) and back
// when done; the return key ends editing. Placing the order does nothing:
// no back end takes orders.

#include <memory>
#include <string>

#include "input/TavorinMediaPickerDelegate.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class OrderRequirementViewController : public ui::ViewController,
                                       public TavorinMediaPickerDelegate,
                                       public ui::TextViewDelegate {
public:
    static constexpr const char* kPlaceholder = "Write a Instruction...";
    static constexpr double kImageTop = 10, kImageTopEditing = -200, kMove = 0.25;
    const char* className() const override { return "OrderRequirementViewController"; }

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::TextView> tv;
    std::shared_ptr<ui::LayoutConstant> conImageTop = std::make_shared<ui::LayoutConstant>(kImageTop);
    std::shared_ptr<ui::Button> btnBack, btnSelect, btnOrder;

    void backClicked();
    void selectImage();
    void placeOrder() {}
    void fetchImageAndSetFromAsset(const photos::AssetPtr& asset);
    void fetchVideoAndSetFromAsset(const photos::AssetPtr&) {}

    // Picker answers.
    bool answersVideosAsLibraryItems() const override { return true; }
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

    // Instructions field.
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    bool shouldChangeTextInRange(ui::TextView& textView, graphics::TextRange range, const std::string& text) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<OrderRequirementViewController> weakSelf();
    void moveImage(double top, std::function<void()> then = {});
};

}  // namespace velta
