/*
 * Builds the small scenes that the physics tests run in and collects the callbacks they cause. The
 * helpers create an object, place it and add its collider or body, then return a raw pointer for
 * the test to adjust. Log gives each CallbackLog the address of the same vector, so lines from
 * several objects form one sequence, which Count searches for exact matches such as
 * "zone.OnTriggerEnter".
 */
#pragma once
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/CallbackLog.h"
#include "support/EngineFixture.h"

namespace tmtest {

/// Engine fixture with the physics service and a few ready-made objects.
class PhysicsFixture : public EngineFixture {
 protected:
  platform::PhysicsWorld& world() { return engine.Service<platform::PhysicsWorld>(); }

  // Centred at y = -0.5 with a height of 1, the top face lies at y = 0, so a ball of radius 0.25
  // rests with its centre at y = 0.25.
  platform::GameObject* Ground(int layer = 0) {
    platform::GameObject* go = scene().CreateObject("ground");
    go->SetLayer(layer);
    go->transform().SetPosition({0.0f, -0.5f, 0.0f});
    go->AddComponent<platform::BoxCollider>(platform::Vec3(0.0f), platform::Vec3(20.0f, 1.0f, 20.0f));
    return go;
  }

  platform::Rigidbody* Ball(const platform::Vec3& at, const char* name = "ball", int layer = 0) {
    platform::GameObject* go = scene().CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<platform::Rigidbody>();
    go->AddComponent<platform::SphereCollider>(platform::Vec3(0.0f), 0.25f);
    return body;
  }

  platform::BoxCollider* TriggerBox(const platform::Vec3& at, const platform::Vec3& size, const char* name = "zone") {
    platform::GameObject* go = scene().CreateObject(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<platform::BoxCollider>(platform::Vec3(0.0f), size);
    box->SetIsTrigger(true);
    return box;
  }

  CallbackLog* Log(platform::GameObject* go) {
    auto* log = go->AddComponent<CallbackLog>(&lines);
    log->recordEveryFrame = false;
    return log;
  }

  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }

  std::vector<std::string> lines;
};

}  // namespace tmtest
