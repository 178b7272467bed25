#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/ISelectHandler.h"

namespace platform {

class Graphic;
class Text;

/// A one-line text field. A tap on it starts editing (text input is asked of the window)
/// with the whole text selected, so typing replaces it; a second tap drops the selection and
/// typing goes on from the end. Typed text is appended, Backspace removes the last character
/// (or the selection); Enter (Return, or a phone keyboard's Done), a tap elsewhere or
/// disabling the field ends the edit and raises onEndEdit with the final text. Setting the
/// text from code raises nothing.
class InputField : public Component, public ISelectHandler, public IPointerDownHandler {
 public:
  /// The label that shows the text.
  Ref<Text> textComponent;
  /// Shown while the text is empty and the field is not being edited.
  Ref<Graphic> placeholder;
  /// A thin bar that blinks at the end of the text while editing (optional).
  Ref<Graphic> caret;
  /// Drawn behind the text while it is all selected (optional).
  Ref<Graphic> selectionHighlight;
  /// Longest text in characters (code points); 0 means no limit.
  int characterLimit = 0;
  bool interactable = true;

  /// Raised with the final text when an edit ends.
  Event<const std::string&> onEndEdit;
  /// Raised with the new text after each change the player makes while editing.
  Event<const std::string&> onValueChanged;

  /// The text (UTF-8).
  const std::string& text() const { return m_Text; }
  /// Replaces the text (cut to characterLimit) without raising any event.
  void SetText(const std::string& value);

  /// Whether it is being edited now.
  bool isFocused() const { return m_Editing; }
  /// The whole text is selected (the next typing replaces it).
  bool isAllSelected() const { return m_Editing && m_AllSelected; }
  /// Starts editing (as a tap would).
  void ActivateInputField();
  /// Ends editing, raising onEndEdit when an edit was going on.
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// `utf8` cut to at most `limit` code points (no cut when limit <= 0).
  static std::string Truncate(const std::string& utf8, int limit);

 private:
  void Refresh();
  void PlaceCaret();
  void PlaceSelection();
  /// Applies one frame's typing in order; true when the text changed.
  bool ApplyTyping(const std::string& typed);
  void SetWanted(bool wanted);

  std::string m_Text;
  bool m_Editing = false;
  bool m_AllSelected = false;
  uint64_t m_EditStartFrame = 0;
  float m_CaretTime = 0.0f;
};

}  // namespace platform
