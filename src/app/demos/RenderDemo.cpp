/*
 * Builds a still scene that puts the renderer's features side by side: lit solids, generated
 * textures, skinned characters, text, sprites and particles. Small helpers create one object or
 * texture each, and the scene builder calls them with fixed positions and colours, working from
 * the near floor to the finish arch and then adding the characters, their tags and the confetti.
 * Meshes and materials used more than once are created once and shared through shared pointers.
 * Nothing here runs after the build; poses are set directly on the bones that the character helper
 * returns.
 */
#include <array>
#include <memory>
#include <vector>

#include "app/RunModes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/HumanoidBody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace app {

using namespace platform;

namespace {

// Channels are given as 0 to 255 and are not clamped; alpha is always 1.
Vec4 Rgb(int r, int g, int b) { return Vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The mesh and material pointers are taken by value and moved on, so a caller that passes its own
// variable keeps it for the next object.
GameObject* Solid(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                  const Vec3& pos, const Quat& rot = IdentityQuat(), const Vec3& scale = Vec3(1.0f)) {
  GameObject* go = scene.CreateObject(name);
  go->transform().SetLocalPositionAndRotation(pos, rot);
  go->transform().SetLocalScale(scale);
  MeshRenderer::Add(*go, std::move(mesh), std::move(mat));
  return go;
}

// Filled by position in the calls below, so changing the order of the fields changes what each
// value means.
struct CharacterLook {
  Vec4 body, limbs, visor;
  std::shared_ptr<Mesh> accessory;
  HumanoidBone accessoryBone;
  Vec4 accessoryColor;
};

// A character: skeleton, the skinned bean body and one accessory on a bone.
HumanoidBones Character(Scene& scene, const char* name, const Vec3& pos, float yaw, const CharacterLook& look,
                        const std::shared_ptr<Mesh>& body, const std::shared_ptr<Material>& eyes) {
  GameObject* root = scene.CreateObject(name);
  root->transform().SetLocalPositionAndRotation(pos, Euler(0.0f, yaw, 0.0f));
  const HumanoidBody character =
      HumanoidBody::Build(scene, root->transform(), body,
                          {Material::Create(look.body, "Body"), Material::Create(look.limbs, "Limbs"),
                           Material::Create(look.visor, "Visor"), eyes});
  const HumanoidBones& bones = character.bones;
  // Relies on the renderer keeping the order of the list given to Build: body 0, limbs 1, visor 2,
  // eyes 3.
  character.renderer->sharedMaterials()[2]->SetRim(0.6f);
  // Parented to the bone, the accessory follows any pose that is set later.
  GameObject* acc = scene.CreateObject("Accessory", bones[static_cast<size_t>(look.accessoryBone)]);
  MeshRenderer::Add(*acc, look.accessory, Material::Create(look.accessoryColor, "Accessory"));
  return bones;
}

std::shared_ptr<Texture> FlagTexture() {
  // Three vertical stripes with a star-ish dot: an invented flag.
  auto tex = std::make_shared<Texture>(96, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      // Each stripe is 32 pixels wide: 0 to 31 blue, 32 to 63 white, 64 to 95 red.
      Vec4 c = x < 32 ? Rgb(72, 140, 235) : x < 64 ? Rgb(255, 255, 255) : Rgb(255, 120, 120);
      const float dx = static_cast<float>(x) - 48.0f, dy = static_cast<float>(y) - 32.0f;
      // A disc of radius 10 around (48, 32) replaces the stripe colour. Pixel (57, 32) gives 81
      // and is painted; (58, 32) gives exactly 100 and stays white, so the disc lies wholly inside
      // the middle stripe.
      if (dx * dx + dy * dy < 100.0f) c = Rgb(255, 200, 40);
      tex->SetPixel(x, y, c);
    }
  tex->Apply();
  return tex;
}

std::shared_ptr<Texture> CheckerTexture() {
  auto tex = std::make_shared<Texture>(8, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, (x + y) % 2 ? Rgb(40, 40, 60) : Rgb(255, 255, 255));
  // Point sampling keeps the squares sharp; blending would smear so few texels when they are
  // stretched over the banner.
  tex->filter = Texture::Filter::Point;
  tex->Apply();
  return tex;
}

}  // namespace

void BuildRenderDemo(Scene& scene) {
  // Camera behind and above, looking a little down the course.
  GameObject* camGo = scene.CreateObject("Main Camera");
  camGo->transform().SetLocalPositionAndRotation(Vec3(0.0f, 3.4f, -4.6f), Euler(22.0f, 0.0f, 0.0f));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 60.0f;
  cam->farClipPlane = 200.0f;

  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetLocalRotation(Euler(52.0f, -35.0f, 0.0f));
  sun->AddComponent<Light>();

  // Floors in candy colours.
  auto box = ProceduralMeshes::Box();
  auto lilac = Material::Create(Rgb(196, 170, 240), "Lilac");
  auto pink = Material::Create(Rgb(255, 170, 200), "Pink");
  auto mint = Material::Create(Rgb(150, 230, 200), "Mint");
  auto butter = Material::Create(Rgb(255, 226, 130), "Butter");
  auto coral = Material::Create(Rgb(255, 120, 100), "Coral");
  auto orange = Material::Create(Rgb(255, 165, 70), "Orange");
  Solid(scene, "Start", box, lilac, Vec3(0.0f, -0.5f, 0.0f), IdentityQuat(), Vec3(8.0f, 1.0f, 8.0f));
  // The start floor ends at z = 4 and this one runs from 14 to 30; the hexagon tiles lie in the
  // gap. Both floors have their top at y = 0.
  Solid(scene, "Walkway", box, pink, Vec3(0.0f, -0.5f, 22.0f), IdentityQuat(), Vec3(6.0f, 1.0f, 16.0f));

  // Hexagon tiles: white, with a revealed green path that also stands a little higher.
  auto hex = ProceduralMeshes::HexagonPrism(0.78f, 0.35f, 0.06f);
  auto white = Material::Create(Rgb(250, 250, 252), "HexWhite");
  auto green = Material::Create(Rgb(110, 220, 120), "HexGreen");
  // Spacing of a hexagon grid with radius 0.78: columns are 1.5 radii apart and rows the square
  // root of 3 times the radius, each plus a gap of 0.08. That gives 1.25 and about 1.43.
  const float dx = 0.78f * 1.5f + 0.08f, dz = 0.78f * 1.732f + 0.08f;
  for (int col = -3; col <= 3; ++col)
    for (int row = 0; row < 5; ++row) {
      const float x = static_cast<float>(col) * dx;
      // Odd columns shift by half a row so the hexagons interlock; the bit test also holds for
      // negative columns such as -3. Column 1, row 1 lands at x = 1.25, z = about 7.35.
      const float z = 5.2f + static_cast<float>(row) * dz + ((col & 1) ? dz * 0.5f : 0.0f);
      // One tile in each row is green, in columns 0, 1, 1, 0 and 0 from near to far.
      const bool path = (row == 0 && col == 0) || (row == 1 && col == 1) || (row == 2 && col == 1) ||
                        (row == 3 && col == 0) || (row == 4 && col == 0);
      Solid(scene, "Hexagon", hex, path ? green : white, Vec3(x, path ? 0.04f : 0.0f, z));
    }

  // Obstacles in warm colours and a few props.
  Solid(scene, "Bumper", box, coral, Vec3(-3.2f, 0.5f, 1.5f), Euler(0.0f, 25.0f, 0.0f), Vec3(1.0f));
  // Heights are half of each object's size so that it rests on y = 0: the 0.8 crate sits at 0.4,
  // the pillar of height 2 at 1 and the ball of radius 0.55 at 0.55.
  Solid(scene, "Crate", box, orange, Vec3(3.1f, 0.4f, 2.5f), Euler(0.0f, -15.0f, 0.0f), Vec3(0.8f));
  Solid(scene, "Pillar", ProceduralMeshes::Cylinder(0.4f, 2.0f), mint, Vec3(-3.0f, 1.0f, 4.0f));
  Solid(scene, "Ball", ProceduralMeshes::Sphere(0.55f), butter, Vec3(3.2f, 0.55f, 4.6f));
  // The quarter turn about z lays the capsule down along x, across the course.
  Solid(scene, "Bar", ProceduralMeshes::Capsule(0.18f, 3.0f), coral, Vec3(2.4f, 0.9f, 11.0f), Euler(0.0f, 0.0f, 90.0f));

  // Finish arch, checkered.
  auto checker = Material::Create(Vec4(1.0f), "Checker");
  // The material's own colour is white, so the texture's colours come through untinted.
  checker->SetMainTexture(CheckerTexture());
  // The posts reach up to y = 3 and out to x = 3.05 on either side. The banner is 6.1 wide, which
  // matches their outer faces, and starts at y = 2.85, so it overlaps their tops without a gap.
  Solid(scene, "ArchLeft", box, butter, Vec3(-2.8f, 1.5f, 16.0f), IdentityQuat(), Vec3(0.5f, 3.0f, 0.5f));
  Solid(scene, "ArchRight", box, butter, Vec3(2.8f, 1.5f, 16.0f), IdentityQuat(), Vec3(0.5f, 3.0f, 0.5f));
  GameObject* banner = Solid(scene, "ArchTop", ProceduralMeshes::Box(Vec3(1.0f)), checker, Vec3(0.0f, 3.2f, 16.0f),
                             IdentityQuat(), Vec3(6.1f, 0.7f, 0.5f));
  (void)banner;
  GameObject* finish = scene.CreateObject("FinishText");
  // The banner ends at y = 3.55, so the text stands clear above it.
  finish->transform().SetLocalPosition(Vec3(0.0f, 4.15f, 15.9f));
  auto* finishText = finish->AddComponent<TextLabel>();
  finishText->SetText("FINISH");
  finishText->fontSize = 0.9f;
  finishText->color = Rgb(255, 120, 160);

  // Two characters in different colours, posed.
  auto body = ProceduralMeshes::CharacterBody();
  auto eyes = Material::Create(Rgb(30, 34, 60), "Eyes");
  // The yaws of 160 here and 200 for the second character are 20 degrees to either side of a half
  // turn, so the two are not parallel.
  const HumanoidBones a = Character(scene, "Bubbles", Vec3(-0.6f, 0.0f, -0.9f), 160.0f,
                                    {Rgb(255, 140, 180), Rgb(255, 110, 160), Rgb(235, 250, 255),
                                     ProceduralMeshes::Crown(), HumanoidBone::Head, Rgb(255, 205, 60)},
                                    body, eyes);
  // The angles are local to the parent bone, so the lower arm bends further from wherever the
  // raised upper arm points.
  a[static_cast<size_t>(HumanoidBone::RightUpperArm)]->SetLocalRotation(Euler(0.0f, 0.0f, 135.0f));
  a[static_cast<size_t>(HumanoidBone::RightLowerArm)]->SetLocalRotation(Euler(0.0f, 0.0f, 20.0f));
  a[static_cast<size_t>(HumanoidBone::LeftUpperArm)]->SetLocalRotation(Euler(0.0f, 0.0f, -25.0f));
  a[static_cast<size_t>(HumanoidBone::Head)]->SetLocalRotation(Euler(0.0f, 0.0f, 8.0f));

  const HumanoidBones b = Character(scene, "Zippy", Vec3(0.9f, 0.0f, -0.2f), 200.0f,
                                    {Rgb(90, 170, 255), Rgb(255, 210, 80), Rgb(225, 245, 255),
                                     ProceduralMeshes::Horns(), HumanoidBone::Head, Rgb(255, 250, 235)},
                                    body, eyes);
  b[static_cast<size_t>(HumanoidBone::LeftUpperArm)]->SetLocalRotation(Euler(0.0f, 0.0f, -60.0f));
  b[static_cast<size_t>(HumanoidBone::RightUpperArm)]->SetLocalRotation(Euler(-50.0f, 0.0f, 15.0f));
  b[static_cast<size_t>(HumanoidBone::LeftUpperLeg)]->SetLocalRotation(Euler(-35.0f, 0.0f, 0.0f));
  b[static_cast<size_t>(HumanoidBone::LeftLowerLeg)]->SetLocalRotation(Euler(40.0f, 0.0f, 0.0f));
  b[static_cast<size_t>(HumanoidBone::Spine)]->SetLocalRotation(Euler(8.0f, 0.0f, -6.0f));
  // Hung on the chest bone, so it leans with the torso.
  GameObject* backpack = scene.CreateObject("Backpack", b[static_cast<size_t>(HumanoidBone::Chest)]);
  MeshRenderer::Add(*backpack, ProceduralMeshes::Backpack(), orange);

  // Name tags: a flag sprite and the nickname over each character, facing the camera.
  auto flag = Sprite::Create(FlagTexture(), 230.0f);
  // The tags are not children of the characters; their positions are written out by hand, and
  // moving a character means moving its tag here too.
  const struct {
    const char* name;
    Vec3 pos;
  } tags[] = {{"Bubbles", Vec3(-0.5f, 1.7f, -0.9f)}, {"Zippy", Vec3(0.9f, 1.7f, -0.2f)}};
  for (const auto& t : tags) {
    GameObject* tag = scene.CreateObject("Tag");
    tag->transform().SetLocalPositionAndRotation(t.pos, Euler(24.0f * 0.0f, 0.0f, 0.0f));
    auto* label = tag->AddComponent<TextLabel>();
    label->SetText(t.name);
    label->fontSize = 0.26f;
    // As a child of the tag, the flag keeps its place 0.3 above the nickname.
    GameObject* flagGo = scene.CreateObject("Flag", &tag->transform());
    flagGo->transform().SetLocalPosition(Vec3(0.0f, 0.3f, 0.0f));
    auto* sr = flagGo->AddComponent<SpriteRenderer>();
    sr->sprite = flag;
  }

  // A confetti burst over the start.
  GameObject* confetti = scene.CreateObject("Confetti");
  confetti->transform().SetLocalPosition(Vec3(0.0f, 2.8f, 3.0f));
  auto* ps = confetti->AddComponent<ParticleSystem>();
  // A single burst of 110 at time 0, which fits under the limit of 200 set next.
  ps->settings.bursts = {{0.0f, 110}};
  ps->settings.maxParticles = 200;
  ps->settings.startSpeed = Vec2(3.0f, 6.5f);
  ps->settings.startLifetime = Vec2(2.5f, 3.5f);
  ps->settings.startSize = Vec2(0.08f, 0.14f);
  ps->settings.gravity = 3.0f;
  ps->settings.drag = 1.2f;
  ps->settings.shape = ParticleSettings::Shape::Hemisphere;
  ps->settings.look = ParticleSettings::Look::Confetti;
  ps->settings.startColors = {Rgb(255, 90, 120), Rgb(255, 210, 60), Rgb(90, 200, 255), Rgb(120, 230, 130),
                              Rgb(200, 140, 255)};
  // Nothing here triggers the burst later, so the system has to start by itself.
  ps->settings.playOnAwake = true;
}

}  // namespace app
