/*
 * Copies text layers into draft records and builds layers from such records again. Both directions
 * share the style code with the saved favourites; tag, geometry, fixed width and meme flag are
 * restored here, since applyTextStyle does not set them.
 */
#include "kit/TextLayerDrafts.h"

#include "kit/TextLayerStyle.h"
#include "platform/foundation/Device.h"

namespace velta {

std::shared_ptr<Text> TextLayerDrafts::textFromLabel(const FeaturedLabel& label) {
    auto t = std::make_shared<Text>();
    static_cast<TextStyle&>(*t) = textStyleOf(label);
    // Going through int64_t keeps the sign: tag -1 is stored as the largest 64-bit value, and the
    // reverse casts in labelFromText give -1 again.
    t->tag = static_cast<uint64_t>(static_cast<int64_t>(label.tag()));
    t->TextFrame = label.frame();
    t->TextBound = label.bounds();
    t->TextCenter = label.center();
    t->TextTransform = label.transform();
    return t;
}

std::vector<std::shared_ptr<Text>> TextLayerDrafts::textsFromLabels(const std::vector<FeaturedLabelPtr>& labels) {
    std::vector<std::shared_ptr<Text>> texts;
    // Null layers are skipped, so the result can be shorter than the input and positions may
    // shift.
    for (const auto& label : labels)
        if (label) texts.push_back(textFromLabel(*label));
    return texts;
}

FeaturedLabelPtr TextLayerDrafts::labelFromText(const Text& t, ui::View& canvas,
                                                std::weak_ptr<FeaturedLabelDelegate> delegate,
                                                ui::ViewPtr accessoryToolBar) {
    auto label = FeaturedLabel::initWithFrame(t.TextFrame);
    label->setTag(static_cast<int>(static_cast<int64_t>(t.tag)));
    label->setDelegate(delegate);
    if (foundation::Device::current().idiom != foundation::DeviceIdiom::Tablet)
        label->setAccessoryToolBar(std::move(accessoryToolBar));
    label->setFinalWidth(t.finalWidth);
    label->setIsMeme(t.isMeme);
    applyTextStyle(*label, t);
    canvas.addSubview(label);
    // Must follow applyTextStyle, whose setters can re-fit the layer and change its size.
    label->setBounds(t.TextBound);
    label->setCenter(t.TextCenter);
    label->setTransform(t.TextTransform);
    label->hideEditingHandles();
    return label;
}

}  // namespace velta
