/*
 * A single text field with a caret. text_ and caret_ hold the state, and refresh carries both over
 * to the label and the caret's node, so each change to them must be followed by it. Keys arrive
 * through handleKeyUp, which moves or deletes, and characters through handleChar, which inserts.
 * The caret always lies between 0 and the text's length.
 */
#include "game/ui/edit_box.h"

#include "base/text.h"
#include "game/ui/label.h"

namespace ferrovane {
namespace {

constexpr float kCaretWidth = 3;
/// Above and below the caret, as a share of the line's height.
constexpr float kCaretMargin = 0.1f;

} // namespace

UiEditBox& createEditBox(std::u16string_view title, UiRect rect, UiElement* parent, EditBoxStyle style,
                         std::string_view preset)
{
    auto& box = UiEditBox::buildElementNodes<UiEditBox>();
    box.style_ = style;
    box.text_ = title;
    // The caret starts behind the last character. Text, style and caret are set before assemble,
    // since layout uses them.
    box.caret_ = title.size();
    box.assemble(title, rect, parent, preset);
    return box;
}

void UiEditBox::layout()
{
    const UiRect inner = look_.frame.inside(ownRect(), style_.frame);
    if (style_.frame)
        skin().drawFrame(dataNode(), ownRect(), look_.frame);
    buildLabel(text_, look_.frame.textArea(ownRect(), style_.frame, style_.body), 0, AlignH::Left,
               AlignV::Top);
    skin().drawPart(UiSkin::Part::Body, dataNode(), inner, look_.bodyTexture).setShown(style_.body);
    // The label must exist before refresh, which measures the text on it and then moves the
    // caret's node.
    buildCaret(inner.height);
    refresh();
}

void UiEditBox::buildCaret(float height)
{
    // The node and its material are made once; later layouts only rebuild the quad.
    if (!caretNode_) {
        caretNode_ = &createTransformChildNode(&dataNode(), ObjectLayer::Ui).node;
        caretNode_->setName("CURSOR_NODE");
        caretQuad_.setCursorMaterial(look_.cursorEffect);
        caretQuad_.setShown(false);
    }
    caretQuad_.buildUiQuad(*caretNode_,
                           {0, kCaretMargin * height, kCaretWidth, (1 - 2 * kCaretMargin) * height});
}

void UiEditBox::setText(std::u16string_view text)
{
    text_ = text;
    caret_ = text_.size();
    refresh();
}

void UiEditBox::refresh()
{
    // The label gets the text first, because widthOfFirst measures what the label holds.
    textLabel()->setText(text_);
    const Vec3 label = textLabel()->getPosition();
    transformOfNode(caretNode_)->setMatrix(makeTranslation({label.x + widthOfFirst(caret_), -label.y, 0}));
}

float UiEditBox::widthOfFirst(std::size_t count) const
{
    // Zero is answered here, as hasRoomFor uses index 0 to measure a whole text.
    return count == 0 ? 0 : hostEngine().text().caretX(textLabel()->textRecord(), static_cast<int>(count));
}

void UiEditBox::setCaretVisible(bool on)
{
    caretVisible_ = on;
    // The caret needs both this switch and the focus; setFocus and blur keep to the same rule.
    caretQuad_.setShown(on && isFocused());
}

bool UiEditBox::setFocus(bool audible)
{
    if (!UiTextControl::setFocus(audible))
        return false;
    caretQuad_.setShown(caretVisible_);
    host().input().setTextInput(true);
    return true;
}

bool UiEditBox::blur()
{
    if (!isFocused())
        return true;
    show(Look::Plain);
    caretQuad_.setShown(false);
    host().input().setTextInput(false);
    clearFocus();
    return true;
}

void UiEditBox::handleKeyUp(Key key)
{
    UiTextControl::handleKeyUp(key);
    if (isFocused())
        post(HostEventType::EditBoxKey, static_cast<int>(key));
    // A read-only box still reports its keys above, but does not act on them.
    if (readOnly_)
        return;
    edit(key);
    refresh();
}

void UiEditBox::edit(Key key)
{
    // The bounds keep the caret inside the text. Delete needs none: erasing at the very end
    // removes nothing.
    if (key == Key::Left && caret_ > 0)
        --caret_;
    else if (key == Key::Right && caret_ < text_.size())
        ++caret_;
    else if (key == Key::Back && caret_ > 0)
        text_.erase(--caret_, 1);
    else if (key == Key::Delete)
        text_.erase(caret_, 1);
    else if (key == Key::Home)
        caret_ = 0;
    else if (key == Key::End)
        caret_ = text_.size();
    else if (key == Key::MouseLeft && hitTestUiElement(*this))
        placeCaretAtPointer();
}

// To the nearer side of the character under the pointer. Beyond the text there is none, and the caret stays.
void UiEditBox::placeCaretAtPointer()
{
    const Vec3 mouse = hostEngine().pointer().mousePosition();
    const float x = textLabel()->toLocalPosition({mouse.x, mouse.y}).x;
    float left = 0;
    for (std::size_t count = 1; count <= text_.size(); ++count) {
        const float right = widthOfFirst(count);
        if (right > x) {
            // For a character from 20 to 30 the middle is 25: a click at 24 puts the caret before
            // it, one at 26 behind it.
            caret_ = x < (left + right) / 2 ? count - 1 : count;
            return;
        }
        left = right;
    }
}

void UiEditBox::handleChar(char16_t character)
{
    // A character that is too many or too wide is dropped, and the text stays as it was.
    if (readOnly_ || text_.size() >= maxLength_ || !hasRoomFor(character))
        return;
    text_.insert(caret_++, 1, character);
    if (caseMode_ == CaseMode::Upper)
        text_ = upperWideString(text_);
    else if (caseMode_ == CaseMode::Lower)
        text_ = lowerWideString(text_);
    refresh();
}

bool UiEditBox::hasRoomFor(char16_t character) const
{
    // Measures a copy with the character appended, so the shown label is not touched by the trial.
    TextDesc longer = textLabel()->textRecord();
    longer.text += character;
    return hostEngine().text().caretX(longer, 0) <= textLabel()->getSize().x;
}

} // namespace ferrovane
