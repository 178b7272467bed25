#include "content/CharacterTemplates.h"

#include "characters/AICharacterInput.h"
#include "characters/Bot.h"
#include "characters/BotJumpTriggerReceiver.h"
#include "characters/ChangePuppetBehaviorModeTriggerReceiver.h"
#include "characters/CharacterAnimatorDriver.h"
#include "characters/CharacterMobileJoystickInput.h"
#include "characters/FellToTheLowerLevelTriggerReceiver.h"
#include "characters/ForceChangeBotMovementDirectionTriggerReceiver.h"
#include "characters/ImpulseColliderReceiver.h"
#include "characters/Player.h"
#include "characters/RagdollImpulseManager.h"
#include "characters/SpeedTriggerReceiver.h"
#include "content/Layers.h"
#include "courses/InteractionTriggerReceiver.h"
#include "feedback/PlayerCountryAndNicknameIndicator.h"
#include "feedback/SoundManager.h"
#include "match/FinishTriggerReceiver.h"
#include "match/GameManager.h"
#include "match/KnockoutTriggerReceiver.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidClips.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

namespace {

enum class Kind { Human, Bot, BotWithoutRagdoll };

// Everything a competitor has, whoever drives it.
Player& BuildCharacter(GameObject& root, Kind kind, float scale) {
  platform::Scene& scene = root.scene();
  root.SetLayer(Layers::kCharacter);
  auto* controller = root.AddComponent<platform::CharacterMovementController>();
  controller->m_GroundLayerMask = ~(Layers::Bit(Layers::kRagdoll) | Layers::Bit(Layers::kCharacter));
  auto* player = root.AddComponent<Player>();
  player->movementController = controller;

  GameObject* skin = scene.CreateObject("SkinRoot", &root.transform());
  skin->transform().SetLocalScale(Vec3(scale));
  platform::HumanoidBones bones = platform::BuildHumanoidSkeleton(scene, skin->transform());
  player->skinRoot = &skin->transform();
  GameObject* camTarget = scene.CreateObject("CameraTarget", &root.transform());
  camTarget->transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
  player->m_CameraTarget = &camTarget->transform();

  auto* animator = skin->AddComponent<platform::Animator>();
  animator->SetController(platform::HumanoidClips::CharacterController());
  auto* driver = root.AddComponent<CharacterAnimatorDriver>();
  driver->animator = animator;
  driver->controller = controller;

  if (kind != Kind::BotWithoutRagdoll) {
    auto* puppet = root.AddComponent<platform::PuppetBehaviour>();
    puppet->SetTarget(&skin->transform());
    puppet->SetPoseSource(animator);
    puppet->SetMovementController(controller);
    puppet->SetPartLayer(Layers::kRagdoll);
    // A body follows its animation on kinematic parts until something bumps it, then settles
    // back; the director sets this again at spawn, and a respawned bot keeps it.
    puppet->SetNormalMode(platform::NormalMode::Kinematic);
    // Bumps with other bodies count against balance; the floor itself does not (every
    // landing would floor a runner). Obstacles that knock bodies over hit them directly.
    const uint32_t counted = Layers::Bit(Layers::kRagdoll);
    puppet->SetCollisionLayers(counted);
    player->loseBalanceCollisionLayers = counted;
    player->regainBalanceCollisionLayers = counted;
    puppet->BuildRig();
    player->ragdollBehaviour = puppet;
    player->ragdollRig = puppet->rigRoot();
    // Every body part shares one hit timer: a sweeper touching several parts lands once.
    auto* impulses = root.AddComponent<RagdollImpulseManager>();
    if (platform::GameObject* rig = player->ragdollRig.Get())
      for (platform::Muscle* part : rig->GetComponentsInChildren<platform::Muscle>(true))
        part->gameObject().AddComponent<ImpulseColliderReceiver>()->m_Manager = impulses;
    if (platform::Muscle* pelvis = puppet->muscle(platform::RagdollPart::Pelvis)) {
      player->m_PodiumRagdollImpulseTarget = &pelvis->gameObject();
      // While the body is down the capsule stays where it was hit: a body that tumbles off
      // the course or over the line must still report it.
      pelvis->gameObject().AddComponent<FinishTriggerReceiver>()->m_Player = player;
      pelvis->gameObject().AddComponent<KnockoutTriggerReceiver>()->m_Player = player;
    }
    platform::Ref<Player> ref(player);
    puppet->onLoseBalance().AddPersistentListener([ref] {
      if (Player* p = ref.Get()) p->OnLoseBalance();
    });
    puppet->onRegainBalance().AddPersistentListener([ref] {
      if (Player* p = ref.Get()) p->OnRegainBalance();
    });
    puppet->onGetUp().AddPersistentListener([ref] {
      if (Player* p = ref.Get()) p->OnGetUp();
    });
  }
  (void)bones;

  root.AddComponent<FinishTriggerReceiver>()->m_Player = player;
  root.AddComponent<KnockoutTriggerReceiver>()->m_Player = player;
  root.AddComponent<ChangePuppetBehaviorModeTriggerReceiver>()->m_Player = player;
  auto* speed = root.AddComponent<SpeedTriggerReceiver>();
  speed->m_Player = player;
  speed->onHumanSpedUp.AddPersistentListener([] {
    if (SoundManager* s = SoundManager::s_Instance) s->PlaySpeedTriggerSound();
  });
  // The match director records what the character reports.
  player->onFinishTriggerEntered.AddPersistentListener([](Player& p) {
    if (GameManager* gm = GameManager::Instance) gm->PlayerFinished(&p);
  });
  player->onKnockoutTriggerEntered.AddPersistentListener([](Player& p) {
    if (GameManager* gm = GameManager::Instance) gm->PlayerKnockout(&p);
  });
  root.AddComponent<InteractionTriggerReceiver>();
  platform::Ref<Player> jumper(player);
  controller->onJumped.AddPersistentListener([jumper] {
    SoundManager* s = SoundManager::s_Instance;
    if (const Player* p = jumper.Get(); s && p) s->PlayCharacterEffect("jump", *p);
  });
  return *player;
}

void BuildBot(GameObject& root, Kind kind, float scale) {
  Player& player = BuildCharacter(root, kind, scale);
  player.isBot = true;
  auto* bot = root.AddComponent<Bot>();
  // A runner covers 0.1 m a frame and steers with some lag: a wider reach keeps a bot from
  // running past its aim point, which it could never walk back to.
  bot->DistanceToWaypointThreshold = 0.7f;
  auto* input = root.AddComponent<AICharacterInput>();
  input->bot = bot;
  bot->playerComponent = &player;
  bot->characterInput = input;
  bot->characterTransform = &root.transform();
  player.bot = bot;
  root.AddComponent<BotJumpTriggerReceiver>()->bot = bot;
  root.AddComponent<ForceChangeBotMovementDirectionTriggerReceiver>()->m_Bot = bot;
  root.AddComponent<FellToTheLowerLevelTriggerReceiver>()->m_Bot = bot;
}

}  // namespace

platform::Template CharacterTemplates::Human() {
  return {"Player", [](GameObject& root) {
            Player& player = BuildCharacter(root, Kind::Human, 1.0f);
            player.isPlayer = true;
            auto* input = root.AddComponent<CharacterMobileJoystickInput>();
            input->forceInput = platform::Vec2(0.0f, 1.0f);
            player.characterMobileJoystickInput = input;
          }};
}

platform::Template CharacterTemplates::Bot() {
  return {"Bot", [](GameObject& root) { BuildBot(root, Kind::Bot, 1.0f); }};
}

platform::Template CharacterTemplates::BotWithoutRagdoll() {
  return {"BotWithoutRagdoll", [](GameObject& root) { BuildBot(root, Kind::BotWithoutRagdoll, 1.0f); }};
}

platform::Template CharacterTemplates::BotOriginalScale() {
  return {"BotOriginalScale", [](GameObject& root) { BuildBot(root, Kind::Bot, 1.0f); }};
}

platform::Template CharacterTemplates::NicknameTag() {
  return {"NicknameTag", [](GameObject& root) {
            platform::Scene& scene = root.scene();
            auto* tag = root.AddComponent<PlayerCountryAndNicknameIndicator>();
            GameObject* flag = scene.CreateObject("Flag", &root.transform());
            flag->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
            flag->transform().SetLocalScale(Vec3(0.28f));
            tag->m_CountrySprite = flag->AddComponent<platform::SpriteRenderer>();
            GameObject* name = scene.CreateObject("Nickname", &root.transform());
            name->transform().SetLocalPosition(Vec3(0.0f, 0.28f, 0.0f));
            auto* label = name->AddComponent<platform::TextLabel>();
            label->fontSize = 0.22f;  // the nearest few read; the far ones stay small
            tag->m_NicknameTxt = label;
            tag->m_Offset = Vec3(0.0f, 2.0f, 0.0f);  // clear of the marker over the human
          }};
}

}  // namespace game
