// One course with a navigation test agent walking from the start to the finish, its path
// drawn and a marker over it on off-mesh links (jumps and drops).
#include "app/RunModes.h"
#include "characters/NavigationTest.h"
#include "content/CourseBuilder.h"
#include "content/CourseVisuals.h"
#include "content/GameScene.h"
#include "content/JsonFile.h"
#include "content/Layers.h"
#include "courses/Location.h"
#include "match/FinishTrigger.h"
#include "platform/character/FollowCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace app {

using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

// The course is built first because the agent's place, the test's starts and its target are all
// taken from it.
void BuildNavDemo(platform::Scene& scene, int courseId) {
  const auto assets = game::GameScene::AssetsFolder();
  game::Location* course = nullptr;
  for (const auto& file : game::GameScene::CourseFiles(assets)) {
    const int id = game::JsonFile::Int(file.filename().string(), game::JsonFile::Load(file), "id", "course");
    // An id of 0 selects course 1. The loop goes on after a match, so ids need to be unique: each
    // matching file is built into the scene, and the last one is used below.
    if (id == (courseId ? courseId : 1))
      course = game::CourseBuilder::Build(scene, file, 16, game::CourseVisuals::Make());
  }
  // With an unknown id the scene gets no light, agent or camera from here.
  if (!course) return;
  course->Init();

  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetRotation(platform::Euler(50.0f, 35.0f, 0.0f));
  sun->AddComponent<platform::Light>();

  GameObject* agent = scene.CreateObject("Agent");
  // front() needs a course with at least one spawn point.
  agent->transform().SetPosition(course->m_SpawnPoints.front()->position());
  GameObject* body = scene.CreateObject("Body", &agent->transform());
  // The lift is half of the 1.2 given to the capsule, so the transform that walks stays low while
  // the body is drawn above it.
  body->transform().SetLocalPosition(Vec3(0.0f, 0.6f, 0.0f));
  platform::MeshRenderer::Add(*body, platform::ProceduralMeshes::Capsule(0.35f, 1.2f),
                              platform::Material::Create(Vec4(1.0f, 0.82f, 0.2f, 1.0f), "nav/agent"));

  auto* test = scene.CreateObject("NavigationTest")->AddComponent<game::NavigationTest>();
  test->agent = &agent->transform();
  for (auto& s : course->m_SpawnPoints) test->starts.push_back(s->position());
  // On a course without a finish trigger the target keeps its default.
  if (auto* finish = course->gameObject().GetComponentInChildren<game::FinishTrigger>(true))
    test->target = &finish->transform();
  GameObject* marker = scene.CreateObject("LinkMarker");
  platform::MeshRenderer::Add(*marker, platform::ProceduralMeshes::Sphere(0.35f),
                              platform::Material::Create(Vec4(1.0f, 0.25f, 0.2f, 1.0f), "nav/link", false));
  marker->SetActive(false);
  test->linkMarker = marker;
  const auto pathMaterial = platform::Material::Create(Vec4(0.1f, 0.3f, 1.0f, 1.0f), "nav/path", false);
  // The 64 pieces are made once, hidden, and handed to the test; they share one material.
  for (int i = 0; i < 64; ++i) {
    GameObject* piece = scene.CreateObject("PathPiece");
    platform::MeshRenderer::Add(*piece, platform::ProceduralMeshes::Box(Vec3(0.18f, 0.06f, 1.0f)), pathMaterial);
    piece->SetActive(false);
    test->pathPieces.emplace_back(piece);
  }

  GameObject* cameraObject = scene.CreateObject("Camera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 60.0f;
  auto* follow = cameraObject->AddComponent<platform::FollowCamera>();
  // The mask holds just the course's bit, so objects on other layers don't count for the camera.
  follow->m_CollisionLayerMask = game::Layers::Bit(game::Layers::kCourse);
  // Nine up and nine back gives a 45 degree line of sight, about 12.7 units long.
  follow->m_Offset = Vec3(0.0f, 9.0f, -9.0f);
  follow->SetTarget(&agent->transform());
}

}  // namespace app
