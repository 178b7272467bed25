/*
 * Sets up a physics world and offers helpers that assemble bodies, bot control points, competitors
 * and floor tiles in the test's scene. The helpers return plain pointers to components that live
 * in that scene, so a pointer is good only until its object is destroyed or the scene is cleared.
 * Tiles also enter themselves in the hexagon paths they are given and share the fixture's two
 * materials, which lets a test recognise a tile's colour by comparing pointers.
 */
#pragma once
// Small course pieces built in code: bodies, control points and hexagon tiles.
#include <memory>
#include <string>

#include "characters/BotControlPoint.h"
#include "characters/Player.h"
#include "courses/FallingHexagon.h"
#include "courses/HexagonPaths.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "support/EngineFixture.h"

namespace tmtest {

class CourseFixture : public EngineFixture {
 protected:
  // The physics world is requested in the constructor so that it exists before a helper adds the
  // first collider or rigidbody.
  CourseFixture() { engine.Service<platform::PhysicsWorld>(); }

  platform::Rigidbody* Body(const platform::Vec3& position, bool kinematic, const std::string& name = "Body",
                            platform::Transform* parent = nullptr) {
    platform::GameObject* go = scene().CreateObject(name, parent);
    // The object is placed before its collider and rigidbody are added, so the body starts out at
    // the requested position.
    go->transform().SetPosition(position);
    go->AddComponent<platform::BoxCollider>(platform::Vec3(0.0f), platform::Vec3(1.0f));
    auto* body = go->AddComponent<platform::Rigidbody>();
    body->SetIsKinematic(kinematic);
    return body;
  }

  game::BotControlPoint* ControlPoint(const std::string& name, const platform::Vec3& at) {
    platform::GameObject* go = scene().CreateObject(name);
    auto* cp = go->AddComponent<game::BotControlPoint>();
    cp->pointA = &scene().CreateObject("A", &go->transform())->transform();
    cp->pointB = &scene().CreateObject("B", &go->transform())->transform();
    // Both ends share one position, so a point picked anywhere between them is exactly `at`.
    cp->pointA->SetPosition(at);
    cp->pointB->SetPosition(at);
    return cp;
  }

  /// A competitor as the tiles see it: a Player at the root of a hierarchy with a collider.
  game::Player* Competitor(const std::string& name = "Runner") {
    platform::GameObject* go = scene().CreateObject(name);
    auto* p = go->AddComponent<game::Player>();
    p->isBot = true;
    return p;
  }

  /// A square tile of `size` (boxes stand in for hexagons: the logic is the same).
  game::FallingHexagon* Tile(game::HexagonPaths& paths, const platform::Vec3& at, bool hiddenPath,
                             platform::Transform* parent, float size = 2.0f) {
    platform::GameObject* go = scene().CreateObject("Tile", parent);
    go->transform().SetPosition(at);
    auto* tile = go->AddComponent<game::FallingHexagon>();
    tile->m_Location004Mode = hiddenPath;
    tile->m_HexagonPath = &paths;
    tile->m_WhiteMaterial = white;
    tile->m_GreenMaterial = green;
    platform::MeshRenderer::Add(*go, platform::ProceduralMeshes::Box(platform::Vec3(size, 0.5f, size)), white);
    go->AddComponent<platform::BoxCollider>(platform::Vec3(0.0f), platform::Vec3(size, 0.5f, size));
    const auto box = platform::ProceduralMeshes::Box(platform::Vec3(size, 0.5f, size));
    auto* mesh = go->AddComponent<platform::MeshCollider>(box->vertices(), box->indices(), true);
    // The mesh collider starts disabled, which leaves the box as the tile's only active collider.
    mesh->SetEnabled(false);
    auto* body = go->AddComponent<platform::Rigidbody>();
    // A kinematic body ignores gravity, so the tile stays in place until something makes it fall.
    body->SetIsKinematic(true);
    tile->m_NavMeshModifier = go->AddComponent<platform::NavMeshModifier>();
    platform::GameObject* mark = scene().CreateObject("Mark", &go->transform());
    // The mark starts hidden because a tile counts as revealed only with an active mark and the
    // green material.
    mark->SetActive(false);
    tile->m_RevealMark = mark;
    // Tiles are listed in the order in which they are created.
    paths.m_AllHexagons.push_back(tile);
    return tile;
  }

  // These are shared instances: a second material of the same colour would not compare equal to
  // them.
  std::shared_ptr<platform::Material> white = platform::Material::Create(platform::Vec4(1.0f), "white");
  std::shared_ptr<platform::Material> green = platform::Material::Create(platform::Vec4(0, 1, 0, 1), "green");
};

}  // namespace tmtest
