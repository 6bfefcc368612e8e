/*
 * Edits one line of UTF-8 text while the field has focus. Focus itself is held by WidgetEvents, so
 * IsFocused asks there instead of keeping a flag. HandleKeyboard applies a frame's typing, then
 * Backspace, then Return or Escape, and Layout copies the result to the label and placeholder.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/WidgetEvents.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// Length in bytes of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// Counts every byte except continuation bytes (10xxxxxx), so a two-byte "é" counts once.
int CodePointCount(const std::string& s) {
    int count = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Drops trailing continuation bytes first, then the lead byte, so no partial sequence is left
// behind.
void EraseLastCodePoint(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) {
        s.pop_back();
    }
    if (!s.empty()) {
        s.pop_back();
    }
}

}  // namespace

bool InputField::IsFocused() const {
    const WidgetEvents* events = GetScene().FindSystem<WidgetEvents>();
    return events != nullptr && events->Focused() == this;
}

void InputField::Focus() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    GetScene().System<WidgetEvents>().SetFocus(this);
    Layout();
}

void InputField::Unfocus() {
    // The check keeps this field from clearing a focus that belongs to another.
    if (IsFocused()) {
        GetScene().System<WidgetEvents>().SetFocus(nullptr);
    }
}

void InputField::EndEdit() {
    Layout();
    Notify("end edit", onEndEdit, text);
}

void InputField::PointerUp(Vec2 screen, bool inside) {
    (void)screen;
    if (inside && IsInteractable()) {
        Focus();
    }
}

bool InputField::Accepts(char32_t codePoint, bool atStart) const {
    if (codePoint < 0x20 || codePoint == 0x7F) {
        return false;  // control characters never enter a one-line field
    }
    if (contentType == ContentType::IntegerNumber) {
        // A minus is accepted only into an empty text: "-5" can be typed, "5-" cannot.
        return (codePoint >= U'0' && codePoint <= U'9') || (codePoint == U'-' && atStart);
    }
    return true;
}

void InputField::HandleKeyboard(const Input& input) {
    bool changed = false;
    const std::string& typed = input.TextTyped();
    for (std::size_t i = 0; i < typed.size();) {
        const auto lead = static_cast<unsigned char>(typed[i]);
        // Capped at the bytes left, so a sequence cut off at the end is not read past.
        const std::size_t length = std::min(SequenceLength(lead), typed.size() - i);
        // Only the first byte decides for the ASCII checks; other code points pass as one.
        const char32_t codePoint = lead < 0x80 ? static_cast<char32_t>(lead) : char32_t{0x80};
        // The limit counts code points, not bytes; zero or less means no limit.
        const bool fits = characterLimit <= 0 || CodePointCount(text) < characterLimit;
        if (fits && Accepts(codePoint, text.empty())) {
            text.append(typed, i, length);
            changed = true;
        }
        i += length;
    }
    if (input.GetKeyDown(Key::Backspace) && !text.empty()) {
        EraseLastCodePoint(text);
        changed = true;
    }
    if (changed) {
        // The label is updated before the handler runs, and several edits in one frame give a
        // single notification.
        Layout();
        Notify("value change", onValueChanged, text);
    }
    if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::KeypadEnter)) {
        // Submit is notified before the focus is given up; Escape gives it up without submitting,
        // and neither undoes the edits.
        Notify("submit", onSubmit, text);
        Unfocus();
    } else if (input.GetKeyDown(Key::Escape)) {
        Unfocus();
    }
}

void InputField::Layout() {
    Selectable::Layout();
    const bool focused = IsFocused();
    if (Text* label = textComponent.Get()) {
        // The cursor bar goes only into the label, never into text, so handlers do not receive it.
        label->text = focused ? text + "|" : text;
    }
    if (Text* hint = placeholder.Get()) {
        hint->SetEnabled(text.empty() && !focused);
    }
}

}  // namespace engine
