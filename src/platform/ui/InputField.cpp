/*
 * Runs an edit session on a single line of UTF-8 text and keeps the label, placeholder, caret and
 * highlight in step with it. ActivateInputField opens the session, Update feeds it each frame's
 * typing through ApplyTyping, and DeactivateInputField closes it and reports the text. The session
 * lives in m_Editing, m_AllSelected, m_EditStartFrame and m_CaretTime. Code that changes the text
 * or the selection calls Refresh afterwards, which pushes the state to the linked graphics.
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

// UTF-8 bytes after the first of a code point have the form 10xxxxxx, so counting the other bytes
// counts code points.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Drops control characters (newlines, tabs, escapes) from typed text.
std::string Printable(const std::string& utf8) {
  std::string out;
  // The unsigned type matters: bytes from 0x80 up must pass the test for multi-byte characters to
  // survive whole.
  for (unsigned char c : utf8)
    if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
  return out;
}

// Drops trailing continuation bytes, then the lead byte: for C3 A9 it pops A9, then C3. An empty
// string stays empty.
void RemoveLastCodepoint(std::string& s) {
  while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace

std::string InputField::Truncate(const std::string& utf8, int limit) {
  if (limit <= 0) return utf8;
  int count = 0;
  // The cut falls on the lead byte of the first code point over the limit, so no character is
  // split. With limit 2, bytes 61 C3 A9 62 count 61 and C3, skip A9 and cut before 62.
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(utf8[i]))) continue;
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
  // A call during an edit must change nothing, or it would select the text again and restart the
  // frame guard.
  if (m_Editing || !isActiveAndEnabled() || !interactable || !CanvasGroup::AllowsInteraction(transform())) return;
  m_Editing = true;
  m_EditStartFrame = Time::frameCount();
  m_CaretTime = 0.0f;
  // Empty text has nothing to select, so the caret shows straight away.
  m_AllSelected = !m_Text.empty();
  SetWanted(true);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!m_Editing) return;
  // Cleared before SetSelected, so an OnDeselect raised from there returns at the guard above and
  // onEndEdit is raised once.
  m_Editing = false;
  SetWanted(false);
  if (auto* events = scene().engine().TryService<EventSystem>(); events && events->currentSelected() == &gameObject())
    events->SetSelected(nullptr);
  Refresh();
  // Raised last, so handlers find the field already out of editing and may start a new edit.
  onEndEdit.Invoke(m_Text);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

// The tap that starts the edit comes in the same frame; a later one means "edit from here".
void InputField::OnPointerDown(const PointerEventData&) {
  if (!m_Editing || Time::frameCount() == m_EditStartFrame || !m_AllSelected) return;
  m_AllSelected = false;
  m_CaretTime = 0.0f;
  Refresh();
}

// Splits the input into runs between backspaces and applies them in order. With "old" all
// selected, typing a, b, backspace, c gives "ab", "a", then "ac". Comparing with the starting text
// means that typing which cancels itself out reports no change.
bool InputField::ApplyTyping(const std::string& typed) {
  const std::string before = m_Text;
  size_t i = 0;
  while (i < typed.size()) {
    if (typed[i] == Input::kBackspace) {
      if (m_AllSelected)
        m_Text.clear();
      else
        RemoveLastCodepoint(m_Text);
      m_AllSelected = false;
      ++i;
      continue;
    }
    size_t end = typed.find(Input::kBackspace, i);
    if (end == std::string::npos) end = typed.size();
    const std::string text = Printable(typed.substr(i, end - i));
    // A run of nothing but control characters leaves the selection alone.
    if (!text.empty()) {
      if (m_AllSelected) m_Text.clear();
      m_AllSelected = false;
      m_Text = Truncate(m_Text + text, characterLimit);
    }
    i = end;
  }
  return m_Text != before;
}

void InputField::Start() { Refresh(); }

// Disabling ends the edit like a tap elsewhere would, so what was typed is not lost.
void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  if (!m_Editing) return;
  Input* input = scene().engine().TryService<Input>();
  // Text typed before the tap that started the edit is not the field's.
  if (input && Time::frameCount() != m_EditStartFrame) {
    const bool wasSelected = m_AllSelected;
    // A phone keyboard's Done may arrive as a typed line break: what comes before it counts.
    const std::string& typed = input->TextInput();
    // With no line break this is npos, and substr then takes the whole input. Anything after a
    // break is dropped.
    const size_t lineBreak = typed.find_first_of("\r\n");
    if (ApplyTyping(typed.substr(0, lineBreak))) {
      m_CaretTime = 0.0f;
      Refresh();
      // The text is applied and shown before listeners run, and before the end check below, so
      // onEndEdit includes this frame's typing.
      onValueChanged.Invoke(m_Text);
    } else if (wasSelected != m_AllSelected) {
      // Typing "a" over a selected "a" leaves the text equal but drops the selection, so the
      // highlight must go without onValueChanged.
      Refresh();
    }
    if (input->GetKeyDown(Key::Enter) || lineBreak != std::string::npos || input->TextInputEnded()) {
      DeactivateInputField();
      return;
    }
  }
  m_CaretTime += Time::unscaledDeltaTime();
  PlaceCaret();
}

void InputField::Refresh() {
  // The label is written first because the caret and the highlight are placed from its layout.
  if (Text* t = textComponent.Get()) t->text = m_Text;
  if (Graphic* p = placeholder.Get()) p->SetEnabled(m_Text.empty() && !m_Editing);
  PlaceCaret();
  PlaceSelection();
}

// Behind the laid-out text, a little taller than a line.
void InputField::PlaceSelection() {
  Graphic* h = selectionHighlight.Get();
  if (!h) return;
  Text* t = textComponent.Get();
  const bool shown = isAllSelected() && t;
  h->SetEnabled(shown);
  if (!shown) return;
  const TextLayout& layout = t->Layout();
  const UIRect r = t->rectTransform().rect();
  // Wrapped text is laid out across the full width; unwrapped text is a block shifted by its
  // alignment. A block 80 wide, centred in a rectangle from -100 to 100, starts at -40.
  const float blockW = t->wrap ? r.width : layout.size.x;
  const float left = r.x + (r.width - blockW) * HorizontalFraction(t->alignment);
  float x0 = left, x1 = left;
  if (!layout.quads.empty()) {
    x0 = left + layout.quads.front().min.x;
    x1 = left + layout.quads.back().max.x;
  }
  const float pad = t->ResolvedFontSize() * 0.08f;
  RectTransform& rect = h->rectTransform();
  const Vec3 inText = t->transform().TransformPoint(Vec3(0.5f * (x0 + x1), r.center().y, 0.0f));
  // The highlight may have another parent than the label, so the point goes through world space
  // into that parent's units. Centred anchors measure from the middle of the parent's rectangle,
  // hence the subtraction.
  if (Transform* parent = rect.transform().parent()) {
    const Vec3 local = parent->InverseTransformPoint(inText);
    RectTransform* parentRect = rect.parentRect();
    const UIRect pr = parentRect ? parentRect->rect() : UIRect{};
    rect.Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(local.x, local.y) - pr.center(),
             Vec2(x1 - x0 + 2.0f * pad, t->ResolvedFontSize() * 1.2f));
  }
}

void InputField::PlaceCaret() {
  Graphic* c = caret.Get();
  if (!c) return;
  // On for half a second, off for half a second; the selection stands in for it.
  const bool shown = m_Editing && !m_AllSelected && std::fmod(m_CaretTime, 1.0f) < 0.5f;
  c->SetEnabled(shown);
  Text* t = textComponent.Get();
  if (!shown || !t) return;
  const TextLayout& layout = t->Layout();
  const UIRect r = t->rectTransform().rect();
  const float blockW = t->wrap ? r.width : layout.size.x;
  const float left = r.x + (r.width - blockW) * HorizontalFraction(t->alignment);
  // With no glyphs the caret stands at the alignment point: the left edge, centre or right edge.
  float x = r.x + r.width * HorizontalFraction(t->alignment);
  if (!layout.quads.empty()) x = left + layout.quads.back().max.x + t->ResolvedFontSize() * 0.05f;
  RectTransform& caretRect = c->rectTransform();
  const Vec3 inText = t->transform().TransformPoint(Vec3(x, r.center().y, 0.0f));
  if (Transform* parent = caretRect.transform().parent()) {
    const Vec3 local = parent->InverseTransformPoint(inText);
    RectTransform* parentRect = caretRect.parentRect();
    const UIRect pr = parentRect ? parentRect->rect() : UIRect{};
    caretRect.Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(local.x, local.y) - pr.center(),
                  Vec2(std::max(2.0f, t->ResolvedFontSize() * 0.08f), t->ResolvedFontSize() * 1.1f));
  }
}

}  // namespace platform
