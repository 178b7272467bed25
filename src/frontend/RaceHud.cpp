/*
 * Shows the human's place, the number qualified and a progress bar with dots for the human and the
 * leading bots. Match events drive it: the countdown sets up the stage and draws once, the race
 * start turns on the refresh in Update, and the end of the stage or leaving the match turns it
 * off. Refresh measures progress along the straight line from start to finish, then derives both
 * the place and the dots from it.
 */
#include "frontend/RaceHud.h"

#include <algorithm>

#include "characters/Bot.h"
#include "characters/Player.h"
#include "frontend/BumpScript.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/Texts.h"
#include "match/FinishTrigger.h"
#include "match/GameManager.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Ref;
using platform::Vec3;

namespace {
// The movement controller's object is preferred, as its position can differ from that of the
// player's own object.
Vec3 WhereIs(const Player& p) {
  const platform::CharacterMovementController* c = p.movementController.Get();
  return c ? c->transform().position() : p.transform().position();
}

// Both anchors move to the same share of the parent's width, so 0.25 puts the dot's anchor a
// quarter of the way along.
void PlaceDot(platform::RectTransform* dot, float progress) {
  if (!dot) return;
  dot->SetAnchorMin(platform::Vec2(progress, 0.5f));
  dot->SetAnchorMax(platform::Vec2(progress, 0.5f));
}
}  // namespace

// Capped at the places on offer: 9 finishers for 8 places read as 8 of 8.
std::string RaceHud::QualifiedLine(int finished, int places) {
  return Texts::Format("hud.qualified", {std::to_string(std::min(finished, places)), std::to_string(places)});
}

std::string RaceHud::RuleLine(int round, const std::string& name, int places, bool lastStage) {
  std::string upper = name;
  // Bytes from 128 up pass unchanged, which keeps multi-byte UTF-8 letters whole; an accented
  // letter therefore stays in lower case.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(c < 128 ? std::toupper(c) : c); });
  const std::string rule =
      lastStage && places == 1 ? Texts::Get("hud.ruleFinal") : Texts::Format("hud.rule", {std::to_string(places)});
  // Stage names may carry their round already ("ROUND 1 - TUMBLE RUN").
  const std::string title =
      upper.rfind("ROUND", 0) == 0 ? upper : Texts::Format("hud.round", {std::to_string(round), upper});
  return title + " \u00b7 " + rule;
}

std::string RaceHud::Ordinal(int place) { return Texts::Ordinal(place); }

void RaceHud::Listen(GameManager& gm) {
  Ref<RaceHud> self(this);
  Ref<GameManager> director(&gm);
  gm.onCountdownStarted.AddPersistentListener([self, director](bool) {
    RaceHud* h = self.Get();
    GameManager* g = director.Get();
    if (h && g) h->StageBegins(*g);
  });
  gm.onRaceStarted.AddPersistentListener([self] {
    RaceHud* h = self.Get();
    if (!h) return;
    if (RectTransformLerp* card = h->ruleCard.Get()) card->Hide();
    h->m_Racing = true;
  });
  gm.onStageFinalized.AddPersistentListener([self] {
    RaceHud* h = self.Get();
    if (!h) return;
    h->m_Racing = false;
    if (RectTransformLerp* p = h->panel.Get()) p->Hide();
  });
  gm.onMatchLeft.AddPersistentListener([self] {
    if (RaceHud* h = self.Get()) h->m_Racing = false;
  });
}

void RaceHud::StageBegins(GameManager& gm) {
  const GameStage& stage = gm.CurrentGameStage();
  if (platform::Text* t = ruleText.Get())
    t->SetText(RuleLine(gm.m_CurrentGameStageIdx + 1, stage.m_Name, stage.m_LeftPlayers, stage.m_IsLastStage));
  if (RectTransformLerp* card = ruleCard.Get()) card->Show();
  if (RectTransformLerp* p = panel.Get()) p->Show();
  // The start line is where the human stands now; the bar runs from it to this course's finish.
  m_Finish = nullptr;
  // Looked up anew for each stage. Without a finish, Progress gives 0 for everyone.
  if (FinishTrigger* finish = scene().FindObjectOfType<FinishTrigger>()) m_Finish = &finish->transform();
  if (Player* me = gm.player.Get()) m_Start = WhereIs(*me);
  // Minus one differs from any real count, so the refresh below writes the text, and it keeps the
  // bump from playing for a new stage.
  m_Finished = -1;
  m_Racing = false;
  Refresh(gm);
}

void RaceHud::Update() {
  GameManager* gm = GameManager::Instance;
  // During the countdown the figures from StageBegins stand, since m_Finished is then no longer
  // negative.
  if (gm && (m_Racing || m_Finished < 0)) Refresh(*gm);
}

// Projects the way covered onto the line from start to finish, ignoring height. With the start at
// the origin, the finish at z = 100 and a character at x = 3, z = 25, this is 2500 / 10000 = 0.25;
// sideways steps add nothing.
float RaceHud::Progress(const Vec3& at) const {
  const platform::Transform* finish = m_Finish.Get();
  if (!finish) return 0.0f;
  Vec3 way = finish->position() - m_Start;
  way.y = 0.0f;
  const float length2 = glm::dot(way, way);
  // A finish within a centimetre of the start would make the division below meaningless.
  if (length2 < 1e-4f) return 0.0f;
  const Vec3 done = at - m_Start;
  return std::clamp(glm::dot(Vec3(done.x, 0.0f, done.z), way) / length2, 0.0f, 1.0f);
}

void RaceHud::Refresh(GameManager& gm) {
  if (gm.m_GameStages.empty()) return;
  const int places = gm.CurrentGameStage().m_LeftPlayers;
  const int finished = static_cast<int>(gm.m_FinishedPlayers.size());
  // The generation is compared too, so the line is rewritten when the texts change while the count
  // stays the same.
  if (finished != m_Finished || m_TextsGeneration != Texts::Generation()) {
    m_TextsGeneration = Texts::Generation();
    if (m_Finished >= 0 && finished > m_Finished)
      if (BumpScript* bump = qualifiedBump.Get()) bump->Bump();
    m_Finished = finished;
    if (platform::Text* t = qualifiedText.Get()) {
      t->SetText(QualifiedLine(finished, places));
      // A nearly full stage: the last places are going.
      t->color = places > 1 && places - finished <= warnWhenPlacesLeft ? warningColour : countColour;
    }
  }

  // Everyone still on the course, by how far along it they are.
  std::vector<float> racing;
  float mine = 0.0f;
  Player* me = gm.player.Get();
  const bool meRacing = me && !gm.m_IsPlayerFinished;
  // A human who has finished stays at the end of the bar, wherever the character stands.
  if (me) mine = meRacing ? Progress(WhereIs(*me)) : 1.0f;
  for (const Ref<Bot>& ref : gm.bots) {
    const Bot* bot = ref.Get();
    const Player* p = bot ? bot->playerComponent.Get() : nullptr;
    if (p && !p->aboutToDestroy) racing.push_back(Progress(WhereIs(*p)));
  }
  std::sort(racing.begin(), racing.end(), std::greater<float>());
  int place = 1;
  if (meRacing) {
    // With 2 finished, the human at 0.5 and bots at 0.9, 0.6 and 0.3, the place is 3 + 2 = 5. A
    // bot level with the human does not push the place back.
    place = finished + 1;
    for (float f : racing) place += f > mine ? 1 : 0;
  } else if (me) {
    // After the finish the place is the position in the finishing list, so bots still running no
    // longer affect it.
    for (size_t i = 0; i < gm.m_FinishedPlayers.size(); ++i)
      if (gm.m_FinishedPlayers[i].m_Id == me->m_CurrentPlayerInfo.m_Id) place = static_cast<int>(i) + 1;
  }
  if (platform::Text* t = placeText.Get()) t->SetText(Ordinal(place));
  PlaceDot(playerDot.Get(), mine);
  // The list is sorted from the front, so the first dot is the leading bot; dots beyond the number
  // of racing bots are switched off.
  for (size_t i = 0; i < leaderDots.size(); ++i) {
    platform::RectTransform* dot = leaderDots[i].Get();
    if (!dot) continue;
    const bool shown = i < racing.size();
    dot->gameObject().SetActive(shown);
    if (shown) PlaceDot(dot, racing[i]);
  }
}

}  // namespace game
