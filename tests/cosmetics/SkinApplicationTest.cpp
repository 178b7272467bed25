/*
 * Dresses a character skeleton from a hand-made skin record and checks what ends up in the scene.
 * The fixture builds a generator holding the record, a manager that reads it and a character in
 * old clothes; the tests then call ChangeSkin, or let the first Step do the dressing. New objects
 * can be inspected as soon as ChangeSkin returns, but the old ones are checked after a Step, when
 * their destruction is complete. The manager's and UI's static instance pointers are shared
 * between tests and cleared after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/Player.h"
#include "cosmetics/SkinsGenerator.h"
#include "cosmetics/SkinsManager.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Transform;

// A character skin root with the shared skeleton, already dressed in two old renderers and
// holding an inactive one, and a manager whose skin 0 is a hand-made record.
class SkinApplication : public tmtest::EngineFixture {
 protected:
  // Builds the record before the character. Its names are chosen to hit both outcomes of the name
  // lookup: "Head" and "Hips" exist in the skeleton, while "Tail" and "Nowhere" do not.
  SkinApplication() {
    mesh = platform::ProceduralMeshes::Box();
    mesh->name = "Box";
    material = platform::Material::Create(platform::Vec4(1.0f), "Paint");

    auto* holder = scene().CreateObject("Skins");
    generator = holder->AddComponent<game::SkinsGenerator>();
    manager = holder->AddComponent<game::SkinsManager>();
    manager->m_SkinsGenerator = generator;

    game::SkinParameters skin;
    skin.m_SkinName = "Test";
    game::SkinnedMeshRendererParameters body;
    body.m_Name = "Body";
    body.m_GameObjectLayer = 3;
    body.m_TransformLocalPosition = platform::Vec3(0.0f, 0.1f, 0.0f);
    body.m_Mesh = mesh;
    body.m_Materials = {material, material};
    body.m_RootBoneName = "Hips";
    body.m_ReceiveShadows = false;
    body.m_ShadowCastingMode = platform::ShadowCastingMode::TwoSided;
    body.m_BonesNames = {"Hips", "Spine", "Tail", "Head"};
    // Glow starts as a copy of Body, so it has the same mesh, layer 3 and root bone and differs
    // only in its name and its single bone.
    game::SkinnedMeshRendererParameters second = body;
    second.m_Name = "Glow";
    second.m_BonesNames = {"Chest"};
    skin.m_SkinnedMeshRenderers = {body, second};
    game::MeshRendererParameters hat;
    hat.m_Name = "Hat";
    hat.m_ParentName = "Head";
    hat.m_GameObjectLayer = 4;
    hat.m_TransformLocalPosition = platform::Vec3(0.0f, 0.2f, 0.0f);
    hat.m_TransformLocalEulerAngles = platform::Vec3(0.0f, 90.0f, 0.0f);
    hat.m_LocalScale = platform::Vec3(2.0f);
    hat.m_Mesh = mesh;
    hat.m_Materials = {material};
    // Loose copies the hat but names a parent that does not exist, which should leave it at the
    // top of the scene instead of dropping it.
    game::MeshRendererParameters loose = hat;
    loose.m_Name = "Loose";
    loose.m_ParentName = "Nowhere";
    skin.m_MeshRenderers = {hat, loose};
    generator->m_SkinsParameters = {skin};

    root = scene().CreateObject("SkinRoot");
    bones = platform::BuildHumanoidSkeleton(scene(), root->transform());
    oldBody = scene().CreateObject("OldBody", &root->transform());
    oldBody->AddComponent<platform::SkinnedMeshRenderer>();
    oldHat = scene().CreateObject("OldHat", Bone(platform::HumanoidBone::Head));
    platform::MeshRenderer::Add(*oldHat, mesh, material);
    // Switched off after its renderer is added: ChangeSkin replaces active renderers only, so this
    // one has to survive.
    stored = scene().CreateObject("StoredHat", Bone(platform::HumanoidBone::Chest));
    platform::MeshRenderer::Add(*stored, mesh, material);
    stored->SetActive(false);
  }

  // The static pointers are cleared after the base teardown, so the next test does not start with
  // a manager from this scene.
  void TearDown() override {
    EngineFixture::TearDown();
    game::SkinsManager::s_Instance = nullptr;
    game::UIManager::Instance = nullptr;
  }

  // The skeleton is an array indexed by the bone's enum value.
  Transform* Bone(platform::HumanoidBone b) const { return bones[static_cast<size_t>(b)]; }
  // Looks at direct children only and passes over objects already marked for destruction, so a
  // replaced object of the same name is not mistaken for the new one.
  Transform* Child(Transform& parent, const std::string& name) const {
    for (Transform* c : parent.children())
      if (c->gameObject().name == name && !c->gameObject().IsDestroying()) return c;
    return nullptr;
  }
  // Unlike Child, this also lists objects waiting to be destroyed, so callers run a Step first.
  std::vector<std::string> ChildNames(Transform& parent) const {
    std::vector<std::string> out;
    for (Transform* c : parent.children()) out.push_back(c->gameObject().name);
    return out;
  }

  std::shared_ptr<platform::Mesh> mesh;
  std::shared_ptr<platform::Material> material;
  game::SkinsGenerator* generator = nullptr;
  game::SkinsManager* manager = nullptr;
  GameObject* root = nullptr;
  platform::HumanoidBones bones{};
  GameObject* oldBody = nullptr;
  GameObject* oldHat = nullptr;
  GameObject* stored = nullptr;
};

TEST_F(SkinApplication, ReplacesActiveRenderersWithOneObjectPerRecordEntry) {
  // A Ref turns false once its object is destroyed; the raw fixture pointers would dangle and
  // could not be tested.
  const Ref<GameObject> oldBodyRef = oldBody, oldHatRef = oldHat, storedRef = stored;
  manager->ChangeSkin(root->transform(), 0);
  Step();

  EXPECT_FALSE(oldBodyRef);
  EXPECT_FALSE(oldHatRef);
  ASSERT_TRUE(storedRef);
  EXPECT_FALSE(stored->activeSelf());
  EXPECT_NE(stored->GetComponent<platform::MeshRenderer>(), nullptr);

  // Skinned entries hang under the skin root in record order; plain ones on their bones.
  EXPECT_EQ(ChildNames(root->transform()), (std::vector<std::string>{"Hips", "Body", "Glow"}));
  EXPECT_EQ(ChildNames(*Bone(platform::HumanoidBone::Head)), (std::vector<std::string>{"Hat"}));
  GameObject* loose = scene().Find("Loose");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform().parent(), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<platform::SkinnedMeshRenderer>().size(), 2u);
  // Only Hat counts: StoredHat is inactive and Loose lies outside the skin root.
  EXPECT_EQ(root->GetComponentsInChildren<platform::MeshRenderer>().size(), 1u);

  // Each object takes its record's layer in this form.
  EXPECT_EQ(Child(root->transform(), "Body")->gameObject().layer(), 3);
  EXPECT_EQ(Child(*Bone(platform::HumanoidBone::Head), "Hat")->gameObject().layer(), 4);

  // Dressing again replaces the new renderers in turn.
  manager->ChangeSkin(root->transform(), 0);
  Step();
  EXPECT_EQ(ChildNames(root->transform()), (std::vector<std::string>{"Hips", "Body", "Glow"}));
}

// Vertices refer to bones by slot number, so a missing bone must leave an empty slot. If "Tail"
// were dropped from slot 2, Head would slide from 3 to 2 and the mesh would follow the wrong bone.
TEST_F(SkinApplication, BindsBonesByNameAndKeepsSlotsOfMissingBones) {
  // A second "Spine" after the skeleton: the first in hierarchy order wins.
  scene().CreateObject("Spine", &root->transform());
  manager->ChangeSkin(root->transform(), 0);

  Transform* body = Child(root->transform(), "Body");
  ASSERT_NE(body, nullptr);
  auto* r = body->gameObject().GetComponent<platform::SkinnedMeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->boneCount(), 4u);
  EXPECT_EQ(r->bone(0), Bone(platform::HumanoidBone::Hips));
  EXPECT_EQ(r->bone(1), Bone(platform::HumanoidBone::Spine));
  EXPECT_EQ(r->bone(2), nullptr);  // "Tail" is no bone of this skeleton
  EXPECT_EQ(r->bone(3), Bone(platform::HumanoidBone::Head));
  EXPECT_EQ(r->rootBone(), Bone(platform::HumanoidBone::Hips));
  EXPECT_EQ(r->sharedMesh, mesh);
  EXPECT_EQ(r->sharedMaterials().size(), 2u);
  EXPECT_EQ(r->shadowCastingMode, platform::ShadowCastingMode::TwoSided);
  EXPECT_FALSE(r->receiveShadows);
  EXPECT_FLOAT_EQ(body->localPosition().y, 0.1f);
  EXPECT_EQ(body->localScale(), platform::Vec3(1.0f));

  Transform* hat = Child(*Bone(platform::HumanoidBone::Head), "Hat");
  ASSERT_NE(hat, nullptr);
  EXPECT_FLOAT_EQ(hat->localPosition().y, 0.2f);
  EXPECT_NEAR(hat->localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(hat->localScale(), platform::Vec3(2.0f));
  EXPECT_EQ(hat->gameObject().GetComponent<platform::MeshFilter>()->sharedMesh, mesh);
}

TEST_F(SkinApplication, LayeredFormPutsEveryNewObjectOnTheGivenLayer) {
  // The third argument overrides the record's own layers, 3 for the skinned entries and 4 for the
  // plain ones, and it reaches Loose as well.
  manager->ChangeSkin(root->transform(), 0, 9);
  for (const char* name : {"Body", "Glow"}) EXPECT_EQ(Child(root->transform(), name)->gameObject().layer(), 9);
  EXPECT_EQ(Child(*Bone(platform::HumanoidBone::Head), "Hat")->gameObject().layer(), 9);
  EXPECT_EQ(scene().Find("Loose")->layer(), 9);
}

// The generator holds one record, so 1 is just past the end and -1 is below the start. The Step
// matters: had the old body been marked for destruction, it would be gone by then.
TEST_F(SkinApplication, IndexWithoutRecordLeavesTheCharacterDressed) {
  const Ref<GameObject> oldBodyRef = oldBody;
  manager->ChangeSkin(root->transform(), 1);
  manager->ChangeSkin(root->transform(), -1);
  Step();
  EXPECT_TRUE(oldBodyRef);
  EXPECT_EQ(Child(root->transform(), "Body"), nullptr);
}

// Nothing calls ChangeSkin before the first Step; the manager dresses both characters by itself as
// the scene starts. The preview root, the director's player and the player's skin root must
// therefore be linked before that Step. The preview's body takes layer 6 from its root, while the
// player's keeps layer 3 from the record.
TEST_F(SkinApplication, LoadingDressesThePreviewOnItsLayerAndThePlayerOnRecordLayers) {
  auto* preview = scene().CreateObject("PreviewSkinRoot");
  platform::BuildHumanoidSkeleton(scene(), preview->transform());
  preview->SetLayer(6);
  manager->mainMenu_PlayerPreview_SkinRoot = &preview->transform();
  auto* director = scene().CreateObject("Director")->AddComponent<game::GameManager>();
  auto* player = scene().CreateObject("Player")->AddComponent<game::Player>();
  player->skinRoot = &root->transform();
  director->player = player;
  // One sprite slot to match the single skin.
  manager->m_SkinSprites.resize(1);
  Step();

  Transform* previewBody = Child(preview->transform(), "Body");
  ASSERT_NE(previewBody, nullptr);
  EXPECT_EQ(previewBody->gameObject().layer(), 6);
  Transform* playerBody = Child(root->transform(), "Body");
  ASSERT_NE(playerBody, nullptr);
  EXPECT_EQ(playerBody->gameObject().layer(), 3);

  // Re-dressing through the character replaces its renderers instead of adding to them.
  manager->ChangeSkin(*player, 0);
  Step();
  EXPECT_EQ(ChildNames(root->transform()), (std::vector<std::string>{"Hips", "Body", "Glow"}));
}

}  // namespace
