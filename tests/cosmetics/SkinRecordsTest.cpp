/*
 * Follows skins from their templates to a dressed character: a generator captures the templates as
 * records, the records are written to JSON and read back, and a manager dresses a skeleton from
 * them. Meshes and materials are stored by name and resolved through an asset library, so the same
 * library has to serve capture, writing and reading. Further tests compare the committed files
 * with what the templates give now, check the catalogue that accompanies the records, and hold the
 * library to one asset per name. Faulty content must end in a ContentError, and where the message
 * is checked it has to point to the faulty entry.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/SkinCatalogue.h"
#include "content/SkinRecordsFile.h"
#include "content/SkinTemplates.h"
#include "cosmetics/SkinsGenerator.h"
#include "cosmetics/SkinsManager.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::GameObject;

const fs::path kSkins = fs::path(TUMBLEMATES_ASSETS_DIR) / "skins";

// Reads in binary so that the comparison with generated text is byte for byte, without newline
// translation. A file that cannot be opened gives an empty string, which is why the caller checks
// first that it exists.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped skin templates captured by a generator.
class SkinRecords : public tmtest::EngineFixture {
 protected:
  // Only the templates are set here; the records stay empty until a test calls
  // GenerateSkinsParameters. Creating the templates also fills the library with the meshes and
  // materials they use.
  SkinRecords() {
    generator = scene().CreateObject("Generator")->AddComponent<game::SkinsGenerator>();
    generator->m_SkinsPrefabs = game::SkinTemplates::Create(library);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    game::SkinsManager::s_Instance = nullptr;
  }

  game::AssetLibrary library;
  game::SkinsGenerator* generator = nullptr;
};

TEST_F(SkinRecords, CaptureRecordsTheBodyBonesAndAccessory) {
  // Three leftovers to begin with: a capture that appended would end with three records more than
  // there are designs and fail the size check.
  generator->m_SkinsParameters.resize(3);  // dropped by the capture
  generator->GenerateSkinsParameters();
  const auto& designs = game::SkinTemplates::Designs();
  // Asserted rather than expected, because fixed indices such as skin 5 are read further down.
  ASSERT_GE(designs.size(), 16u);
  ASSERT_EQ(generator->m_SkinsParameters.size(), designs.size());

  for (size_t i = 0; i < designs.size(); ++i) {
    const game::SkinParameters& r = generator->m_SkinsParameters[i];
    SCOPED_TRACE(designs[i].name);
    EXPECT_EQ(r.m_SkinName, designs[i].name);
    ASSERT_EQ(r.m_SkinnedMeshRenderers.size(), 1u);
    const auto& body = r.m_SkinnedMeshRenderers[0];
    EXPECT_EQ(body.m_Mesh, library.FindMesh("CharacterBody"));
    EXPECT_EQ(body.m_RootBoneName, "Hips");
    // One name per humanoid bone in enum order. The order counts as much as the names, since the
    // mesh refers to its bones by position in this list.
    ASSERT_EQ(body.m_BonesNames.size(), static_cast<size_t>(platform::kHumanoidBoneCount));
    for (int b = 0; b < platform::kHumanoidBoneCount; ++b)
      EXPECT_EQ(body.m_BonesNames[static_cast<size_t>(b)],
                platform::HumanoidBoneName(static_cast<platform::HumanoidBone>(b)));
    ASSERT_EQ(body.m_Materials.size(), 4u);
    // Every material must be the library's own object, or the record could not be saved by name
    // later. The null test comes first because Holds takes a reference.
    for (const auto& m : body.m_Materials) EXPECT_TRUE(m && library.Holds(*m));

    // A design without an accessory must give no plain renderer at all. A backpack hangs on the
    // chest, every other accessory on the head.
    const bool hasAccessory = designs[i].accessory != game::SkinTemplates::Accessory::None;
    ASSERT_EQ(r.m_MeshRenderers.size(), hasAccessory ? 1u : 0u);
    if (hasAccessory) {
      const auto& item = r.m_MeshRenderers[0];
      EXPECT_EQ(item.m_ParentName, designs[i].accessory == game::SkinTemplates::Accessory::Backpack ? "Chest" : "Head");
      EXPECT_EQ(item.m_Mesh, library.FindMesh(game::SkinTemplates::AccessoryName(designs[i].accessory)));
    }
  }
  // Shared assets: every skin wears the one body mesh.
  EXPECT_EQ(generator->m_SkinsParameters[0].m_SkinnedMeshRenderers[0].m_Mesh,
            generator->m_SkinsParameters[5].m_SkinnedMeshRenderers[0].m_Mesh);
}

// The template mixes complete and incomplete renderers. UnderOff is active itself but sits below
// an inactive parent, so it must be skipped. NoFilter has no mesh filter and is still recorded,
// with a null mesh. A missing root bone, and the missing parent of the template's root, become
// empty names.
TEST_F(SkinRecords, CaptureSkipsInactiveRenderersAndRecordsMissingLinksAsEmpty) {
  auto mesh = library.FindMesh("Crown");
  auto paint = platform::Material::Create(platform::Vec4(1.0f), "Paint");
  // The builder captures mesh and paint by value, so it holds its own references when the capture
  // runs it later.
  generator->m_SkinsPrefabs = {
      platform::Template{"Odd", [=](GameObject& root) {
                           platform::Scene& s = root.scene();
                           platform::MeshRenderer::Add(root, mesh, paint);  // on the template root
                           s.CreateObject("NoFilter", &root.transform())->AddComponent<platform::MeshRenderer>();
                           auto* off = s.CreateObject("Off", &root.transform());
                           off->SetActive(false);
                           platform::MeshRenderer::Add(*s.CreateObject("UnderOff", &off->transform()), mesh, paint);
                           s.CreateObject("Loose", &root.transform())->AddComponent<platform::SkinnedMeshRenderer>();
                         }}};
  generator->GenerateSkinsParameters();
  ASSERT_EQ(generator->m_SkinsParameters.size(), 1u);
  const auto& r = generator->m_SkinsParameters[0];
  ASSERT_EQ(r.m_SkinnedMeshRenderers.size(), 1u);
  EXPECT_EQ(r.m_SkinnedMeshRenderers[0].m_RootBoneName, "");
  EXPECT_TRUE(r.m_SkinnedMeshRenderers[0].m_BonesNames.empty());
  ASSERT_EQ(r.m_MeshRenderers.size(), 2u);
  EXPECT_EQ(r.m_MeshRenderers[0].m_Name, "Odd");
  EXPECT_EQ(r.m_MeshRenderers[0].m_ParentName, "");
  EXPECT_EQ(r.m_MeshRenderers[0].m_Mesh, mesh);
  EXPECT_EQ(r.m_MeshRenderers[1].m_Name, "NoFilter");
  EXPECT_EQ(r.m_MeshRenderers[1].m_ParentName, "Odd");
  EXPECT_EQ(r.m_MeshRenderers[1].m_Mesh, nullptr);
}

TEST_F(SkinRecords, JsonRoundTripKeepsEveryFieldAndTheSharedAssets) {
  generator->GenerateSkinsParameters();
  // Works on a copy and changes a few fields by hand, so that the round trip has to carry these
  // values and not just what the templates happen to give.
  auto records = generator->m_SkinsParameters;
  records[0].m_SkinnedMeshRenderers[0].m_SkinQuality = platform::SkinQuality::Bone2;
  records[0].m_SkinnedMeshRenderers[0].m_UpdateWhenOffscreen = true;
  records[0].m_SkinnedMeshRenderers[0].m_ShadowCastingMode = platform::ShadowCastingMode::ShadowsOnly;
  records[0].m_SkinnedMeshRenderers[0].m_GameObjectLayer = 7;

  const std::string text = game::SkinRecordsFile::Text(records, library);
  const auto back = game::SkinRecordsFile::FromJson(json::parse(text), "records.json", library);
  // Writing the loaded records again must give the same text, which catches a field that is
  // written but read back wrongly. A field left out of the text would slip through, so the changed
  // ones are also checked one by one below.
  EXPECT_EQ(game::SkinRecordsFile::Text(back, library), text);
  ASSERT_EQ(back.size(), records.size());
  const auto& body = back[0].m_SkinnedMeshRenderers[0];
  EXPECT_EQ(body.m_SkinQuality, platform::SkinQuality::Bone2);
  EXPECT_TRUE(body.m_UpdateWhenOffscreen);
  EXPECT_EQ(body.m_ShadowCastingMode, platform::ShadowCastingMode::ShadowsOnly);
  EXPECT_EQ(body.m_GameObjectLayer, 7);
  EXPECT_EQ(body.m_Mesh, records[0].m_SkinnedMeshRenderers[0].m_Mesh);  // the same asset, not a copy
  EXPECT_EQ(body.m_Materials, records[0].m_SkinnedMeshRenderers[0].m_Materials);
  // Bounds pass through decimal text, so they are compared with a small tolerance.
  EXPECT_NEAR(body.m_LocalBounds.extents.y, records[0].m_SkinnedMeshRenderers[0].m_LocalBounds.extents.y, 1e-5f);
  const auto& item = back[2].m_MeshRenderers.at(0);
  EXPECT_EQ(item.m_Mesh, records[2].m_MeshRenderers[0].m_Mesh);
  EXPECT_EQ(item.m_ParentName, "Head");
}

// The file holds names only, so an asset the library does not know could not be found again on
// loading. Saving has to fail at once, here for one stray material among the four of skin 1.
TEST_F(SkinRecords, SavingAnAssetOutsideTheLibraryIsRefused) {
  generator->GenerateSkinsParameters();
  auto records = generator->m_SkinsParameters;
  records[1].m_SkinnedMeshRenderers[0].m_Materials[2] = platform::Material::Create(platform::Vec4(1.0f), "Stray");
  EXPECT_THROW(game::SkinRecordsFile::Text(records, library), game::ContentError);
}

// One fault to plant in otherwise valid records: where it goes, the value put there and the words
// the error must contain.
struct BadEntry {
  const char* name;
  const char* pointer;  // JSON pointer of the value to replace
  json value;
  const char* expected;  // part of the message
};

class SkinRecordsBadEntry : public SkinRecords, public ::testing::WithParamInterface<BadEntry> {};

// Starts from records that are valid as captured and replaces a single value, so the error can
// only come from that entry. The file name and the entry are looked for separately, leaving the
// rest of the wording free to change.
TEST_P(SkinRecordsBadEntry, NamesTheFileAndTheEntry) {
  generator->GenerateSkinsParameters();
  json j = game::SkinRecordsFile::ToJson(generator->m_SkinsParameters, library);
  j[json::json_pointer(GetParam().pointer)] = GetParam().value;
  try {
    game::SkinRecordsFile::FromJson(j, "skin_records.json", library);
    FAIL() << "accepted";
  } catch (const game::ContentError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("skin_records.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  }
}

// The indices and names follow the order of the designs, so moving skin 2 'Mint' or 4 'Tangerine'
// means changing these cases too. 3e85 is a valid JSON number and fits a double, but lies far
// beyond the largest float, about 3.4e38. The last argument names each test after its case, so the
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinRecordsBadEntry,
    ::testing::Values(
        BadEntry{"UnknownMesh", "/skins/2/skinnedMeshRenderers/0/mesh", "Teapot", "skin 2 'Mint' skinned renderer 0"},
        BadEntry{"UnknownMaterial", "/skins/3/meshRenderers/0/materials/0", "Velvet", "unknown material 'Velvet'"},
        BadEntry{"ShortVector", "/skins/0/skinnedMeshRenderers/0/localPosition", json::array({1, 2}), "[x, y, z]"},
        BadEntry{"BeyondAFloat", "/skins/7/skinnedMeshRenderers/0/localPosition", json::array({0, 3e85, 0}), "finite"},
        BadEntry{"BadQuality", "/skins/1/skinnedMeshRenderers/0/skinQuality", "Best", "'skinQuality' is 'Best'"},
        BadEntry{"BoneNotText", "/skins/4/skinnedMeshRenderers/0/bones/3", 12, "skin 4 'Tangerine'"},
        BadEntry{"LayerOutOfRange", "/skins/4/meshRenderers/0/layer", 40, "'layer' must be 0 to 31"},
        // Content that would load but break the look.
        BadEntry{"UnknownBone", "/skins/4/skinnedMeshRenderers/0/bones/3", "Tail", "'bones' names 'Tail', not a bone"},
        BadEntry{"UnknownRootBone", "/skins/4/skinnedMeshRenderers/0/rootBone", "Pelvis", "'rootBone' names 'Pelvis'"},
        BadEntry{"NoBones", "/skins/4/skinnedMeshRenderers/0/bones", json::array(), "'bones' must name the bones"},
        BadEntry{"NoMesh", "/skins/0/skinnedMeshRenderers", json::array(),
                 "skin 0 'Sunny': has no renderer with a mesh"}),
    [](const auto& info) { return info.param.name; });

// The committed records must be what the templates give now: re-run skins_generator after
// changing a skin (and skin_icons, whose output the content tests compare).
TEST_F(SkinRecords, CommittedFilesMatchTheTemplates) {
  // Captures afresh from the templates, so any change to a design or to the text format shows up
  // as a difference from the committed file.
  generator->GenerateSkinsParameters();
  const fs::path recordsFile = kSkins / "skin_records.json";
  ASSERT_TRUE(fs::exists(recordsFile));
  EXPECT_EQ(ReadFile(recordsFile), game::SkinRecordsFile::Text(generator->m_SkinsParameters, library))
      << "assets/skins/skin_records.json is stale: run skins_generator";

  // The scene's way in: catalogue, records and icons agree and reach the manager.
  auto* holder = scene().CreateObject("Skins");
  // AddTo takes the assets folder, one level above the skins, and puts both the generator and the
  // manager on the holder. Sprites and weights are found by skin index, so their counts must equal
  // the number of records.
  auto& manager = game::SkinCatalogue::AddTo(*holder, kSkins.parent_path(), &library);
  auto& shipped = *holder->GetComponent<game::SkinsGenerator>();
  EXPECT_EQ(shipped.m_SkinsParameters.size(), generator->m_SkinsParameters.size());
  EXPECT_EQ(manager.m_SkinsGenerator.Get(), &shipped);
  EXPECT_EQ(manager.m_SkinSprites.size(), shipped.m_SkinsParameters.size());
  EXPECT_EQ(manager.m_SkinsWeights.size(), shipped.m_SkinsParameters.size());
  EXPECT_EQ(manager.m_SkinPrice, 300);
  for (const auto& icon : manager.m_SkinSprites) EXPECT_GT(icon->texture()->width(), 16);
}

// A loaded record dresses a bare character skeleton completely.
TEST_F(SkinRecords, LoadedRecordDressesACharacter) {
  auto* manager = scene().CreateObject("Skins")->AddComponent<game::SkinsManager>();
  manager->m_SkinsGenerator = generator;
  generator->GenerateSkinsParameters();
  generator->m_SkinsParameters = game::SkinRecordsFile::FromJson(
      game::SkinRecordsFile::ToJson(generator->m_SkinsParameters, library), "records", library);

  auto* character = scene().CreateObject("Character");
  const auto bones = platform::BuildHumanoidSkeleton(scene(), character->transform());
  manager->ChangeSkin(character->transform(), 10, 0);  // the top hat
  auto* body = character->GetComponentInChildren<platform::SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->boneCount(), static_cast<size_t>(platform::kHumanoidBoneCount));
  // Each slot must hold the very bone of this skeleton, in the same order; a shifted slot would
  // bend the mesh at the wrong joint.
  for (size_t i = 0; i < bones.size(); ++i) EXPECT_EQ(body->bone(i), bones[i]);
  auto* hat = bones[static_cast<size_t>(platform::HumanoidBone::Head)]->Find("TopHat");
  ASSERT_NE(hat, nullptr);
  EXPECT_NE(hat->gameObject().GetComponent<platform::MeshRenderer>(), nullptr);
}

// Tests the catalogue with files written to a temporary folder. The process id in its name keeps
// test processes running at the same time apart.
class SkinCatalogueFile : public tmtest::EngineFixture {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tm_catalogue_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    game::SkinsManager::s_Instance = nullptr;
    fs::remove_all(dir);
  }
  // Overwrites the same file each time. The temporary stream closes at the end of its statement,
  // so the text is complete before the path is returned.
  fs::path Write(const json& j) {
    const fs::path file = dir / "catalogue.json";
    std::ofstream(file) << j.dump();
    return file;
  }
  // The smallest useful catalogue: two skins, so the valid indices are 0 and 1. The library reads
  // a braced list of pairs that start with a string as an object, and other lists, such as {0, 1},
  // as an array.
  static json Good() {
    return json{{"skins", {{{"name", "A"}, {"weight", 1.0}}, {{"name", "B"}, {"weight", 0.5}}}},
                {"defaultSkin", 1},
                {"defaultUnlocked", {0, 1}},
                {"price", 300}};
  }
  fs::path dir;
};

TEST_F(SkinCatalogueFile, ChecksEntriesAgainstEachOtherAndTheRecords) {
  auto cat = game::SkinCatalogue::Load(Write(Good()));
  EXPECT_EQ(cat.names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(cat.weights, (std::vector<float>{1.0f, 0.5f}));

  game::SkinParameters a, b, c;
  a.m_SkinName = "A";
  b.m_SkinName = "B";
  c.m_SkinName = "C";
  // The same names in the same order pass. One record too few is refused, and so is a different
  // name at an index: C where the catalogue has B is reported as skin 1.
  EXPECT_NO_THROW(cat.CheckRecords("r.json", {a, b}));
  EXPECT_THROW(cat.CheckRecords("r.json", {a}), game::ContentError);
  try {
    cat.CheckRecords("r.json", {a, c});
    FAIL();
  } catch (const game::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("catalogue.json: skin 1 'B'"), std::string::npos) << e.what();
  }

  // Icons: one per skin, by index.
  EXPECT_THROW(cat.LoadIcons(dir), game::ContentError);
  platform::Texture icon(4, 4);
  ASSERT_TRUE(icon.WritePNG(dir / "0.png"));
  ASSERT_TRUE(icon.WritePNG(dir / "1.png"));
  cat.LoadIcons(dir);
  EXPECT_EQ(cat.icons.size(), 2u);

  auto& manager = *scene().CreateObject("Skins")->AddComponent<game::SkinsManager>();
  // Configure hands the loaded values to the manager, so it comes after LoadIcons; the sprites
  // would otherwise be missing.
  cat.Configure(manager);
  EXPECT_EQ(manager.m_SkinSprites.size(), 2u);
  EXPECT_EQ(manager.m_SkinsWeights, cat.weights);
  EXPECT_EQ(manager.m_DefaultPlayerSkin, 1);
  EXPECT_EQ(manager.m_DefaultUnlockedSkins, (std::vector<int>{0, 1}));
}

// Each case breaks one value of the good catalogue. With two skins, 2 is the first index out of
// range, and naming skin 1 "A" repeats the name of skin 0. 4294967297 is 2^32 + 1: cut down to 32
// bits it would turn into 1, a valid index, so it must be refused before any narrowing.
TEST_F(SkinCatalogueFile, RejectsBadValues) {
  const std::vector<std::pair<std::string, json>> cases = {{"/defaultSkin", 2},
                                                           {"/defaultUnlocked/1", 5},
                                                           {"/price", -1},
                                                           {"/skins/1/weight", -2.0},
                                                           {"/skins/1/name", "A"},
                                                           {"/skins", json::array()},
                                                           {"/defaultUnlocked/1", 4294967297LL}};
  for (const auto& [pointer, value] : cases) {
    json j = Good();
    j[json::json_pointer(pointer)] = value;
    EXPECT_THROW(game::SkinCatalogue::Load(Write(j)), game::ContentError) << pointer;
  }
}

}  // namespace

namespace {

// Records store assets by name, so a name must lead to exactly one asset. A second material called
// "Paint" is refused, and so is an empty name, while adding the same object again changes nothing.
TEST(AssetLibrary, OneAssetPerNameSoStoredNamesStayUnambiguous) {
  game::AssetLibrary library;
  auto paint = platform::Material::Create(platform::Vec4(1.0f), "Paint");
  EXPECT_EQ(library.AddMaterial(paint), paint);
  EXPECT_EQ(library.AddMaterial(paint), paint);  // the same asset again is fine
  EXPECT_THROW(library.AddMaterial(platform::Material::Create(platform::Vec4(0.5f), "Paint")), game::ContentError);
  EXPECT_THROW(library.AddMaterial(platform::Material::Create(platform::Vec4(0.5f), "")), game::ContentError);
  // The refused material has not replaced the first one, and an unknown name gives null instead of
  // an error.
  EXPECT_EQ(library.FindMaterial("Paint"), paint);
  EXPECT_EQ(library.FindMaterial("Other"), nullptr);
  // The same colour and name but another object: Holds goes by identity, so a lookalike does not
  // count as the library's own.
  const auto lookalike = platform::Material::Create(platform::Vec4(1.0f), "Paint");
  EXPECT_TRUE(library.Holds(*paint));
  EXPECT_FALSE(library.Holds(*lookalike));
}

}  // namespace
