/*
 * Checks skinning, bounds, material sharing, render world membership and particle effects on the
 * CPU side, by reading back baked vertices, counts and pointers rather than pixels. The skinning
 * tests pose bones by hand and bake again, mostly on a three-vertex mesh small enough to work out
 * on paper. The particle tests count live particles after a known number of frames. Steps matter
 * throughout: deactivating an object or clearing an effect is checked at once, while a destroyed
 * object is checked only after a Step.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

class RenderComponentsTest : public tmtest::EngineFixture {};

// Two bones along X; vertex 0 follows bone 0, vertex 1 bone 1, vertex 2 half and half.
std::shared_ptr<Mesh> TwoBoneMesh() {
  auto m = std::make_shared<Mesh>();
  m->vertices() = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0.5f, 0, 0)};
  m->indices() = {0, 1, 2};
  // w0 and w1 set only their indices and rely on the default weights putting the whole vertex on
  // the first slot.
  BoneWeight w0, w1, half;
  w0.boneIndex = {0, 0, 0, 0};
  w1.boneIndex = {1, 0, 0, 0};
  half.boneIndex = {0, 1, 0, 0};
  half.weight = {0.5f, 0.5f, 0, 0};
  m->boneWeights() = {w0, w1, half};
  // The second bind pose is the inverse of bone 1's rest place at x = 1: it takes vertex 1 to the
  // bone's origin, so the bone's own transform then puts it where the bone is.
  m->bindposes() = {Mat4(1.0f), glm::translate(Mat4(1.0f), Vec3(-1, 0, 0))};
  m->MarkChanged();
  return m;
}

TEST_F(RenderComponentsTest, SkinnedVerticesFollowTheBoneInTheirSlot) {
  GameObject* root = scene().CreateObject("Root");
  GameObject* a = scene().CreateObject("A", &root->transform());
  GameObject* b = scene().CreateObject("B", &root->transform());
  b->transform().SetLocalPosition(Vec3(1, 0, 0));
  auto* smr = root->AddComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = TwoBoneMesh();
  smr->SetBones({&a->transform(), &b->transform()});

  std::vector<Vec3> v;
  smr->BakeMesh(v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(glm::distance(v[1], Vec3(1, 0, 0)), 0.0f, 1e-5f);  // bind pose is the rest shape

  b->transform().SetLocalPosition(Vec3(1, 2, 0));
  smr->BakeMesh(v);
  EXPECT_NEAR(glm::distance(v[0], Vec3(0, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(v[1], Vec3(1, 2, 0)), 0.0f, 1e-5f);
  // Half of each bone: A leaves the vertex at (0.5, 0, 0), B carries it to (0.5, 2, 0), and the
  // mean is (0.5, 1, 0).
  EXPECT_NEAR(glm::distance(v[2], Vec3(0.5f, 1, 0)), 0.0f, 1e-5f);

  // Swapped slots: mesh bone 0 now follows B and mesh bone 1 follows A, each with its own
  // bind pose, so the vertices trade places.
  smr->SetBones({&b->transform(), &a->transform()});
  smr->BakeMesh(v);
  // Bind poses belong to the slot, not to the transform. Vertex 0 has the identity and lands on B
  // at (1, 2, 0); vertex 1 is first moved by -1 along x and then lands on A at the origin.
  EXPECT_NEAR(glm::distance(v[0], Vec3(1, 2, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(v[1], Vec3(0, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(RenderComponentsTest, EmptyOrDestroyedBoneSlotsKeepOtherIndicesAndRestUnderTheRenderer) {
  GameObject* root = scene().CreateObject("Root");
  root->transform().SetLocalPosition(Vec3(0, 0, 5));
  GameObject* b = scene().CreateObject("B", &root->transform());
  b->transform().SetLocalPosition(Vec3(1, 3, 0));
  auto* smr = root->AddComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = TwoBoneMesh();
  smr->SetBones({nullptr, &b->transform()});
  std::vector<Vec3> v;
  smr->BakeMesh(v);
  // The empty slot 0 takes the renderer's own transform, here z = 5, while slot 1 still finds B
  // instead of moving down to fill the gap.
  EXPECT_NEAR(glm::distance(v[0], Vec3(0, 0, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(v[1], Vec3(1, 3, 5)), 0.0f, 1e-5f);

  scene().Destroy(b);
  Step();
  EXPECT_EQ(smr->bone(1), nullptr);
  EXPECT_EQ(smr->boneCount(), 2u);
  smr->BakeMesh(v);
  // The vertex returns to its rest place (1, 0, 0) under the renderer. Applying the slot's bind
  // pose with the renderer's matrix would give (0, 0, 5) instead, so a slot without a bone has to
  // leave the bind pose out.
  EXPECT_NEAR(glm::distance(v[1], Vec3(1, 0, 5)), 0.0f, 1e-5f);
}

TEST_F(RenderComponentsTest, BoundsComeFromLocalBoundsOnTheRootBoneOrFromTheSkinnedVertices) {
  GameObject* root = scene().CreateObject("Root");
  GameObject* a = scene().CreateObject("A", &root->transform());
  GameObject* b = scene().CreateObject("B", &root->transform());
  b->transform().SetLocalPosition(Vec3(1, 0, 0));
  auto* smr = root->AddComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = TwoBoneMesh();
  smr->SetBones({&a->transform(), &b->transform()});
  smr->SetRootBone(&a->transform());
  smr->localBounds = Bounds{Vec3(0.5f, 0, 0), Vec3(0.6f, 0.1f, 0.1f)};
  a->transform().SetLocalPosition(Vec3(0, 0, 3));
  EXPECT_NEAR(smr->bounds().center.z, 3.0f, 1e-5f);  // follows the root bone
  b->transform().SetLocalPosition(Vec3(1, 4, 0));    // a pose far outside the local bounds
  // The local box reaches only 0.1 above the root bone, and B's move to y = 4 does not stretch it:
  // in this mode the bounds ignore the pose.
  EXPECT_LT(smr->bounds().max().y, 1.0f);
  smr->updateWhenOffscreen = true;
  // Now the skinned vertices decide: vertex 1 sits on B at y = 4, and the half-weighted vertex
  // reaches only 2.
  EXPECT_NEAR(smr->bounds().max().y, 4.0f, 1e-5f);
}

TEST_F(RenderComponentsTest, CharacterBodyIsSkinnedToTheSharedSkeleton) {
  auto body = ProceduralMeshes::CharacterBody();
  ASSERT_TRUE(body->isSkinned());
  EXPECT_EQ(body->bindposes().size(), static_cast<size_t>(kHumanoidBoneCount));
  EXPECT_EQ(body->subMeshCount(), static_cast<int>(ProceduralMeshes::kCharacterPartCount));
  EXPECT_NEAR(body->bounds().max().y, kHumanoidHeight, 0.05f);
  for (const BoneWeight& w : body->boneWeights()) {
    // Weights that do not add up to 1 would pull a vertex towards the origin or push it away from
    // it when the bones are blended.
    EXPECT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-4f);
    // Slots with zero weight are checked too, so a skinning loop may look up all four bones
    // without testing the weight first.
    for (uint8_t i : w.boneIndex) EXPECT_LT(i, kHumanoidBoneCount);
  }

  // Raising the head bone lifts the visor with it.
  GameObject* root = scene().CreateObject("Character");
  const HumanoidBones bones = BuildHumanoidSkeleton(scene(), root->transform());
  auto* smr = root->AddComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = body;
  // Bones are matched to bind poses by position alone, so the skeleton's array must be in the same
  // order as the mesh's.
  smr->SetBones(std::vector<Transform*>(bones.begin(), bones.end()));
  std::vector<Vec3> rest, moved;
  smr->BakeMesh(rest);
  bones[static_cast<size_t>(HumanoidBone::Head)]->SetLocalPosition(HumanoidBindLocalPosition(HumanoidBone::Head) +
                                                                   Vec3(0, 0.5f, 0));
  smr->BakeMesh(moved);
  const SubMesh visor = body->subMeshes()[ProceduralMeshes::kVisor];
  // The first index of a submesh serves as a sample vertex. The visor's must rise by the full 0.5,
  // which needs all its weight on the head or on bones below it; the limb's must not move at all.
  const uint32_t vi = body->indices()[visor.indexStart];
  EXPECT_NEAR(moved[vi].y - rest[vi].y, 0.5f, 1e-4f);
  const uint32_t foot = body->indices()[body->subMeshes()[ProceduralMeshes::kLimbs].indexStart];
  EXPECT_NEAR(moved[foot].y, rest[foot].y, 1e-4f);
}

TEST_F(RenderComponentsTest, SharedMaterialAssignmentSwapsPointersNotCopies) {
  auto white = Material::Create(Vec4(1.0f), "White");
  auto green = Material::Create(Vec4(0, 1, 0, 1), "Green");
  auto box = ProceduralMeshes::Box();
  std::vector<MeshRenderer*> tiles;
  for (int i = 0; i < 3; ++i) tiles.push_back(MeshRenderer::Add(*scene().CreateObject("Tile"), box, white));

  for (int frame = 0; frame < 10; ++frame) {
    // Ends on white, as the last frame is 9 and odd.
    tiles[1]->SetSharedMaterial(frame % 2 ? white : green);
    Step();
  }
  EXPECT_EQ(tiles[1]->sharedMaterial().get(), white.get());
  tiles[1]->SetSharedMaterial(green);
  EXPECT_EQ(tiles[1]->sharedMaterial().get(), green.get());
  EXPECT_EQ(white.use_count(), 3);  // the local and two tiles: no renderer holds a copy
  // A change of the material shows on every renderer sharing it.
  white->SetColor(Vec4(1, 0, 0, 1));
  EXPECT_EQ(tiles[0]->sharedMaterial()->color(), Vec4(1, 0, 0, 1));
  EXPECT_EQ(tiles[2]->sharedMaterial()->color(), Vec4(1, 0, 0, 1));
}

TEST_F(RenderComponentsTest, RenderersJoinAndLeaveTheRenderWorldWithTheirObject) {
  GameObject* go = scene().CreateObject("Box");
  auto* r = MeshRenderer::Add(*go, ProceduralMeshes::Box(), Material::Create(Vec4(1.0f)));
  go->AddComponent<Camera>();
  auto& world = engine.Service<RenderWorld>();
  EXPECT_EQ(world.renderers, std::vector<RendererComponent*>{r});
  EXPECT_EQ(world.cameras.size(), 1u);
  go->SetActive(false);
  EXPECT_TRUE(world.renderers.empty());
  EXPECT_TRUE(world.cameras.empty());
  // Active again first, so that the destruction below has a registered renderer to remove and the
  // list is not empty already.
  go->SetActive(true);
  scene().Destroy(go);
  Step();
  EXPECT_TRUE(world.renderers.empty());
}

TEST_F(RenderComponentsTest, WorldBoundsFollowTheTransform) {
  GameObject* go = scene().CreateObject("Box");
  go->transform().SetLocalPosition(Vec3(10, 0, 0));
  go->transform().SetLocalScale(Vec3(2, 1, 1));
  auto* r = MeshRenderer::Add(*go, ProceduralMeshes::Box(), Material::Create(Vec4(1.0f)));
  const Bounds b = r->bounds();
  // The box mesh is 1 wide and centred, so a scale of 2 gives a half-width of 1 around x = 10,
  // from 9 to 11. The extents checked below are half-sizes: 0.5 for the unscaled height.
  EXPECT_NEAR(b.min().x, 9.0f, 1e-5f);
  EXPECT_NEAR(b.max().x, 11.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  // Touching boxes count as overlapping.
  EXPECT_TRUE(b.Intersects(Bounds{Vec3(12, 0, 0), Vec3(1, 1, 1)}));
  // The other box has a half-width of 1, so it starts at 11.01, just past this one's face at 11.
  EXPECT_FALSE(b.Intersects(Bounds{Vec3(12.01f, 0, 0), Vec3(1, 1, 1)}));
}

class ParticleTest : public tmtest::EngineFixture {
 protected:
  // The lifetime is fixed at one second so that counts can be predicted from the frames run: at 60
  // per second about 60 particles are alive at once, far below the limit of 500. Looping keeps
  // emission going until a test stops it.
  ParticleSystem* Effect(Transform* parent = nullptr) {
    GameObject* go = scene().CreateObject("Effect", parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->settings.emissionRate = 60.0f;
    ps->settings.loop = true;
    ps->settings.startLifetime = Vec2(1.0f, 1.0f);
    ps->settings.maxParticles = 500;
    return ps;
  }
};

TEST_F(ParticleTest, StopEndsEmissionButLiveParticlesLiveOutTheirLife) {
  ParticleSystem* ps = Effect();
  ps->Play();
  Step(30);  // half a second at 60 per second
  const int live = ps->particleCount();
  EXPECT_GT(live, 20);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  Step(1);
  // After 31 frames the oldest particle is only about half a second old, so none is due to die
  // yet; the 2 is slack.
  EXPECT_GE(ps->particleCount(), live - 2);
  EXPECT_TRUE(ps->IsAlive());
  // No new particles: the count only falls, and reaches zero once the last life ends.
  int previous = ps->particleCount();
  for (int i = 0; i < 62; ++i) {  // one lifetime and a little
    Step();
    EXPECT_LE(ps->particleCount(), previous);
    previous = ps->particleCount();
  }
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayAndStopReachChildEffectsAndClearRemovesAtOnce) {
  ParticleSystem* parent = Effect();
  ParticleSystem* child = Effect(&parent->transform());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  Step(10);
  EXPECT_GT(child->particleCount(), 0);
  // The flag extends the stop to child effects. No Step follows, so the particles have to be gone
  // when the call returns.
  parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(parent->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_FALSE(child->isEmitting());

  parent->Play(false);  // only itself
  EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleTest, BurstsFireOnceAtTheirTimeAndEffectsDoNotTouchTheGameRandomSequence) {
  ParticleSystem* ps = Effect();
  ps->settings.emissionRate = 0.0f;
  ps->settings.loop = false;
  ps->settings.duration = 1.0f;
  ps->settings.startLifetime = Vec2(5.0f, 5.0f);
  // Listed out of time order on purpose of the check: the burst at 0 must not wait behind the one
  // at 0.5. With no steady emission and five-second lives, the count equals everything emitted so
  // far: 20 after one frame, 27 after 31, and still 27 after 91, when the one-second duration is
  // over.
  ps->settings.bursts = {{0.5f, 7}, {0.0f, 20}};
  Random::InitState(99);
  const float expected = Random::Value();
  // Rewinds the sequence after peeking at its first value. If the effect drew from the shared
  // Random while playing, the draw at the end would no longer match.
  Random::InitState(99);
  ps->Play();
  Step();
  EXPECT_EQ(ps->particleCount(), 20);
  Step(30);
  EXPECT_EQ(ps->particleCount(), 27);
  Step(60);
  EXPECT_EQ(ps->particleCount(), 27);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(Random::Value(), expected);
}

}  // namespace
