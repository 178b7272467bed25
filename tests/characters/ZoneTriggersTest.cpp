/*
 * Checks how characters and loose objects react to zones and impacts: a cool-down between hits, a
 * switch of puppet mode, a speed multiplier and a return to the starting pose. Each test builds a
 * small scene and then calls the collision, trigger or respawn methods itself, so the order of
 * events is set by the test and not by bodies meeting. Components find their partners through
 * pointers wired up inside the Build call. Only the impact and respawn tests step the engine, as
 * the other two do not depend on elapsed time.
 */
#include <gtest/gtest.h>

#include "characters/ChangePuppetBehaviorModeTrigger.h"
#include "characters/ChangePuppetBehaviorModeTriggerReceiver.h"
#include "characters/ImpulseCollider.h"
#include "characters/ImpulseColliderReceiver.h"
#include "characters/Player.h"
#include "characters/RagdollImpulseManager.h"
#include "characters/RespawnObject.h"
#include "characters/SpeedTrigger.h"
#include "characters/SpeedTriggerReceiver.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "support/EngineFixture.h"

namespace {

using platform::Vec3;

class ZoneTriggers : public tmtest::EngineFixture {
 protected:
  // The fixture's constructor runs before the test body, so the physics world is requested before
  // a zone or body is created.
  ZoneTriggers() { engine.Service<platform::PhysicsWorld>(); }

  // Two calls give two objects with the same name and box, so tests tell zones apart by the
  // returned pointer.
  platform::BoxCollider* Zone() {
    auto* box = scene().CreateObject("Zone")->AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(4.0f));
    box->SetIsTrigger(true);
    return box;
  }
};

TEST_F(ZoneTriggers, ImpactHitsWithinTheCoolDownAreIgnored) {
  game::RagdollImpulseManager* manager = nullptr;
  platform::GameObject* part = nullptr;
  game::ImpulseCollider* bar = nullptr;
  scene().Build([&] {
    manager = scene().CreateObject("Character")->AddComponent<game::RagdollImpulseManager>();
    part = scene().CreateObject("Pelvis");
    part->transform().SetPosition(Vec3(0, 1, 0));
    part->AddComponent<platform::Muscle>(nullptr, platform::RagdollPart::Pelvis);
    part->AddComponent<game::ImpulseColliderReceiver>()->m_Manager = manager;
    bar = scene().CreateObject("Bar")->AddComponent<game::ImpulseCollider>();
  });
  // The contact normal is (0, 1, 0) for every hit, so an expected sideways direction can only come
  // from the contact point and the part's position.
  auto hit = [&](const Vec3& contact) {
    platform::Collision c;
    c.gameObject = part;
    c.contacts.push_back({contact, Vec3(0, 1, 0), 0.0f});
    bar->OnCollisionEnter(c);
  };
  // A new character ignores hits during its first tenth of a second too.
  hit(Vec3(1, 1, 0));
  EXPECT_EQ(bar->m_CollisionDirection, Vec3(0.0f));
  // Six steps make 0.1 s, so seven make about 0.117 s and just pass the window.
  Step(7);
  hit(Vec3(1, 1, 0));
  EXPECT_EQ(bar->m_CollisionDirection, Vec3(-1, 0, 0));  // away from the obstacle, through the part
  // An accepted hit restarts the cool-down from zero.
  EXPECT_EQ(manager->m_Timer, 0.0f);
  Step(6);  // exactly 0.1 s: still ignored
  // This hit comes from another side on purpose: if it were accepted, the direction would turn to
  // (0, 0, -1).
  hit(Vec3(0, 1, 1));
  EXPECT_EQ(bar->m_CollisionDirection, Vec3(-1, 0, 0));
  Step(1);
  hit(Vec3(0, 1, 1));
  // The part at (0, 1, 0) minus the contact at (0, 1, 1) gives (0, 0, -1).
  EXPECT_EQ(bar->m_CollisionDirection, Vec3(0, 0, -1));
  // Time standing still keeps the window open.
  platform::Time::SetTimeScale(0.0f);
  // At normal speed 30 steps would be half a second, five times the window; an ignored hit shows
  // that the timer follows scaled time.
  Step(30);
  hit(Vec3(1, 1, 0));
  EXPECT_EQ(bar->m_CollisionDirection, Vec3(0, 0, -1));
  // The scale is set through a static call and not on this test's engine, so it is put back to
  // normal.
  platform::Time::SetTimeScale(1.0f);
}

TEST_F(ZoneTriggers, ModeZoneSetsItsEnterModeAndAlwaysItsExitMode) {
  platform::PuppetBehaviour* puppet = nullptr;
  game::ChangePuppetBehaviorModeTriggerReceiver* receiver = nullptr;
  platform::BoxCollider* zone = nullptr;
  scene().Build([&] {
    platform::GameObject* c = scene().CreateObject("Character");
    auto* p = c->AddComponent<game::Player>();
    puppet = c->AddComponent<platform::PuppetBehaviour>();
    p->ragdollBehaviour = puppet;
    receiver = c->AddComponent<game::ChangePuppetBehaviorModeTriggerReceiver>();
    receiver->m_Player = p;
    zone = Zone();
    zone->gameObject().AddComponent<game::ChangePuppetBehaviorModeTrigger>();
  });
  // Starting from Kinematic makes the switch to Active on entry visible.
  puppet->SetNormalMode(platform::NormalMode::Kinematic);
  receiver->OnTriggerEnter(*zone);
  EXPECT_EQ(puppet->normalMode(), platform::NormalMode::Active);
  // The mode is changed while the character is inside, so the exit has to overwrite a mode that
  // the zone did not set.
  puppet->SetNormalMode(platform::NormalMode::Unmapped);
  receiver->OnTriggerExit(*zone);
  EXPECT_EQ(puppet->normalMode(), platform::NormalMode::Kinematic);
  // Volumes without the marker change nothing.
  platform::BoxCollider* plain = Zone();
  // A marked zone would switch Kinematic to Active here, so an unchanged mode proves that the
  // plain one was ignored.
  receiver->OnTriggerEnter(*plain);
  EXPECT_EQ(puppet->normalMode(), platform::NormalMode::Kinematic);
}

TEST_F(ZoneTriggers, SpeedZoneMultipliesTheDefaultOnlyWhileInside) {
  platform::BoxCollider *a = nullptr, *b = nullptr;
  scene().Build([&] {
    a = Zone();
    // This zone keeps the component's own multiplier, which the checks below expect to be 2.
    a->gameObject().AddComponent<game::SpeedTrigger>();
    b = Zone();
    b->gameObject().AddComponent<game::SpeedTrigger>()->m_SpeedMultiplier = 3.0f;
  });
  // With base 6 the human goes 6, 12, 18 and back to 6; with base 5 the bot goes 5, 10, 15 and
  // back to 5. A character with neither flag stays at 2 throughout.
  struct Case {
    const char* who;
    bool human, bot;
    float base;
    int whooshes;  // the human's entries only
  } cases[] = {{"human", true, false, 6, 2}, {"bot", false, true, 5, 0}, {"neither", false, false, 2, 0}};
  for (const Case& c : cases) {
    game::SpeedTriggerReceiver* receiver = nullptr;
    platform::CharacterMovementController* controller = nullptr;
    scene().Build([&] {
      platform::GameObject* go = scene().CreateObject(c.who);
      controller = go->AddComponent<platform::CharacterMovementController>();
      controller->SetSpeed(c.base);
      auto* p = go->AddComponent<game::Player>();
      p->isPlayer = c.human;
      p->isBot = c.bot;
      p->m_DefaultSpeed = c.base;
      p->movementController = controller;
      receiver = go->AddComponent<game::SpeedTriggerReceiver>();
      receiver->m_Player = p;
    });
    int whooshes = 0;
    // The listener holds a reference to this iteration's counter, which works because each case
    // has its own receiver.
    receiver->onHumanSpedUp.AddListener([&] { ++whooshes; });
    const bool runs = c.human || c.bot;
    receiver->OnTriggerEnter(*a);
    EXPECT_EQ(controller->speed(), runs ? c.base * 2 : c.base) << c.who;
    // The multiplier applies to the default speed and not to the current one: the human gets 6 * 3
    // = 18, not 12 * 3 = 36.
    receiver->OnTriggerEnter(*b);
    EXPECT_EQ(controller->speed(), runs ? c.base * 3 : c.base) << c.who;
    receiver->OnTriggerExit(*a);  // still inside b, yet leaving any zone restores the default
    EXPECT_EQ(controller->speed(), c.base) << c.who;
    EXPECT_EQ(whooshes, c.whooshes) << c.who;
  }
}

TEST_F(ZoneTriggers, RespawnObjectReturnsToItsCreationPose) {
  platform::Rigidbody *keep = nullptr, *clear = nullptr;
  game::RespawnObject *keepObject = nullptr, *clearObject = nullptr, *held = nullptr, *plain = nullptr;
  scene().Build([&] {
    // Returns the rigidbody and hands back the respawn component through the reference parameter.
    // Gravity is off so that the crate keeps its height and the exact velocity given to it later.
    auto body = [&](float x, game::RespawnObject*& object) {
      platform::GameObject* go = scene().CreateObject("Crate");
      go->transform().SetPosition(Vec3(x, 10, 0));
      go->AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(1.0f));
      auto* rb = go->AddComponent<platform::Rigidbody>();
      rb->SetUseGravity(false);
      object = go->AddComponent<game::RespawnObject>();
      return rb;
    };
    keep = body(0, keepObject);
    // The other crate leaves this flag alone, and the checks expect its velocity to be cleared, so
    // clearing is the default.
    keepObject->clearRigidbodyVelocity = false;
    clear = body(5, clearObject);
    platform::GameObject* h = scene().CreateObject("Held");
    held = h->AddComponent<game::RespawnObject>();
    // With a player set, Respawn must leave the object where it is.
    held->player = h->AddComponent<game::Player>();
    plain = scene().CreateObject("Plain")->AddComponent<game::RespawnObject>();
  });
  for (auto* rb : {keep, clear}) rb->SetVelocity(Vec3(0, 0, 4));
  held->transform().SetPosition(Vec3(3, 3, 3));
  plain->transform().SetPosition(Vec3(3, 3, 3));
  // Half a second at 4 units per second carries both crates about 2 units along z, so there is a
  // real distance to undo.
  Step(30);
  // The second round checks that a respawn does not disturb the stored pose and that the kept
  // velocity survives again.
  for (int twice = 0; twice < 2; ++twice)
    for (auto* o : {keepObject, clearObject, held, plain}) o->Respawn();
  EXPECT_EQ(keep->position(), Vec3(0, 10, 0));
  EXPECT_EQ(keep->velocity(), Vec3(0, 0, 4));
  EXPECT_EQ(clear->position(), Vec3(5, 10, 0));
  EXPECT_EQ(clear->velocity(), Vec3(0.0f));
  EXPECT_EQ(held->transform().position(), Vec3(3, 3, 3));
  EXPECT_EQ(plain->transform().position(), Vec3(0.0f));
}

}  // namespace
