/*
 * Measures boxes on the screen at the start line and checks that the human's tag and the tutorial
 * do not cover the runners. For each screen shape it builds a new match, runs one second of the
 * countdown, and projects bodies and tags through the main camera, so that they can be compared
 * with the rectangles of the UI. Size, seed and store are shared by the process and are set again
 * before each match, so the first shape leaves nothing behind for the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "characters/Bot.h"
#include "characters/Player.h"
#include "feedback/NicknameTags.h"
#include "feedback/PlayerCountryAndNicknameIndicator.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ScreenBox.h"

namespace {

using app::HeadlessMatch;
using support::ScreenBox;

// The character's body on screen: every renderer under its skin, as upright cards.
ScreenBox BodyOf(const platform::Camera& cam, const game::Player& p) {
  // Starts empty and grows with each part. A character without a skin root gives back the empty
  // box, so callers must check the size before relying on an overlap test.
  ScreenBox box;
  const platform::Transform* skin = p.skinRoot.Get();
  if (!skin) return box;
  for (const platform::RendererComponent* r :
       skin->gameObject().GetComponentsInChildren<platform::RendererComponent>()) {
    const ScreenBox part = ScreenBox::Upright(cam, r->bounds());
    // Two opposite corners are enough to take in an upright rectangle.
    box.Add(part.x0, part.y0);
    box.Add(part.x1, part.y1);
  }
  return box;
}

// One box round the nickname and the flag together, so the gap between them counts as part of the
// tag.
ScreenBox TagOf(const platform::Camera& cam, const game::PlayerCountryAndNicknameIndicator& tag) {
  ScreenBox box;
  for (const ScreenBox& part :
       {ScreenBox::Of(cam, tag.m_NicknameTxt->bounds()), ScreenBox::Of(cam, tag.m_CountrySprite->bounds())}) {
    box.Add(part.x0, part.y0);
    box.Add(part.x1, part.y1);
  }
  return box;
}

// At the start line of a first game, portrait and landscape: the human's tag stands clear of
// its own runner and of the runners just ahead, and the tutorial's finger clear of the runner.
TEST(StartLine, TheHumansTagAndTheTutorialFingerLeaveTheRunnersInSight) {
  const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    // Set before the match is built, so that the camera and the UI start out in this shape.
    platform::Screen::SetSize(shape.width, shape.height);
    platform::Random::InitState(7);
    // An empty store makes this a first game, which is what brings up the tutorial checked below.
    platform::Settings::Store().OpenInMemory();
    HeadlessMatch match(HeadlessMatch::Opening::Race);
    game::GameManager* gm = game::GameManager::Instance;
    game::UIManager* ui = game::UIManager::Instance;
    for (int i = 0; i < 60; ++i) match.engine().Frame(HeadlessMatch::kDt);  // the camera settled, tags in full
    ASSERT_FALSE(gm->m_IsGameStarted) << "still counting down";
    const platform::Camera& cam = *gm->mainCamera.Get();
    game::Player* me = gm->player.Get();
    ASSERT_NE(me, nullptr);
    const ScreenBox body = BodyOf(cam, *me);
    // An empty or tiny body would overlap nothing, and the checks below would pass without proving
    // anything.
    ASSERT_GT(body.height(), 20.0f) << "the runner is in view";

    // Found by the player it follows, since its place in the list is not fixed here; empty entries
    // are skipped.
    const game::PlayerCountryAndNicknameIndicator* mine = nullptr;
    for (const auto& ref :
         match.engine().scene().FindObjectOfType<game::NicknameTags>()->m_PlayersNicknamesAndCountryIndicators)
      if (ref && ref->m_TargetPlayer.Get() == me) mine = ref.Get();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->m_NicknameTxt->enabled());
    const ScreenBox tag = TagOf(cam, *mine);
    EXPECT_FALSE(tag.empty());
    EXPECT_TRUE(tag.Inside(static_cast<float>(shape.width), static_cast<float>(shape.height)));
    EXPECT_FALSE(tag.Overlaps(body)) << "over the human's own runner: tag " << tag.x0 << "," << tag.y0 << " " << tag.x1
                                     << "," << tag.y1 << " body " << body.x0 << "," << body.y0 << " " << body.x1 << ","
                                     << body.y1;

    // The runners a few steps ahead, seen past the human.
    const platform::Vec3 here = me->movementController->transform().position();
    // The camera's view direction laid flat on the ground and brought back to length 1, so that a
    // dot product with it is a distance in world units. A direction of (0, -0.6, 0.8) becomes (0,
    // 0, 0.8) and then (0, 0, 1).
    platform::Vec3 ahead = cam.transform().forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    int checked = 0;
    for (const auto& ref : gm->bots) {
      const game::Player* p = ref ? ref->playerComponent.Get() : nullptr;
      if (!p) continue;
      const platform::Vec3 d = p->movementController->transform().position() - here;
      const float forward = glm::dot(d, ahead);
      // Keeps runners 0.3 to 4 units ahead and at most 1.5 to either side; the cross product with
      // up is the sideways direction. Looking along (0, 0, 1), an offset of (1, 0, 3) is 3 ahead
      // and 1 aside and is checked, while (2, 0, 3) is too far aside.
      if (forward < 0.3f || forward > 4.0f || std::abs(glm::dot(d, glm::cross(ahead, platform::Vec3(0, 1, 0)))) > 1.5f)
        continue;
      ++checked;
      EXPECT_FALSE(tag.Overlaps(BodyOf(cam, *p))) << "over " << p->m_CurrentPlayerInfo.m_Nickname << ", just ahead";
    }
    // How many runners were near enough goes into the test report for each width; no number is
    // required.
    RecordProperty("runners_ahead_" + std::to_string(shape.width), checked);

    ASSERT_FALSE(ui->tutorialPanel->hide) << "a first game shows the tutorial";
    // UI rectangles are already laid out on the screen, so this box needs no camera.
    const ScreenBox finger = ScreenBox::Of(ui->tutorialImg->rectTransform());
    EXPECT_FALSE(finger.empty());
    EXPECT_FALSE(finger.Overlaps(body)) << "the finger over the runner";
    EXPECT_FALSE(finger.Overlaps(tag)) << "the finger over the tag";
    // The first text under the panel is taken as the line of help. It must fit on the screen
    // whole, in the narrow shape too.
    const auto* help = ui->tutorialPanel->gameObject().GetComponentInChildren<platform::Text>();
    ASSERT_NE(help, nullptr);
    const ScreenBox line = ScreenBox::Of(help->rectTransform());
    EXPECT_TRUE(line.Inside(static_cast<float>(shape.width), static_cast<float>(shape.height)));
    EXPECT_FALSE(line.Overlaps(tag)) << "the line of help over the tag";
    EXPECT_FALSE(line.Overlaps(body)) << "the line of help over the runner";
  }
  // The size outlives the test, so the portrait shape is put back for later tests in the same
  // process.
  platform::Screen::SetSize(540, 960);
}

}  // namespace
