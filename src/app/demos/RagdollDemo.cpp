/*
 * Stages five ragdoll characters on a flat floor and keeps knocking them over. The scene builder
 * makes the camera, light and ground, then creates a director component and adds each new
 * character to its list. From then on the director works alone in the fixed update: one deadline
 * picks the next character to shove, another logs the state of them all. The order in which
 * characters are added is the order in which they are shoved.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/RunModes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/ProceduralPose.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/HumanoidBody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace app {

using namespace platform;

namespace {

constexpr int kPartLayer = 8;
constexpr int kObstacleLayer = 9;

Vec4 Rgb(int r, int g, int b) { return Vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// Knocks the puppets over one after another and logs their states twice a second.
class RagdollDemoDirector : public Component {
 public:
  // The references can come up null, so both the shoving and the logging check each one before
  // use.
  std::vector<Ref<PuppetBehaviour>> puppets;

  void FixedUpdate() override {
    m_Clock += Time::fixedDeltaTime();
    // Deadlines grow by a fixed amount instead of restarting from the clock, so lateness doesn't
    // add up: turns fall due at 1.5, 3.1, 4.7 s and so on. With five puppets each one's turn comes
    // round every 8 s.
    if (m_Clock >= m_NextHit && !puppets.empty()) {
      PuppetBehaviour* p = puppets[m_Turn % puppets.size()].Get();
      // The turn is used up even when the puppet is still down or gone; it then gets no shove and
      // the next one follows 1.6 s later. Because the count rises before the test for a gentle
      // shove, turns 3, 6 and 9 are the gentle ones, falling on puppets 2, 0 and 3.
      ++m_Turn;
      m_NextHit += 1.6f;
      if (p && p->state() == PuppetState::Puppet) {
        // A hard shove on the chest or the head, from a random side; every third one gentle.
        const bool gentle = m_Turn % 3 == 0;
        Muscle* m = p->muscle(Random::Value() < 0.5f ? RagdollPart::Spine : RagdollPart::Head);
        const float angle = Random::Range(0.0f, 6.2831853f);
        // The angle covers the full circle on the ground plane, and the small y part adds a slight
        // lift.
        const Vec3 dir(std::cos(angle), 0.15f, std::sin(angle));
        m->Hit(gentle ? 0.25f : 1.2f, dir * (gentle ? 18.0f : 55.0f), m->transform().position());
      }
    }
    if (m_Clock >= m_NextLog) {
      m_NextLog += 0.5f;
      // Four characters are kept: 1.5 s reads "1.50" and 12.5 s reads "12.5".
      std::string line = "ragdoll demo t=" + std::to_string(m_Clock).substr(0, 4);
      // Indexed by the state's numeric value, so the names must follow the order of PuppetState
      // and cover each of its values.
      static const char* const kStates[] = {"Puppet", "Unpinned", "GetUp"};
      for (const auto& ref : puppets)
        if (PuppetBehaviour* p = ref.Get())
          line += " " + p->gameObject().name + ":" + kStates[static_cast<int>(p->state())] +
                  (p->partsKinematic() ? "(kinematic)" : "");
      Log::Info(line);
    }
  }

 private:
  float m_Clock = 0.0f;
  float m_NextHit = 1.5f;
  float m_NextLog = 0.0f;
  size_t m_Turn = 0;
};

PuppetBehaviour* Character(Scene& scene, const std::string& name, const Vec3& pos, float run, NormalMode mode,
                           const Vec4& color, const std::shared_ptr<Mesh>& body,
                           const std::shared_ptr<Material>& eyes) {
  GameObject* root = scene.CreateObject(name);
  root->transform().SetLocalPositionAndRotation(pos, Euler(0.0f, 180.0f, 0.0f));
  // The second colour is the first darkened to 85 percent; adding 0.15 to alpha brings it back
  // from 0.85 to 1, so it stays opaque.
  HumanoidBody::Build(scene, root->transform(), body,
                      {Material::Create(color, "Body"), Material::Create(color * 0.85f + Vec4(0, 0, 0, 0.15f)),
                       Material::Create(Rgb(235, 240, 255), "Visor"), eyes});
  auto* pose = root->AddComponent<ProceduralPose>();
  pose->SetRunAmount(run);
  // The phase depends on where the character stands, so neighbours don't move in step: x = -1.3
  // gives about -0.48, x = 1.3 about 0.48.
  pose->SetPhase(pos.x * 0.37f);
  auto* puppet = root->AddComponent<PuppetBehaviour>();
  puppet->SetTarget(&root->transform());
  puppet->SetPoseSource(pose);
  puppet->SetPartLayer(kPartLayer);
  puppet->SetNormalMode(mode);
  // The layers are passed as bits. Including the part layer itself lets puppets collide with each
  // other.
  puppet->SetCollisionLayers((1u << kObstacleLayer) | (1u << kPartLayer));
  return puppet;
}

}  // namespace

// A flat stage and five puppets, shoved over on a timer: they flop and get up again.
void BuildRagdollDemo(Scene& scene) {
  GameObject* camGo = scene.CreateObject("Main Camera");
  camGo->transform().SetLocalPositionAndRotation(Vec3(0.0f, 4.6f, -4.6f), Euler(34.0f, 0.0f, 0.0f));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 60.0f;
  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetLocalRotation(Euler(50.0f, -30.0f, 0.0f));
  sun->AddComponent<Light>();

  GameObject* ground = scene.CreateObject("Ground");
  // One unit thick and centred at -0.5, the ground has its top at y = 0, where the characters are
  // placed.
  ground->transform().SetPosition(Vec3(0.0f, -0.5f, 4.0f));
  ground->transform().SetLocalScale(Vec3(24.0f, 1.0f, 24.0f));
  // The collider has unit size and takes the object's scale, like the drawn box.
  ground->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(1.0f));
  MeshRenderer::Add(*ground, ProceduralMeshes::Box(), Material::Create(Rgb(196, 170, 240), "Floor"));

  auto body = ProceduralMeshes::CharacterBody();
  auto eyes = Material::Create(Rgb(30, 34, 60), "Eyes");
  const std::array<Vec4, 5> colors = {Rgb(255, 120, 100), Rgb(110, 200, 255), Rgb(255, 210, 80), Rgb(140, 225, 140),
                                      Rgb(230, 140, 230)};
  const char* const names[] = {"Coral", "Sky", "Sun", "Mint", "Plum"};
  auto* director = scene.CreateObject("Ragdoll Director")->AddComponent<RagdollDemoDirector>();
  // Three in front, two behind; the last one stays kinematic until it is hit.
  const std::array<Vec3, 5> spots = {Vec3(-1.3f, 0.0f, 1.6f), Vec3(0.0f, 0.0f, 1.4f), Vec3(1.3f, 0.0f, 1.6f),
                                     Vec3(-0.7f, 0.0f, 3.4f), Vec3(0.7f, 0.0f, 3.4f)};
  for (int i = 0; i < 5; ++i) {
    const NormalMode mode = i == 4 ? NormalMode::Kinematic : NormalMode::Active;
    // Odd indices run at full amount (Sky and Mint); the other three get 0.
    director->puppets.emplace_back(Character(scene, names[i], spots[static_cast<size_t>(i)], (i % 2) ? 1.0f : 0.0f,
                                             mode, colors[static_cast<size_t>(i)], body, eyes));
  }
}

}  // namespace app
