/*
 * Drives a single-line text field through queued taps, text and keys, and checks what it holds,
 * shows and reports. The fixture builds a field with a label and records its two events in `ended`
 * and `changes`. Input is only queued at first; a frame run by Step() hands it to the field, so
 * the checks come after a step. A first tap focuses the field and selects its text, and a second
 * drops the selection, which is why tests that edit at the end tap twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using platform::Vec2;

class InputFieldTest : public tmtest::UiFixture {
 protected:
  InputFieldTest() {
    platform::Image* bg = MakeImage("Nickname", Vec2(540, 1000), Vec2(600, 120));
    field = bg->gameObject().AddComponent<platform::InputField>();
    platform::RectTransform* label = platform::CreateUIObject(scene(), "Label", &bg->rectTransform());
    label->Stretch();
    field->textComponent = label->gameObject().AddComponent<platform::Text>();
    // The listeners write into the fixture's own members, so tests can tell a finished edit
    // (`ended`) from a change made while editing (`changes`).
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    field->onValueChanged.AddListener([this](const std::string&) { ++changes; });
    // Carries no input field: a tap at (540, 300) lands on a plain image and so takes the focus
    // away.
    MakeImage("Elsewhere", Vec2(540, 300), Vec2(200, 200));
    Step();
  }

  void Type(const std::string& utf8) {
    input->QueueText(utf8);
    Step();
  }
  // Press and release go into separate frames here. Tests that need both within one frame call
  // QueueKey themselves.
  void Key(platform::Key k) {
    input->QueueKey(k, true);
    Step();
    input->QueueKey(k, false);
    Step();
  }

  platform::InputField* field = nullptr;
  std::vector<std::string> ended;
  int changes = 0;
};

// SetText counts as the program's write, not the user's, so neither event fires for it.
TEST_F(InputFieldTest, EditEndsWithEnterOrATapElsewhereAndReportsTheFinalText) {
  field->SetText("Tumblemate #4821");
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(field->textComponent->text, "Tumblemate #4821");

  Tap(Vec2(540, 1000));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(input->TextInputWanted());
  EXPECT_TRUE(field->isAllSelected());
  Tap(Vec2(540, 1000));  // a second tap edits on from the end
  EXPECT_FALSE(field->isAllSelected());
  EXPECT_TRUE(field->isFocused());
  // With the selection dropped, this removes just the final "1". Without the second tap it would
  // clear the whole text.
  Key(platform::Key::Backspace);
  Type("Zo\xC3\xAB");  // "Zoë"
  // Takes off the whole two-byte "ë", leaving "Zo"; removing one byte would leave broken UTF-8.
  Key(platform::Key::Backspace);
  Type("e!\n");
  // The line break typed above has already ended the edit, so this Enter must not report a second
  // time: `ended` still holds one entry.
  Key(platform::Key::Enter);
  ASSERT_EQ(ended, (std::vector<std::string>{"Tumblemate #482Zoe!"}));
  // One change per step that altered the text: backspace, "Zoë", backspace, "e!". The line break
  // adds none.
  EXPECT_EQ(changes, 4);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(input->TextInputWanted());

  // A tap on anything else, a plain image included, ends the edit too; so does disabling.
  Tap(Vec2(540, 1000));
  Tap(Vec2(540, 1000));
  Type(" X");
  Tap(Vec2(540, 300));
  EXPECT_EQ(ended.back(), "Tumblemate #482Zoe! X");
  Tap(Vec2(540, 1000));
  field->SetEnabled(false);
  // Three edits so far, ended by the line break, the tap elsewhere and the disabling.
  EXPECT_EQ(ended.size(), 3u);
  EXPECT_FALSE(input->TextInputWanted());
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  platform::RectTransform* hint =
      platform::CreateUIObject(scene(), "Hint", field->gameObject().GetComponent<platform::RectTransform>());
  field->placeholder = hint->gameObject().AddComponent<platform::Text>();
  field->characterLimit = 5;
  field->SetText("abcdefgh");
  EXPECT_EQ(field->text(), "abcde");
  EXPECT_FALSE(field->placeholder->enabled());
  field->SetText("");
  EXPECT_TRUE(field->placeholder->enabled());  // the hint shows on an empty field
  Tap(Vec2(540, 1000));
  EXPECT_FALSE(field->placeholder->enabled());  // and makes way while typing
  // The first five characters, "été ✓", take 2+1+2+1+3 = 9 bytes, so a limit counted in bytes
  // would cut the text short. The rest is dropped, and so is the "z" typed into the full field.
  Type("\xC3\xA9t\xC3\xA9 \xE2\x9C\x93 more");  // "été ✓ more"
  EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93");
  Type("z");
  EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93");
  // A limit of 0 means no limit, not an empty result.
  EXPECT_EQ(platform::InputField::Truncate("abc", 0), "abc");
}

TEST_F(InputFieldTest, TheSelectedTextIsReplacedByTypingOrClearedByBackspace) {
  auto* highlight =
      platform::CreateUIObject(scene(), "Selection", field->gameObject().GetComponent<platform::RectTransform>())
          ->gameObject()
          .AddComponent<platform::Image>();
  field->selectionHighlight = highlight;
  struct Case {
    std::function<void()> edit;
    std::string result;
  } cases[] = {
      {[&] { Type("Ana"); }, "Ana"},
      {[&] { Key(platform::Key::Backspace); }, ""},
      {[&] { Key(platform::Key::Enter); }, "Tumblemate #4821"},
  };
  // Every round ends unfocused, so the single tap of the next one selects the whole text again.
  for (const Case& c : cases) {
    field->SetText("Tumblemate #4821");
    Tap(Vec2(540, 1000));
    EXPECT_TRUE(highlight->enabled()) << c.result;
    // The highlight lies over the text.
    const auto h = highlight->rectTransform().worldCorners();
    const auto t = field->textComponent->rectTransform().worldCorners();
    // Corner 0 is the lower left and corner 2 the upper right, so the difference is the width:
    // wide enough to cover real text, yet at most 20 wider than the label.
    EXPECT_GT(h[2].x - h[0].x, 100.0f);
    EXPECT_LE(h[2].x - h[0].x, t[2].x - t[0].x + 20.0f);
    c.edit();
    // Typing and Backspace leave the field in edit and need Enter to report; the Enter case has
    // already ended, with its selected text unchanged.
    if (field->isFocused()) Key(platform::Key::Enter);
    EXPECT_EQ(ended.back(), c.result);
    EXPECT_FALSE(highlight->enabled());
  }
}

// A slow frame must not eat what was typed during it: everything queued reaches the field,
// in order, and a key pressed and let go within the frame still counts.
TEST_F(InputFieldTest, EveryKeyOfALongFrameReachesTheField) {
  field->SetText("abcdefgh");
  Tap(Vec2(540, 1000));
  Tap(Vec2(540, 1000));
  for (int i = 0; i < 6; ++i) {
    input->QueueKey(platform::Key::Backspace, true);
    input->QueueKey(platform::Key::Backspace, false);
  }
  // All six presses arrive in this one frame: eight letters less six leave "ab".
  Step();
  EXPECT_EQ(field->text(), "ab");
  input->QueueText("x");
  input->QueueKey(platform::Key::Backspace, true);
  input->QueueKey(platform::Key::Backspace, true, true);  // held: the key repeats
  input->QueueKey(platform::Key::Backspace, false);
  input->QueueText("yz");
  input->QueueKey(platform::Key::Enter, true);
  input->QueueKey(platform::Key::Enter, false);
  // Applied in queue order: "ab" gains "x", the press and its repeat remove "x" and "b", "yz"
  // makes "ayz", and Enter ends the edit. Handling text and keys as separate batches would give
  // another result.
  Step();
  EXPECT_FALSE(field->isFocused());
  ASSERT_FALSE(ended.empty());
  EXPECT_EQ(ended.back(), "ayz");
}

// A phone keyboard's Done reaches the game as Return, as a typed line break, or as the
// keyboard going away: each ends the edit with what was typed before it.
TEST_F(InputFieldTest, APhoneKeyboardsDoneEndsTheEdit) {
  const struct {
    const char* how;
    std::function<void()> done;
  } cases[] = {
      {"Return pressed and let go within one frame",
       [&] {
         input->QueueKey(platform::Key::Enter, true);
         input->QueueKey(platform::Key::Enter, false);
         Step();
       }},
      {"a typed line break", [&] { Type("\nlost"); }},
      {"a typed carriage return", [&] { Type("\r"); }},
      {"the keyboard put away",
       [&] {
         input->QueueTextInputEnded();
         Step();
       }},
  };
  for (const auto& c : cases) {
    field->SetText("Ana");
    Tap(Vec2(540, 1000));
    Tap(Vec2(540, 1000));
    Type("bel");
    ASSERT_TRUE(field->isFocused()) << c.how;
    // `ended` grows across the cases, so the check is for exactly one more entry than before.
    const size_t before = ended.size();
    c.done();
    EXPECT_FALSE(field->isFocused()) << c.how;
    EXPECT_FALSE(input->TextInputWanted()) << c.how;
    ASSERT_EQ(ended.size(), before + 1) << c.how;
    EXPECT_EQ(ended.back(), "Anabel") << c.how;
    Step();
    EXPECT_FALSE(input->TextInputEnded()) << "the end is told for one frame only";
  }
}

}  // namespace
