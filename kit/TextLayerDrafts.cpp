#include "kit/TextLayerDrafts.h"

#include "platform/foundation/Device.h"

namespace velta {

std::shared_ptr<Text> TextLayerDrafts::textFromLabel(const FeaturedLabel& label) {
    auto t = std::make_shared<Text>();
    t->tag = static_cast<uint64_t>(static_cast<int64_t>(label.tag()));
    t->finalWidth = label.finalWidth();
    t->text = label.textView()->text();
    t->TextOpacity = label.TextOpacity();
    t->TextSpacing = label.TextSpacing();
    t->TextBackgroundOpacity = label.TextBackgroundOpacity();
    t->TextColor = label.TextColor();
    t->TextShadowOffset = label.TextShadowOffset();
    t->TextShadowColor = label.TextShadowColor();
    t->TextOutlineColor = label.TextOutlineColor();
    t->TextOutlineWidth = label.TextOutlineWidth();
    t->TextBackgroundColor = label.TextBackgroundColor();
    t->isMeme = label.isMeme();
    t->isFeatherEnable = label.isFeatherEnable();
    t->TextFont = label.TextFont();
    t->TextAlignment = label.TextAlignment();
    t->TextFrame = label.frame();
    t->TextBound = label.bounds();
    t->TextCenter = label.center();
    t->TextTransform = label.transform();
    t->TextLineSpacing = label.TextLineSpacing();
    return t;
}

std::vector<std::shared_ptr<Text>> TextLayerDrafts::textsFromLabels(const std::vector<FeaturedLabelPtr>& labels) {
    std::vector<std::shared_ptr<Text>> texts;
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
    label->textView()->setText(t.text.value_or(""));
    label->setTextOpacity(t.TextOpacity);
    if (t.TextFont) label->setTextFont(*t.TextFont);
    label->setTextColor(t.TextColor.value_or(label->TextColor()));
    label->setCharacterSpacing(t.TextSpacing);
    label->setShadowColor(t.TextShadowColor.value_or(label->TextShadowColor()));
    label->setShadowOffset(t.TextShadowOffset);
    label->setTextOutlineColor(t.TextOutlineColor.value_or(label->TextOutlineColor()));
    label->setTextOutlineWidth(t.TextOutlineWidth);
    label->setTextBackgroundColor(t.TextBackgroundColor.value_or(label->TextBackgroundColor()));
    label->setTextBackgroundOpacity(t.TextBackgroundOpacity);
    label->setFeatherEnable(t.isFeatherEnable);
    label->setTextAlignment(t.TextAlignment);
    label->setTextLineSpacing(t.TextLineSpacing);
    canvas.addSubview(label);
    label->setBounds(t.TextBound);
    label->setCenter(t.TextCenter);
    label->setTransform(t.TextTransform);
    label->hideEditingHandles();
    return label;
}

}  // namespace velta
