#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace engine {

class Input;

/// A one-line text entry. A tap focuses it; while focused, typed text is appended (a caret is
/// shown), Backspace deletes the last character, Return submits and Escape or a touch elsewhere
/// ends the editing.
class InputField : public Selectable {
public:
    /// What may be typed.
    enum class ContentType {
        Standard,       ///< any text
        IntegerNumber,  ///< digits, with one leading minus sign
    };

    /// The entered text (UTF-8); game code may read and set it at any time.
    std::string text;
    /// What may be typed; text set by code is not checked.
    ContentType contentType = ContentType::Standard;
    /// Most characters (code points) accepted; 0 for no limit.
    int characterLimit = 0;
    /// Label showing the text (and the caret while focused).
    Handle<Text> textComponent;
    /// Label shown instead while the text is empty and the field is not focused.
    Handle<Text> placeholder;

    /// Called with the text after every typed change.
    std::function<void(const std::string&)> onValueChanged;
    /// Called with the text when Return is pressed, before onEndEdit.
    std::function<void(const std::string&)> onSubmit;
    /// Called with the text whenever editing ends (Return, Escape, a touch elsewhere, Unfocus,
    /// the field being hidden or disabled).
    std::function<void(const std::string&)> onEndEdit;

    /// True while keyboard entry goes to this field.
    bool IsFocused() const;
    /// Sends keyboard entry to this field (ending the editing of any other field).
    void Focus();
    /// Ends the editing; onEndEdit runs when the field was focused.
    void Unfocus();

protected:
    void PointerUp(Vec2 screen, bool inside) override;
    void Layout() override;

private:
    friend class WidgetEvents;
    void HandleKeyboard(const Input& input);
    void EndEdit();
    bool Accepts(char32_t codePoint, bool atStart) const;
};

}  // namespace engine
