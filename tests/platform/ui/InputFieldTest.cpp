/*
 * Drives a text field through simulated taps, text and keys, and checks its text, focus and
 * events. The fixture builds the field with a stretched label, counts change events and collects
 * the text of each finished edit. Typing needs focus, so the tests tap the field first; SetText
 * works without it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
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
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    field->onValueChanged.AddListener([this](const std::string&) { ++changes; });
    // A plain image with no handlers, which gives the tests something else to tap.
    MakeImage("Elsewhere", Vec2(540, 300), Vec2(200, 200));
    Step();
  }

  void Type(const std::string& utf8) {
    input->QueueText(utf8);
    Step();
  }
  // Press and release are stepped separately, so they arrive in different frames.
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

TEST_F(InputFieldTest, EditEndsWithEnterOrATapElsewhereAndReportsTheFinalText) {
  field->SetText("Tumblemate #4821");
  // Setting the text from code updates the label but raises neither event.
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(field->textComponent->text, "Tumblemate #4821");

  Tap(Vec2(540, 1000));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(input->TextInputWanted());
  Key(platform::Key::Backspace);
  Type("Zo\xC3\xAB");  // "Zoë"
  Key(platform::Key::Backspace);
  Type("e!\n");
  Key(platform::Key::Enter);
  ASSERT_EQ(ended, (std::vector<std::string>{"Tumblemate #482Zoe!"}));
  // Two backspaces and two typed strings make four changes; Enter adds none. The second backspace
  // removes both bytes of "ë", leaving "Zo" for "e!" to complete, and the newline never reaches
  // the text.
  EXPECT_EQ(changes, 4);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(input->TextInputWanted());

  // A tap on anything else, a plain image included, ends the edit too; so does disabling.
  Tap(Vec2(540, 1000));
  Type(" X");
  Tap(Vec2(540, 300));
  EXPECT_EQ(ended.back(), "Tumblemate #482Zoe! X");
  Tap(Vec2(540, 1000));
  field->SetEnabled(false);
  // One end each for Enter, the tap elsewhere and the disabling.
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
  Type("\xC3\xA9t\xC3\xA9 \xE2\x9C\x93 more");  // "été ✓ more"
  // Five characters (é, t, é, space, ✓) but nine bytes: 2 + 1 + 2 + 1 + 3. A byte limit would have
  // cut the text inside the second "é".
  EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93");
  Type("z");
  EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93");
  // A limit of zero means no limit.
  EXPECT_EQ(platform::InputField::Truncate("abc", 0), "abc");
}

}  // namespace
