#include "app/Autopilot.h"

#include <algorithm>

#include "characters/Joystick.h"
#include "characters/JumpTrigger.h"
#include "characters/Player.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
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
#include "platform/ui/RectTransform.h"

namespace app {

using platform::Vec2;
using platform::Vec3;

namespace {
// The finish end of the course, where every route ends.
constexpr float kFinishZ = 183.0f;
}  // namespace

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

float Autopilot::SteerValue(platform::Engine& engine) {
  game::GameManager* gm = game::GameManager::Instance;
  if (!m_Finish) {
    // Every route ends at the finish volume: aim along the mesh for it.
    game::FinishTrigger* finish = engine.scene().FindObjectOfType<game::FinishTrigger>();
    if (!finish) return 0.0f;
    m_Finish = &finish->transform();
  }
  game::Player* p = gm->player.Get();
  platform::Camera* cam = gm->mainCamera.Get();
  if (!p || !cam) return 0.0f;
  const Vec3 here = p->transform().position();
  const auto from = platform::NavMesh::SamplePosition(here, 3.0f);
  const auto to = platform::NavMesh::SamplePosition(m_Finish->position(), 5.0f);
  if (!from.hit || !to.hit) return 0.0f;
  static thread_local platform::NavMeshPath path;
  if (!platform::NavMesh::CalculatePath(from.position, to.position, path) || path.corners().size() < 2) return 0.0f;
  // Aim at the first corner more than a step away.
  Vec3 aim = path.corners().back();
  for (size_t i = 1; i < path.corners().size(); ++i)
    if (glm::distance(path.corners()[i], from.position) > 0.6f) {
      aim = path.corners()[i];
      break;
    }
  Vec3 forward = cam->transform().forward();
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : platform::kForward;
  const Vec3 right(forward.z, 0.0f, -forward.x);
  const Vec3 d = aim - here;
  const float along = std::max(glm::dot(d, forward), 0.3f);
  // The run is forced forward at full input: the stick only needs the sideways ratio.
  return std::clamp(glm::dot(d, right) / along, -1.0f, 1.0f);
}

void Autopilot::Watch(game::RectTransformLerp* panel, platform::Button* button, float dt) {
  if (!panel || !button) return;
  auto it = std::find_if(m_Targets.begin(), m_Targets.end(), [&](const auto& t) { return t.first.Get() == panel; });
  if (it == m_Targets.end()) {
    m_Targets.push_back({panel, Target{button}});
    it = m_Targets.end() - 1;
  }
  Target& t = it->second;
  if (panel->hide) {
    t = Target{button};
    return;
  }
  t.shownFor += dt;
}

// A player waits for a button to settle, then taps its middle: down this frame, up the next.
bool Autopilot::TapButtons(platform::Engine& engine) {
  if (platform::Button* b = m_Releasing.Get()) {
    Pointer(engine, 2, m_TapAt);
    m_Releasing = nullptr;
    (void)b;
    return true;
  }
  game::UIManager* ui = game::UIManager::Instance;
  if (!ui) return false;
  const float dt = platform::Time::unscaledDeltaTime();
  game::MainMenuCanvas* menu = ui->mainMenuCanvas.Get();
  if (menu && !menu->rects.empty()) Watch(menu->rects.back().Get(), ui->mainMenuPlayButton.Get(), dt);
  for (game::RectTransformLerp* panel :
       {ui->m_TapToContinueButtonContainer.Get(), ui->m_TapToExitButtonContainer.Get()})
    if (panel) Watch(panel, panel->gameObject().GetComponent<platform::Button>(), dt);
  const float h = static_cast<float>(platform::Screen::height());
  for (auto& [panel, t] : m_Targets) {
    platform::Button* button = t.button.Get();
    if (!panel || !button || t.tapped || t.shownFor < 1.0f || !button->isActiveAndEnabled() ||
        !button->IsInteractable())
      continue;
    const auto corners = button->gameObject().GetComponent<platform::RectTransform>()->worldCorners();
    const Vec3 middle = (corners[0] + corners[2]) * 0.5f;  // lower-left origin
    m_TapAt = Vec2(middle.x, h - middle.y);
    Pointer(engine, 0, m_TapAt);
    m_Releasing = button;
    t.tapped = true;
    return true;
  }
  return false;
}

void Autopilot::Step(platform::Engine& engine) {
  if (m_Phase == Phase::Idle && TapButtons(engine)) return;
  game::GameManager* gm = game::GameManager::Instance;
  game::UIManager* ui = game::UIManager::Instance;
  game::Joystick* stick = ui ? ui->m_JoystickComponent.Get() : nullptr;
  const bool racing =
      gm && gm->m_IsGameStarted && gm->player && !gm->player->aboutToDestroy && stick && stick->isActiveAndEnabled();
  m_SinceJump += platform::Time::deltaTime();
  if (!racing) {
    if (m_Phase != Phase::Idle) Pointer(engine, 2, m_Press);
    m_Phase = Phase::Idle;
    return;
  }
  const float w = static_cast<float>(platform::Screen::width());
  const float h = static_cast<float>(platform::Screen::height());
  const platform::RectTransform* canvas = stick->canvasScaler.Get();
  const float pixelsPerUnit = canvas ? canvas->localScale().x : 1.0f;
  m_Press = Vec2(w * 0.5f, h * 0.8f);

  switch (m_Phase) {
    case Phase::Idle:
      Pointer(engine, 0, m_Press);
      m_Phase = Phase::Pressed;
      break;
    case Phase::Pressed:
      Pointer(engine, 1, m_Press + Vec2(0.0f, -20.0f));  // past the drag threshold: a drag begins
      m_Phase = Phase::Steering;
      break;
    case Phase::Steering: {
      if (InJumpZone(engine) && m_SinceJump > 0.6f) {
        Pointer(engine, 2, m_Press);
        m_Phase = Phase::TapDown;
        break;
      }
      // Hold the stick at the wanted value from where the drag began.
      const Vec2 begin = stick->beginDragPosition * pixelsPerUnit;  // lower-left origin
      const float value = SteerValue(engine);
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
