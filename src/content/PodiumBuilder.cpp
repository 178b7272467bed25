#include "content/PodiumBuilder.h"

#include <string>

#include "content/Fireworks.h"
#include "content/Layers.h"
#include "content/Palette.h"
#include "feedback/AudioSourcesPool.h"
#include "feedback/CameraWidthFit.h"
#include "feedback/PlayerIndicator.h"
#include "feedback/Podium.h"
#include "feedback/PodiumCell.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace game {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// Far from every course: nothing of a race reaches it.
const Vec3 kPodiumAt(-400.0f, 0.0f, 0.0f);
constexpr int kColumns = 4;
constexpr float kCellWidth = 1.6f;
constexpr float kTierDepth = 1.5f;
constexpr float kTierRise = 1.3f;

// `at` is local to the parent. The collider takes the same size as the mesh and no offset, so
// changing `size` changes both together.
GameObject* Solid(platform::Scene& s, GameObject& parent, const std::string& name, const Vec3& at, const Vec3& size,
                  const std::shared_ptr<platform::Material>& m, bool collide) {
  GameObject* go = s.CreateObject(name, &parent.transform());
  go->SetLayer(Layers::kCourse);
  go->transform().SetLocalPosition(at);
  platform::MeshRenderer::Add(*go, platform::ProceduralMeshes::Box(size), m);
  if (collide) go->AddComponent<platform::BoxCollider>(Vec3(0.0f), size);
  return go;
}

PodiumCell* Cell(platform::Scene& s, GameObject& root, int index, Podium& podium) {
  const int column = index % kColumns;
  const int tier = index / kColumns;
  // Tier 0 is the front and lowest; every row behind stands a step higher.
  const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCellWidth;
  const float z = -static_cast<float>(tier) * kTierDepth;
  const float height = 0.6f + static_cast<float>(tier) * kTierRise;
  GameObject* go = s.CreateObject("Cell" + std::to_string(index), &root.transform());
  go->transform().SetLocalPosition(Vec3(x, 0.0f, z));
  auto* cell = go->AddComponent<PodiumCell>();

  GameObject* stand = Solid(s, *go, "Stand", Vec3(0.0f, height / 2, 0.0f), Vec3(kCellWidth * 0.86f, height, 1.1f),
                            podium.m_Cell_DefaultMaterial, true);
  cell->m_CellBody = stand->GetComponent<platform::MeshRenderer>();
  // Low enough that the body on the tier behind stays in sight.
  GameObject* plate = Solid(s, *go, "BackPlate", Vec3(0.0f, height + 0.55f, -0.62f),
                            Vec3(kCellWidth * 0.8f, 1.1f, 0.12f), podium.m_BackPlate_DefaultMaterial, false);
  cell->m_BackPlate = plate->GetComponent<platform::MeshRenderer>();

  GameObject* spawn = s.CreateObject("SpawnPoint", &go->transform());
  spawn->transform().SetLocalPosition(Vec3(0.0f, height + 0.05f, 0.0f));
  cell->m_PlayerSpawnPoint = &spawn->transform();

  // Flag and nickname side by side at the top of the stand's front face, the band the tier in
  // front leaves in sight; the name is shrunk to the width right of the flag.
  GameObject* flag = s.CreateObject("Flag", &go->transform());
  flag->transform().SetLocalPosition(Vec3(-0.5f, height - 0.12f, 0.56f));
  flag->transform().SetLocalRotation(platform::Euler(0.0f, 180.0f, 0.0f));  // faces the camera
  flag->transform().SetLocalScale(Vec3(0.32f));
  auto* sprite = flag->AddComponent<platform::SpriteRenderer>();
  sprite->SetEnabled(false);
  cell->m_CountrySprite = sprite;
  GameObject* name = s.CreateObject("Nickname", &go->transform());
  name->transform().SetLocalPosition(Vec3(0.15f, height - 0.12f, 0.57f));
  name->transform().SetLocalRotation(platform::Euler(0.0f, 180.0f, 0.0f));
  auto* label = name->AddComponent<platform::TextLabel>();
  label->fontSize = podium.m_NicknameSize;
  cell->m_NicknameTxt = label;
  return cell;
}

// Each call makes a new object with its own source for the same clip, which lets Build fill the
// pool by calling it repeatedly.
platform::Ref<platform::AudioSource> DropSound(platform::Scene& s, GameObject& parent) {
  GameObject* go = s.CreateObject("Drop", &parent.transform());
  return go->AddComponent<platform::AudioSource>(platform::SoundBank::Get(platform::SoundBank::kBodyDrop),
                                                 platform::AudioSource::Settings{});
}

// The spots are the two ends of the rows and a higher one further back in the middle; a width of
// 6.4 puts the outer ones at x = -3.2 and 3.2.
platform::ParticleSystem* VictoryFireworks(platform::Scene& s, GameObject& root, float width) {
  GameObject* fw = s.CreateObject("VictoryFireworks", &root.transform());
  const Vec3 spots[] = {{-width / 2, 5.0f, -2.0f}, {width / 2, 5.0f, -2.0f}, {0.0f, 6.5f, -4.0f}};
  return Fireworks::Add(*fw, spots, 1.5f, Layers::kCourse, false);
}

}  // namespace

Podium* PodiumBuilder::Build(platform::Scene& s, int cells, PlayerIndicator* marker, platform::Camera*& camera) {
  GameObject* root = s.CreateObject("Podium");
  root->transform().SetPosition(kPodiumAt);
  auto* podium = root->AddComponent<Podium>();
  podium->m_NicknameWidth = 0.95f;  // from the flag's edge to the stand's
  podium->m_PlayerIndicator = marker;
  podium->m_BackPlate_DefaultMaterial = platform::Material::Create(Palette::Get("lavender"), "podium/plate");
  podium->m_BackPlate_PassedMaterial = platform::Material::Create(Palette::Get("green"), "podium/passed");
  podium->m_BackPlate_DroppedMaterial = platform::Material::Create(Palette::Get("coral"), "podium/dropped");
  podium->m_Cell_DefaultMaterial = platform::Material::Create(Palette::Get("white"), "podium/stand");
  podium->m_Cell_PlayerMaterial = platform::Material::Create(Palette::Get("gold"), "podium/player");
  for (int i = 0; i < cells; ++i) podium->m_Cells.emplace_back(Cell(s, *root, i, *podium));

  const int tiers = (cells + kColumns - 1) / kColumns;
  const float width = kColumns * kCellWidth;
  // The floor in front catches the bodies pushed off; a low rim keeps them in sight.
  Solid(s, *root, "Floor", Vec3(0.0f, -0.25f, 3.0f - tiers * kTierDepth / 2),
        Vec3(width + 8.0f, 0.5f, tiers * kTierDepth + 10.0f),
        platform::Material::Create(Palette::Get("mint"), "podium/floor"), true);

  auto* pool = root->AddComponent<AudioSourcesPool>();
  for (int i = 0; i < 4; ++i) pool->m_AudioSources.push_back(DropSound(s, *root));
  podium->m_PlayerDropSound = pool;
  podium->m_VictoryFireworks = VictoryFireworks(s, *root, width);

  // Framed from the front and above so every tier and the floor below read on a portrait screen.
  GameObject* camObject = s.CreateObject("PodiumCamera", &root->transform());
  const float middleZ = -(tiers - 1) * kTierDepth / 2;
  camObject->transform().SetLocalPosition(Vec3(0.0f, 3.2f + tiers * kTierRise, middleZ + 12.5f));
  camObject->transform().SetRotation(platform::Euler(24.0f, 180.0f, 0.0f));
  camera = camObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 46.0f;
  // Upright, the outer columns' names would run off the sides: the view widens to hold them.
  auto* fit = camObject->AddComponent<CameraWidthFit>();
  fit->m_FieldOfView = camera->fieldOfView;
  fit->m_MinHorizontalFov = 31.0f;
  camera->cullingMask = ~(Layers::Bit(Layers::kPreview) | Layers::Bit(Layers::kUI));
  camera->SetEnabled(false);
  return podium;
}

}  // namespace game
