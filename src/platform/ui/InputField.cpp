/*
 * Holds the text of a one-line field and the state of its current edit. Selection starts and ends
 * the edit through OnSelect and OnDeselect; in between, Update applies Backspace and typed text to
 * m_Text and lets Enter finish. Changes to the text or the editing state are followed by Refresh,
 * which brings label, placeholder and caret in line.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Drops control characters (newlines, tabs, escapes) from typed text.
std::string Printable(const std::string& utf8) {
  std::string out;
  for (unsigned char c : utf8)
    if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
  return out;
}

// Drops the trailing continuation bytes and then the lead byte, so a character of several bytes
// goes as a whole: C3 A9 loses A9, then C3.
void RemoveLastCodepoint(std::string& s) {
  while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

std::string InputField::Truncate(const std::string& utf8, int limit) {
  if (limit <= 0) return utf8;
  int count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(utf8[i]))) continue;
    // Cuts only where a further code point starts, never inside one: limit 1 on the bytes C3 A9 61
    // stops at index 2 and keeps C3 A9.
    if (count == limit) return utf8.substr(0, i);
    ++count;
  }
  return utf8;
}

void InputField::SetText(const std::string& value) {
  m_Text = Truncate(value, characterLimit);
  Refresh();
}

void InputField::SetWanted(bool wanted) {
  if (auto* input = scene().engine().TryService<Input>()) input->SetTextInputWanted(wanted);
}

void InputField::ActivateInputField() {
  if (m_Editing || !isActiveAndEnabled() || !interactable || !CanvasGroup::AllowsInteraction(transform())) return;
  m_Editing = true;
  m_EditStartFrame = Time::frameCount();
  m_CaretTime = 0.0f;
  SetWanted(true);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!m_Editing) return;
  // Cleared before SetSelected, which calls OnDeselect and so comes back here; the check above
  // then returns, and onEndEdit is raised once.
  m_Editing = false;
  SetWanted(false);
  if (auto* events = scene().engine().TryService<EventSystem>(); events && events->currentSelected() == &gameObject())
    events->SetSelected(nullptr);
  Refresh();
  onEndEdit.Invoke(m_Text);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Start() { Refresh(); }

// Disabling ends the edit like a tap elsewhere would, so what was typed is not lost.
void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  if (!m_Editing) return;
  Input* input = scene().engine().TryService<Input>();
  // Text typed before the tap that started the edit is not the field's.
  if (input && Time::frameCount() != m_EditStartFrame) {
    // Comparing the text before and after gives one event for a frame with both Backspace and
    // typing, and none when the limit cuts off everything typed.
    const std::string before = m_Text;
    if (input->GetKeyDown(Key::Backspace)) RemoveLastCodepoint(m_Text);
    if (!input->TextInput().empty()) m_Text = Truncate(m_Text + Printable(input->TextInput()), characterLimit);
    if (m_Text != before) {
      // Restarts the blink, so the caret is visible right after a change.
      m_CaretTime = 0.0f;
      Refresh();
      onValueChanged.Invoke(m_Text);
    }
    // Checked after the typed text, so characters that arrive in the same frame as Enter are part
    // of the final text.
    if (input->GetKeyDown(Key::Enter)) {
      DeactivateInputField();
      return;
    }
  }
  m_CaretTime += Time::unscaledDeltaTime();
  PlaceCaret();
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) t->text = m_Text;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(m_Text.empty() && !m_Editing);
  // Comes after the label has its new text, because the caret position is read from the label's
  // layout.
  PlaceCaret();
}

void InputField::PlaceCaret() {
  Graphic* c = caret.Get();
  if (!c) return;
  // On for half a second, off for half a second.
  const bool shown = m_Editing && std::fmod(m_CaretTime, 1.0f) < 0.5f;
  c->SetEnabled(shown);
  Text* t = textComponent.Get();
  if (!shown || !t) return;
  const TextLayout& layout = t->Layout();
  const UIRect r = t->rectTransform().rect();
  const float blockW = t->wrap ? r.width : layout.size.x;
  // Left edge of the text block: 80 wide, centred in a rectangle of 200, it starts 60 from the
  // left.
  const float left = r.x + (r.width - blockW) * HorizontalFraction(t->alignment);
  float x = r.x + r.width * HorizontalFraction(t->alignment);
  // Without quads the caret stays at the alignment point; otherwise it stands slightly past the
  // last one.
  if (!layout.quads.empty()) x = left + layout.quads.back().max.x + t->ResolvedFontSize() * 0.05f;
  RectTransform& caretRect = c->rectTransform();
  // Goes through world space, as the caret need not share the label's parent.
  const Vec3 inText = t->transform().TransformPoint(Vec3(x, r.center().y, 0.0f));
  if (Transform* parent = caretRect.transform().parent()) {
    const Vec3 local = parent->InverseTransformPoint(inText);
    RectTransform* parentRect = caretRect.parentRect();
    const UIRect pr = parentRect ? parentRect->rect() : UIRect{};
    // The position is relative to the centre of the parent's rectangle. At font size 20 the bar is
    // 22 high, and its width of 1.6 is raised to 2.
    caretRect.Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(local.x, local.y) - pr.center(),
                  Vec2(std::max(2.0f, t->ResolvedFontSize() * 0.08f), t->ResolvedFontSize() * 1.1f));
  }
}

}  // namespace platform
