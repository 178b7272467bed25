/*
 * Plays the game without a person by queueing the pointer events a finger would make. Step is
 * meant to run once a frame, as it adds that frame's time to its clocks: it follows the race, lets
 * TapButtons try while the stick is free, and otherwise takes the stick through press, drag,
 * steering and jump taps. ChooseTap and PauseTap pick a button, and Ready passes it once its panel
 * has been on show for a second, using the record Watched keeps. Stick and buttons share one
 * pointer id, so one press is lifted before another starts.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <random>

#include "characters/Joystick.h"
#include "characters/JumpTrigger.h"
#include "characters/Player.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/PauseCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SelectCountryCanvas.h"
#include "frontend/SelectCountryItem.h"
#include "frontend/SelectSkinCanvas.h"
#include "frontend/SettingsCanvas.h"
#include "frontend/UIManager.h"
#include "match/FinishTrigger.h"
#include "match/GameManager.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace app {

using platform::Vec2;
using platform::Vec3;

// The type is cast straight to the enum, so the callers' 0 for down, 1 for move and 2 for up must
// match the order of PointerEvent::Type. Positions are pixels with y growing downwards, which is
// why callers flip lower-left coordinates first.
void Autopilot::Pointer(platform::Engine& engine, int type, const Vec2& position) {
  platform::PointerEvent e;
  e.type = static_cast<platform::PointerEvent::Type>(type);
  e.pointerId = 1;
  e.position = position;
  engine.Service<platform::Input>().QueuePointer(e);
}

bool Autopilot::InJumpZone(platform::Engine& engine) const {
  game::Player* p = game::GameManager::Instance->player.Get();
  const Vec3 at = p->transform().position() + Vec3(0.0f, 0.5f, 0.0f);
  for (platform::Collider* c : engine.Service<platform::PhysicsWorld>().OverlapSphere(at, 0.4f, ~0u, true))
    if (c->isTrigger() && c->gameObject().GetComponent<game::JumpTrigger>()) return true;
  return false;
}

// Gives the stick's sideways value, -1 for full left to 1 for full right. Zero, which holds the
// stick centred, is also the answer when the finish, player, camera or route is not found.
float Autopilot::SteerValue(platform::Engine& engine) {
  game::GameManager* gm = game::GameManager::Instance;
  // Every route ends at the finish volume of the course being raced: aim along the mesh for it.
  if (!m_Finish || !m_Finish->gameObject().activeInHierarchy()) {
    game::FinishTrigger* finish = engine.scene().FindObjectOfType<game::FinishTrigger>();
    if (!finish) return 0.0f;
    m_Finish = &finish->transform();
  }
  game::Player* p = gm->player.Get();
  platform::Camera* cam = gm->mainCamera.Get();
  if (!p || !cam) return 0.0f;
  const Vec3 here = p->transform().position();
  // The route to the finish changes only as the human moves along it: planned again every
  // quarter second or after a metre, not every frame.
  m_PathAge += platform::Time::deltaTime();
  if (m_Path.empty() || m_PathAge > 0.25f || glm::distance(here, m_PathFrom) > 1.0f) {
    // Emptied before planning, so a failed attempt leaves no route and the next call tries again
    // at once instead of waiting a quarter second.
    m_Path.clear();
    m_PathAge = 0.0f;
    m_PathFrom = here;
    // Neither point has to lie on the mesh, so each is first moved to a mesh point, searched for
    // within 3 units of the player and 5 of the finish.
    const auto from = platform::NavMesh::SamplePosition(here, 3.0f);
    const auto to = platform::NavMesh::SamplePosition(m_Finish->position(), 5.0f);
    if (!from.hit || !to.hit) return 0.0f;
    static thread_local platform::NavMeshPath path;
    if (!platform::NavMesh::CalculatePath(from.position, to.position, path) || path.corners().size() < 2) return 0.0f;
    m_Path = path.corners();
  }
  // Aim at the first corner more than a step away.
  Vec3 aim = m_Path.back();
  // Corner 0 is where the route started, so the search begins at 1. Height is left out of the
  // distance, so being in the air does not make a corner seem farther. If all are closer than 0.6,
  // the last corner stays the aim.
  for (size_t i = 1; i < m_Path.size(); ++i)
    if (glm::distance(Vec2(m_Path[i].x, m_Path[i].z), Vec2(here.x, here.z)) > 0.6f) {
      aim = m_Path[i];
      break;
    }
  Vec3 forward = cam->transform().forward();
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : platform::kForward;
  // Forward turned a quarter in the ground plane: (0, 0, 1) gives (1, 0, 0).
  const Vec3 right(forward.z, 0.0f, -forward.x);
  const Vec3 d = aim - here;
  // Kept at 0.3 or more, so an aim beside or behind the player cannot divide by zero or flip the
  // sign. One unit right and four ahead gives 0.25; one right and two behind gives 1 / 0.3,
  // clamped to 1.
  const float along = std::max(glm::dot(d, forward), 0.3f);
  // The run is forced forward at full input: the stick only needs the sideways ratio.
  return std::clamp(glm::dot(d, right) / along, -1.0f, 1.0f);
}

// The courses run along +Z around x = 0: onto that line, then straight down it.
float Autopilot::CentreLineValue() const {
  game::GameManager* gm = game::GameManager::Instance;
  game::Player* p = gm ? gm->player.Get() : nullptr;
  platform::Camera* cam = gm ? gm->mainCamera.Get() : nullptr;
  if (!p || !cam) return 0.0f;
  Vec3 forward = cam->transform().forward();
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : platform::kForward;
  const Vec3 right(forward.z, 0.0f, -forward.x);
  const Vec3 here = p->transform().position();
  // The pull back grows with the distance from the line: at x = 1.5, with the camera facing +Z, it
  // is -1.5 / 3 = -0.5, and from 3 units out the stick is at its limit.
  return std::clamp(glm::dot(Vec3(-here.x, 0.0f, 0.0f), right) / 3.0f, -1.0f, 1.0f);
}

// Time on show grows only in frames when somebody asks about the panel, and a showing is counted
// when a panel last seen hidden is seen shown.
Autopilot::Panel& Autopilot::Watched(game::RectTransformLerp& panel, float dt) {
  auto it = std::find_if(m_Panels.begin(), m_Panels.end(), [&](const Panel& p) { return p.panel.Get() == &panel; });
  if (it == m_Panels.end()) {
    // A new entry starts as hidden, so a panel already on show when first seen counts as showing
    // 1.
    m_Panels.push_back({&panel, 0.0f, 0, true});
    it = m_Panels.end() - 1;
  }
  if (it->frame != platform::Time::frameCount()) {  // once a frame, whoever asks
    it->frame = platform::Time::frameCount();
    if (panel.hide) {
      it->shownFor = 0.0f;
      it->wasHidden = true;
    } else {
      if (it->wasHidden) ++it->showings;
      it->wasHidden = false;
      it->shownFor += dt;
    }
  }
  return *it;
}

// A button may be tapped once for each showing of its panel: tapped in showing 1 it is refused
// until the panel has been seen hidden and shown again, which makes it showing 2. A null panel or
// button is simply not ready.
bool Autopilot::Ready(game::RectTransformLerp* panel, platform::Button* button, float dt) {
  if (!panel || !button) return false;
  const Panel& watched = Watched(*panel, dt);
  if (watched.shownFor < 1.0f || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
  for (const auto& [tapped, showing] : m_Tapped)
    if (tapped.Get() == button && showing == watched.showings) return false;  // once per showing
  return true;
}

namespace {

// Searches depth first below root, without testing root's own name. A child with the right name
// settles the search among its siblings, even when it carries no Button.
platform::Button* ButtonNamed(platform::Transform& root, const std::string& name) {
  for (platform::Transform* child : root.children()) {
    if (child->gameObject().name == name) return child->gameObject().GetComponent<platform::Button>();
    if (platform::Button* b = ButtonNamed(*child, name)) return b;
  }
  return nullptr;
}

}  // namespace

// What a player would tap now, in the order the flow offers it: the podium's buttons, the
// skin reveal's apply, the shop visit when asked for, then play.
platform::Button* Autopilot::ChooseTap(platform::Engine& engine, float dt) {
  game::UIManager* ui = game::UIManager::Instance;
  if (platform::Button* b = PauseTap(dt)) return b;
  for (game::RectTransformLerp* panel : {ui->m_TapToExitButtonContainer.Get(), ui->m_TapToContinueButtonContainer.Get(),
                                         ui->m_ApplySkinButtonRect.Get()}) {
    platform::Button* b = panel ? panel->gameObject().GetComponent<platform::Button>() : nullptr;
    if (Ready(panel, b, dt)) return b;
  }
  game::MainMenuCanvas* menu = ui->mainMenuCanvas.Get();
  if (!menu || menu->rects.size() < 3) return nullptr;
  game::RectTransformLerp* bar = menu->rects[2].Get();
  game::RectTransformLerp* row = menu->rects[1].Get();
  // The shop visit goes skins first, then flag. While one of those panels is open but its button
  // is not ready, null is returned, so play is not tried behind it.
  if (m_Shop) {
    if (game::SelectSkinCanvas* skins = ui->selectSkinCanvas.Get(); skins && !skins->rects.empty()) {
      game::RectTransformLerp* panel = skins->rects[0].Get();
      if (!m_SkinsVisited) {
        if (panel && !panel->hide) {
          const platform::CanvasGroup* cg = skins->m_UnlockRandomBtnCG.Get();
          // Full alpha on the unlock button's group is taken to mean that a skin can be bought;
          // otherwise the visit ends with Back.
          const bool affordable = cg && cg->alpha >= 1.0f;
          platform::Button* b = ButtonNamed(panel->transform(), affordable ? "UnlockRandom" : "Back");
          if (Ready(panel, b, dt)) {
            // The progress flags are set as the button is handed out, so whoever calls this must
            // really press it, as TapButtons does.
            m_SkinsVisited = true;
            return b;
          }
          return nullptr;
        }
        platform::Button* open = ButtonNamed(bar->transform(), "SkinsButton");
        return Ready(bar, open, dt) ? open : nullptr;
      }
    }
    if (auto* flags = engine.scene().FindObjectOfType<game::SelectCountryCanvas>(); flags && !m_FlagPicked) {
      game::RectTransformLerp* panel = flags->rects.empty() ? nullptr : flags->rects[0].Get();
      if (panel && !panel->hide) {
        if (!m_FlagTapped) {
          // A flag other than the one the device language gave.
          const size_t n = flags->countryItems.size();
          // The remainder keeps the index in range for short lists: 12 items give index 5, 3 items
          // give 2. An empty list gives no item, which also avoids a remainder by zero.
          game::SelectCountryItem* item = n ? flags->countryItems[5 % n].Get() : nullptr;
          platform::Button* b = item ? item->gameObject().GetComponent<platform::Button>() : nullptr;
          if (Ready(panel, b, dt)) {
            m_FlagTapped = true;
            return b;
          }
          return nullptr;
        }
        platform::Button* done = ButtonNamed(panel->transform(), "Done");
        if (Ready(panel, done, dt)) {
          m_FlagPicked = true;
          return done;
        }
        return nullptr;
      }
      platform::Button* open = ButtonNamed(row->transform(), "FlagButton");
      return Ready(row, open, dt) ? open : nullptr;
    }
  }
  platform::Button* play = ui->mainMenuPlayButton.Get();
  return Ready(bar, play, dt) ? play : nullptr;
}

void Autopilot::TrackRace() {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  // A changed stage index is what marks a new race and resets the clock and the pause steps.
  if (gm->m_CurrentGameStageIdx != m_RaceStage) {
    m_RaceStage = gm->m_CurrentGameStageIdx;
    m_RaceTime = 0.0f;
    m_PausedThisRace = false;
    m_SettingsVisited = false;
    // A moment in the first twelve seconds of the race, the same for the same seed and stage.
    std::minstd_rand draw(static_cast<uint32_t>(m_PauseSeed * 7919u + static_cast<uint64_t>(m_RaceStage) + 1u));
    m_PauseAt = std::uniform_real_distribution<float>(0.5f, 12.0f)(draw);
  }
  // Time spent paused or before the start does not count towards m_PauseAt.
  if (gm->m_IsGameStarted && !gm->m_IsPaused) m_RaceTime += platform::Time::deltaTime();
}

// True at most once a race, as PauseTap sets m_PausedThisRace when it picks the pause button.
// Leaving applies only at stage index 1.
bool Autopilot::PauseDue() const {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm || m_PausedThisRace || !gm->m_IsGameStarted || gm->m_IsPaused || !gm->CanPause()) return false;
  return (m_PauseOnce || (m_Leave && gm->m_CurrentGameStageIdx == 1)) && m_RaceTime >= m_PauseAt;
}

// Pause, look at the settings, go back and resume; or (in the second race) leave.
platform::Button* Autopilot::PauseTap(float dt) {
  if (!m_PauseOnce && !m_Leave) return nullptr;  // before the search: it walks the whole scene
  game::GameManager* gm = game::GameManager::Instance;
  auto* pause = gm ? gm->scene().FindObjectOfType<game::PauseCanvas>() : nullptr;
  if (!pause) return nullptr;
  const bool leaving = m_Leave && gm->m_CurrentGameStageIdx == 1;
  game::SettingsCanvas* settings = pause->settingsCanvas.Get();
  // Followed every frame, so each showing counts even while the overlay is away.
  for (game::RectTransformLerp* panel : {pause->pauseButtonRect.Get(), pause->panel.Get(), pause->leaveQuestion.Get(),
                                         settings ? settings->panel.Get() : nullptr})
    if (panel) Watched(*panel, dt);
  using State = game::PauseCanvas::State;
  switch (pause->state()) {
    case State::Closed:
      if (PauseDue() && Ready(pause->pauseButtonRect.Get(), pause->pauseButton.Get(), dt)) {
        m_PausedThisRace = true;
        return pause->pauseButton.Get();
      }
      return nullptr;
    case State::Open:
      if (leaving) return Ready(pause->panel.Get(), pause->leaveButton.Get(), dt) ? pause->leaveButton.Get() : nullptr;
      // The pause canvas is still in its Open state while the settings lie over it, so they are
      // checked before the overlay's own buttons.
      if (settings && settings->IsOpen()) {
        if (!Ready(settings->panel.Get(), settings->backButton.Get(), dt)) return nullptr;
        m_SettingsVisited = true;
        return settings->backButton.Get();
      }
      if (!m_SettingsVisited)
        return Ready(pause->panel.Get(), pause->settingsButton.Get(), dt) ? pause->settingsButton.Get() : nullptr;
      return Ready(pause->panel.Get(), pause->resumeButton.Get(), dt) ? pause->resumeButton.Get() : nullptr;
    case State::Question:
      return Ready(pause->leaveQuestion.Get(), pause->leaveYesButton.Get(), dt) ? pause->leaveYesButton.Get() : nullptr;
    case State::Resuming:
    case State::Leaving:
      break;
  }
  return nullptr;
}

// A player waits for a button to settle, then taps its middle: down this frame, up the next.
bool Autopilot::TapButtons(platform::Engine& engine) {
  // The second half of a tap comes before everything else, at the stored point, so the button gets
  // its release where it was pressed even if it has moved.
  if (m_Releasing) {
    Pointer(engine, 2, m_TapAt);
    m_Releasing = nullptr;
    return true;
  }
  if (!game::UIManager::Instance) return false;
  // Unscaled time, so the waits do not stretch or stop with the game's time scale.
  const float dt = platform::Time::unscaledDeltaTime();
  // A player looks at what a tap did before the next one: what it sent away has slid off.
  m_SinceTap += dt;
  if (m_SinceTap < 0.8f) return false;
  platform::Button* button = ChooseTap(engine, dt);
  if (!button) return false;
  m_SinceTap = 0.0f;
  const float h = static_cast<float>(platform::Screen::height());
  const auto corners = button->gameObject().GetComponent<platform::RectTransform>()->worldCorners();
  // Corners 0 and 2 are opposite, so their average is the centre. On a screen 1920 high, a centre
  // at y = 100 becomes pointer y = 1820.
  const Vec3 middle = (corners[0] + corners[2]) * 0.5f;  // lower-left origin
  m_TapAt = Vec2(middle.x, h - middle.y);
  Pointer(engine, 0, m_TapAt);
  m_Releasing = button;
  // Stores the showing in which the tap fell, for each watched panel that holds the button; Ready
  // compares against these pairs.
  for (const Panel& p : m_Panels)
    if (p.panel && button->transform().IsChildOf(&p.panel->transform())) m_Tapped.emplace_back(button, p.showings);
  return true;
}

void Autopilot::Step(platform::Engine& engine) {
  // Runs first so that PauseDue below sees this frame's race time and stage.
  TrackRace();
  if (m_Phase != Phase::Idle && PauseDue()) {  // the finger leaves the stick for the corner button
    Pointer(engine, 2, m_Press);
    m_Phase = Phase::Idle;
    return;
  }
  if (m_Phase == Phase::Idle && TapButtons(engine)) return;
  game::GameManager* gm = game::GameManager::Instance;
  game::UIManager* ui = game::UIManager::Instance;
  game::Joystick* stick = ui ? ui->m_JoystickComponent.Get() : nullptr;
  const bool racing = m_Racing != Racing::Idle && gm && gm->m_IsGameStarted && !gm->m_IsPaused && gm->player &&
                      !gm->player->aboutToDestroy && stick && stick->isActiveAndEnabled();
  m_SinceJump += platform::Time::deltaTime();
  if (!racing) {
    // A finger still down when the race stops or pauses is lifted here, or the next press would
    // begin with the pointer already held.
    if (m_Phase != Phase::Idle) Pointer(engine, 2, m_Press);
    m_Phase = Phase::Idle;
    return;
  }
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  const platform::RectTransform* canvas = stick->canvasScaler.Get();
  // Turns the stick's canvas units into screen pixels; without a canvas one unit counts as one
  // pixel.
  const float pixelsPerUnit = canvas ? canvas->localScale().x : 1.0f;
  m_Press = Vec2(w * 0.5f, h * 0.8f);

  switch (m_Phase) {
    case Phase::Idle:
      Pointer(engine, 0, m_Press);
      m_Phase = Phase::Pressed;
      break;
    case Phase::Pressed:
      // The move is purely vertical, so the drag starts without a sideways offset.
      Pointer(engine, 1, m_Press + Vec2(0.0f, -20.0f));  // past the drag threshold: a drag begins
      m_Phase = Phase::Steering;
      break;
    case Phase::Steering: {
      // A jump takes three steps: this lift ends the drag, then come a press and a release. The
      // 0.6 second wait keeps one jump zone from setting off taps in quick succession.
      if (InJumpZone(engine) && m_SinceJump > 0.6f) {
        Pointer(engine, 2, m_Press);
        m_Phase = Phase::TapDown;
        break;
      }
      // Hold the stick at the wanted value from where the drag began.
      const Vec2 begin = stick->beginDragPosition * pixelsPerUnit;  // lower-left origin
      const float value = m_Racing == Racing::Straight ? CentreLineValue() : SteerValue(engine);
      // With the drag begun at pixel 540, value 0.5, maxRange 100 and 2 pixels per unit, the
      // finger goes to x = 640. Its height stays that of the drag's start.
      const Vec2 target(begin.x + value * stick->maxRange * pixelsPerUnit, h - begin.y);
      Pointer(engine, 1, target);
      break;
    }
    case Phase::TapUp:
    case Phase::TapDown:
      Pointer(engine, 0, m_Press);
      m_Phase = Phase::TapRelease;
      break;
    case Phase::TapRelease:
      Pointer(engine, 2, m_Press);  // a tap shorter than the click time: a jump
      m_SinceJump = 0.0f;
      m_Phase = Phase::Idle;
      break;
  }
}

}  // namespace app
