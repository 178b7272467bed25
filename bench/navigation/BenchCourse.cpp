/*
 * Generates the level the navigation benchmarks run on, from a fixed random seed. Floor pieces,
 * obstacles and bots are placed by distance z along a centre line plus a sideways offset, which
 * Centre and Right turn into world positions. The constructor lays the floor, scatters obstacles,
 * adds the hexagon field, picks bot and aim points, then runs one frame. It does not build the
 * navigation mesh: the caller must do that through surface.
 */
#include "BenchCourse.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace navbench {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kForkStart = 120.0f, kForkEnd = 160.0f, kHexStart = 166.0f, kHexEnd = 194.0f;

float Height(float z) {
  if (z < 60.0f) return 0.0f;
  if (z < 70.0f) return 2.0f * (z - 60.0f) / 10.0f;
  if (z < 100.0f) return 2.0f;
  if (z < 110.0f) return 2.0f * (110.0f - z) / 10.0f;
  return 0.0f;
}

// One full sine wave over 160 m: x is 12 at z = 40, -12 at z = 120 and back to 0 at z = 160, where
// the straight part takes over without a jump.
Vec3 Centre(float z) { return Vec3(z < 160.0f ? 12.0f * std::sin(2.0f * kPi * z / 160.0f) : 0.0f, Height(z), z); }

// Takes the direction from points half a metre either side of z and drops its height, so offsets
// stay horizontal on the ramps too.
Vec3 Right(float z) {
  const Vec3 f = Centre(z + 0.5f) - Centre(z - 0.5f);
  return glm::normalize(glm::cross(kUp, Vec3(f.x, 0.0f, f.z)));
}

bool InGap(float z, float lateral) { return z > kForkStart && z < kForkEnd && std::abs(lateral) < 3.5f; }

void Slab(Scene& scene, Transform* parent, const Vec3& a, const Vec3& b, float width, float lateral) {
  const Vec3 forward = b - a;
  const Quat rotation = LookRotation(glm::normalize(forward), kUp);
  GameObject* go = scene.CreateObject("Floor", parent);
  const Vec3 side = rotation * Vec3(lateral, 0.0f, 0.0f);
  // The box is 1 m thick, so moving it half a metre along its own down axis puts the top face on
  // the line from a to b, on slopes as well. The extra 0.6 m of length makes neighbouring slabs
  // overlap where the track bends.
  go->transform().SetPositionAndRotation((a + b) * 0.5f + side + rotation * Vec3(0.0f, -0.5f, 0.0f), rotation);
  go->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(width, 1.0f, glm::length(forward) + 0.6f));
}

// Corner i has its top vertex at index 2i and its bottom one at 2i + 1; the triangles below rely
// on that order. The radius of 0.98 makes a tile about 1.70 m across its flats, against a column
// spacing of 1.73 m, so neighbours stay just apart.
void Hexagon(Scene& scene, Transform* parent, const Vec3& centre, bool onPath, std::vector<NavMeshModifier*>& out) {
  std::vector<Vec3> v;
  std::vector<uint32_t> idx;
  for (int i = 0; i < 6; ++i) {
    const float a = kPi / 3.0f * i + kPi / 6.0f;  // pointy side forward
    const Vec3 p(0.98f * std::cos(a), 0.0f, 0.98f * std::sin(a));
    v.push_back(p);
    v.push_back(p - Vec3(0.0f, 0.5f, 0.0f));
  }
  for (uint32_t i = 1; i + 1 < 6; ++i) {
    idx.insert(idx.end(), {0, 2 * (i + 1), 2 * i});          // top
    idx.insert(idx.end(), {1, 2 * i + 1, 2 * (i + 1) + 1});  // bottom
  }
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t j = (i + 1) % 6;
    idx.insert(idx.end(), {2 * i, 2 * j, 2 * i + 1, 2 * j, 2 * j + 1, 2 * i + 1});
  }
  GameObject* go = scene.CreateObject("Hexagon", parent);
  go->transform().SetPosition(centre);
  go->AddComponent<Rigidbody>()->SetIsKinematic(true);
  go->AddComponent<MeshCollider>(std::move(v), std::move(idx), true);
  auto* modifier = go->AddComponent<NavMeshModifier>();
  modifier->ignoreFromBuild = !onPath;
  out.push_back(modifier);
}

}  // namespace

BenchCourse::BenchCourse() {
  // Draws come from one sequence, so adding, removing or reordering a draw changes what is placed
  // after it.
  Random::InitState(7);
  Scene& scene = engine.scene();
  GameObject* root = scene.CreateObject("Course");
  surface = root->AddComponent<NavMeshSurface>();
  surface->buildOnStart = false;
  Transform* parent = &root->transform();

  // Track: 4 m slabs along the centre line; two 4 m lanes through the fork.
  for (float z = 0.0f; z < kHexStart; z += 4.0f) {
    const Vec3 a = Centre(z), b = Centre(z + 4.0f);
    // Lanes centred at 5.5 m and 4 m wide cover 3.5 to 7.5 m on each side, which is why InGap
    // tests for less than 3.5.
    if (z >= kForkStart && z < kForkEnd) {
      Slab(scene, parent, a, b, 4.0f, -5.5f);
      Slab(scene, parent, a, b, 4.0f, 5.5f);
    } else {
      Slab(scene, parent, a, b, 10.0f, 0.0f);
    }
  }
  Slab(scene, parent, Centre(kHexEnd - 0.5f), Centre(200.0f), 10.0f, 0.0f);
  // Where the lanes meet again.
  GameObject* join = scene.CreateObject("Join", parent);
  join->transform().SetPosition(Vec3(0.0f, -0.5f, kForkEnd));
  join->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(18.0f, 1.0f, 6.0f));
  // Obstacles on the flat stretches.
  while (obstacleCount < 200) {
    const float z = Random::Range(8.0f, 158.0f);
    const float lateral = Random::Range(-4.5f, 4.5f);
    // Rejected draws are not counted, so the loop goes on until 200 boxes stand. The ramps at
    // 60-70 and 100-110 are kept clear with 4 m to spare, as the boxes are only turned about the
    // vertical.
    if ((z > 56.0f && z < 74.0f) || (z > 96.0f && z < 114.0f) || InGap(z, lateral)) continue;
    const Vec3 size(Random::Range(0.6f, 1.6f), Random::Range(1.0f, 2.0f), Random::Range(0.6f, 1.6f));
    GameObject* go = scene.CreateObject("Obstacle", parent);
    go->transform().SetPositionAndRotation(Centre(z) + Right(z) * lateral + Vec3(0.0f, size.y * 0.5f, 0.0f),
                                           Euler(0.0f, Random::Range(0.0f, 90.0f), 0.0f));
    go->AddComponent<BoxCollider>(Vec3(0.0f), size);
    ++obstacleCount;
  }
  // Hexagon field: columns of tiles; one column always on the path, the others at random.
  const float w = std::sqrt(3.0f);
  for (int row = 0; kHexStart + 0.8f + row * 1.5f < kHexEnd; ++row)
    for (int col = 0; col < 6; ++col) {
      // Odd rows shift by half a column, so the tiles interlock. Rows 0 to 18 fit (the last at z =
      // 193.8), giving 19 * 6 = 114 tiles.
      const Vec3 c(-4.33f + col * w + (row % 2 ? w * 0.5f : 0.0f), 0.0f, kHexStart + 0.8f + row * 1.5f);
      // Column 2 keeps a connected way through the field whatever the draws give; it takes no
      // random number itself.
      Hexagon(scene, parent, c, col == 2 || Random::Value() < 0.5f, hexModifiers);
    }

  // Bots spread over the course, each aiming 10-25 m ahead.
  for (int i = 0; i < 256; ++i) {
    float z = Random::Range(2.0f, 180.0f);
    float lateral = Random::Range(-4.0f, 4.0f);
    if (InGap(z, lateral)) lateral = lateral < 0.0f ? -5.5f : 5.5f;
    botPositions.push_back(z >= kHexStart ? Vec3(lateral, 0.0f, z) : Centre(z) + Right(z) * lateral);
    // Held 2 m short of the track's end: 180 + 25 = 205 becomes 198.
    float za = std::min(z + Random::Range(10.0f, 25.0f), 198.0f);
    float la = Random::Range(-3.0f, 3.0f);
    if (InGap(za, la)) la = la < 0.0f ? -5.5f : 5.5f;
    aimPoints.push_back(za >= kHexStart ? Vec3(la, 0.0f, za) : Centre(za) + Right(za) * la);
  }
  engine.Frame(1.0f / 60.0f);
}

}  // namespace navbench
