/*
 * Keeps the player's chosen skin, splits the catalogue into unlocked and locked indexes, and
 * dresses characters from the stored skin records. Start restores the saved state and fills the
 * lists, UnlockSkin moves an index between them, and Listen ties skins to the match's player
 * records and spawns. The ChangeSkin overloads all end in Dress, which removes the old renderers
 * and builds new ones on the existing skeleton, matching bones by name. Start counts skins by
 * m_SkinSprites while Dress counts the generator's records, so both must list the same skins in
 * the same order.
 */
#include "cosmetics/SkinsManager.h"

#include <algorithm>

#include "characters/Player.h"
#include "cosmetics/SkinsGenerator.h"
#include "match/GameManager.h"
#include "match/StoredKeys.h"
#include "match/Utilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

namespace {

// The skin root and every active descendant, root first, depth first.
void CollectHierarchy(platform::Transform& t, std::vector<platform::Transform*>& out) {
  // An inactive object drops its whole subtree, so bones below it cannot be found by name; an
  // inactive skin root gives an empty list.
  if (!t.gameObject().activeInHierarchy()) return;
  out.push_back(&t);
  for (platform::Transform* child : t.children()) CollectHierarchy(*child, out);
}

platform::GameObject& NewRendererObject(platform::Scene& scene, const std::string& name, int layer) {
  platform::GameObject* go = scene.CreateObject(name);
  go->SetLayer(layer);
  return *go;
}

}  // namespace

void SkinsManager::Start() {
  const int count = static_cast<int>(m_SkinSprites.size());
  m_CurrentPlayerSkin = platform::Settings::GetInt(StoredKeys::kSkin, m_DefaultPlayerSkin);
  // A stored index from an older, larger catalogue (or a damaged file) must not dress anyone
  // in a skin that is not there.
  if (m_CurrentPlayerSkin < 0 || m_CurrentPlayerSkin >= count) m_CurrentPlayerSkin = m_DefaultPlayerSkin;

  // Listeners run before the unlocked and locked lists below are filled, so they should rely on
  // the index they are passed.
  onCurrentSkinLoaded.Invoke(m_CurrentPlayerSkin);
  UpdatePlayerSkinUI();
  UpdatePlayerSkin();

  m_AllSkins.clear();
  for (int i = 0; i < count; ++i) m_AllSkins.push_back(i);

  // A stored list replaces the defaults rather than adding to them.
  m_CurrentUnlockedSkins = m_DefaultUnlockedSkins;
  if (platform::Settings::HasKey(StoredKeys::kUnlockedSkins)) {
    // Text that does not decode keeps the defaults; the stored value stays as it is until
    // the next unlock rewrites it.
    if (auto stored = Utilities::ToListInt(platform::Settings::GetString(StoredKeys::kUnlockedSkins)))
      m_CurrentUnlockedSkins = std::move(*stored);
  }

  // Locked is the catalogue minus the unlocked indexes. With 5 sprites and 0, 2 and 9 unlocked, it
  // becomes 1, 3, 4; the 9 is not found and changes nothing here.
  m_LockedSkins = m_AllSkins;
  for (int unlocked : m_CurrentUnlockedSkins) {
    auto it = std::find(m_LockedSkins.begin(), m_LockedSkins.end(), unlocked);
    if (it != m_LockedSkins.end()) m_LockedSkins.erase(it);
  }
}

int SkinsManager::GetRandomLockedSkin() {
  // Callers check first; an empty list must still not read past the end.
  if (m_LockedSkins.empty()) return -1;
  // k is a position in m_LockedSkins, not a skin index: with 1, 3, 4 locked, k = 1 gives skin 3.
  // The skin stays locked until UnlockSkin is called.
  const int k = platform::Random::Range(0, static_cast<int>(m_LockedSkins.size()));
  return m_LockedSkins[static_cast<size_t>(k)];
}

// Expects an index that is still locked, such as a GetRandomLockedSkin result other than -1,
// because the push below makes no check. The change is saved at once; the skin being worn stays
// the same.
void SkinsManager::UnlockSkin(int _skinIdx) {
  auto it = std::find(m_LockedSkins.begin(), m_LockedSkins.end(), _skinIdx);
  if (it != m_LockedSkins.end()) m_LockedSkins.erase(it);
  m_CurrentUnlockedSkins.push_back(_skinIdx);
  SaveCurrentUnlockedSkins();
}

// Writes the whole list, defaults included, since Start takes a stored list in place of the
// defaults.
void SkinsManager::SaveCurrentUnlockedSkins() {
  platform::Settings::SetString(StoredKeys::kUnlockedSkins, Utilities::ToString(m_CurrentUnlockedSkins, true));
  platform::Settings::Save();
}

void SkinsManager::SaveCurrentSkin() {
  platform::Settings::SetInt(StoredKeys::kSkin, m_CurrentPlayerSkin);
  platform::Settings::Save();
}

void SkinsManager::Listen(GameManager& gm) {
  platform::Ref<SkinsManager> self(this);
  // Record id 1 takes the chosen skin and other ids draw one by m_SkinsWeights. The draw is kept
  // in the record, so the spawn listener below dresses a bot from it without drawing again.
  gm.onPlayerInfoCreated.AddPersistentListener([self](PlayerInfo& info) {
    if (SkinsManager* skins = self.Get())
      info.m_SkinIdx =
          info.m_Id == 1 ? skins->m_CurrentPlayerSkin : Utilities::GetValidWeightedIndex(skins->m_SkinsWeights);
  });
  // The human wears the chosen skin, a bot the one its record drew.
  gm.onCharacterSpawned.AddPersistentListener([self](Player& character) {
    // The human's index is read at spawn, so a choice made after the record was created still
    // shows.
    if (SkinsManager* skins = self.Get())
      skins->ChangeSkin(character,
                        character.isPlayer ? skins->m_CurrentPlayerSkin : character.m_CurrentPlayerInfo.m_SkinIdx);
  });
}

// Passes on the preview root's own layer so that the new renderers share it instead of using the
// layers stored in the record.
void SkinsManager::UpdatePlayerSkinUI() {
  platform::Transform* root = mainMenu_PlayerPreview_SkinRoot.Get();
  if (!root) return;
  ChangeSkin(*root, m_CurrentPlayerSkin, root->gameObject().layer());
}

// Does nothing while there is no GameManager or player; a character spawned later is dressed by
// the listener set in Listen.
void SkinsManager::UpdatePlayerSkin() {
  if (!GameManager::Instance) return;
  Player* player = GameManager::Instance->player.Get();
  if (!player) return;
  if (platform::Transform* root = player->skinRoot.Get()) ChangeSkin(*root, m_CurrentPlayerSkin);
}

// Draws over the generator's records with neither the weights nor the locked list taken into
// account.
int SkinsManager::GetRandomSkinIndex() {
  const SkinsGenerator* generator = m_SkinsGenerator.Get();
  const int count = generator ? static_cast<int>(generator->m_SkinsParameters.size()) : 0;
  return platform::Random::Range(0, count);
}

void SkinsManager::ChangeSkin(platform::Transform& _skinRoot, int _skinIdx, int _layer) {
  Dress(_skinRoot, _skinIdx, _layer);
}

// The empty braces make an empty optional, which leaves each renderer on the layer its record
// stores.
void SkinsManager::ChangeSkin(platform::Transform& _skinRoot, int _skinIdx) { Dress(_skinRoot, _skinIdx, {}); }

void SkinsManager::ChangeSkin(Player& _player, int _skinIdx) {
  if (platform::Transform* root = _player.skinRoot.Get()) ChangeSkin(*root, _skinIdx);
}

void SkinsManager::Dress(platform::Transform& _skinRoot, int _skinIdx, std::optional<int> _layer) {
  const SkinsGenerator* generator = m_SkinsGenerator.Get();
  // An index without a record leaves the character as it is rather than undressed.
  if (!generator || _skinIdx < 0 || _skinIdx >= static_cast<int>(generator->m_SkinsParameters.size())) return;

  platform::GameObject& rootObject = _skinRoot.gameObject();
  platform::Scene& scene = rootObject.scene();
  // Both lists are gathered before the first Destroy, so the search does not run over a hierarchy
  // being taken apart. Renderers are found by component, whoever created them. Below the root the
  // whole object goes, so a bone must not carry a renderer itself.
  const auto skinned = rootObject.GetComponentsInChildren<platform::SkinnedMeshRenderer>();
  const auto plain = rootObject.GetComponentsInChildren<platform::MeshRenderer>();
  // A renderer on the skin root itself goes alone: destroying the root would take the
  // skeleton with it.
  for (platform::RendererComponent* r : skinned) {
    if (&r->gameObject() == &rootObject)
      scene.Destroy(r);
    else
      scene.Destroy(&r->gameObject());
  }
  for (platform::RendererComponent* r : plain) {
    if (&r->gameObject() == &rootObject)
      scene.Destroy(r);
    else
      scene.Destroy(&r->gameObject());
  }

  const SkinParameters& record = generator->m_SkinsParameters[static_cast<size_t>(_skinIdx)];
  // Collected once, before new objects are created, so a new renderer object cannot be mistaken
  // for a bone or parent of the same name.
  std::vector<platform::Transform*> hierarchy;
  CollectHierarchy(_skinRoot, hierarchy);

  for (const SkinnedMeshRendererParameters& p : record.m_SkinnedMeshRenderers) {
    // Tests whether a layer was given, not its value, so layer 0 also overrides the record.
    if (_layer)
      CreateSkinnedMeshRenderer(p, _skinRoot, hierarchy, *_layer);
    else
      CreateSkinnedMeshRenderer(p, _skinRoot, hierarchy);
  }
  for (const MeshRendererParameters& p : record.m_MeshRenderers) {
    if (_layer)
      CreateMeshRenderer(p, _skinRoot, hierarchy, *_layer);
    else
      CreateMeshRenderer(p, _skinRoot, hierarchy);
  }
}

void SkinsManager::CreateSkinnedMeshRenderer(const SkinnedMeshRendererParameters& _parameters,
                                             platform::Transform& _skinRoot,
                                             const std::vector<platform::Transform*>& _skinHierarchy) {
  CreateSkinnedMeshRenderer(_parameters, _skinRoot, _skinHierarchy, _parameters.m_GameObjectLayer);
}

void SkinsManager::CreateSkinnedMeshRenderer(const SkinnedMeshRendererParameters& _parameters,
                                             platform::Transform& _skinRoot,
                                             const std::vector<platform::Transform*>& _skinHierarchy, int _layer) {
  platform::GameObject& go = NewRendererObject(_skinRoot.gameObject().scene(), _parameters.m_Name, _layer);
  // The parent comes first so that the local position and scale set next are relative to the skin
  // root.
  go.transform().SetParent(&_skinRoot, true);
  go.transform().SetLocalPosition(_parameters.m_TransformLocalPosition);
  go.transform().SetLocalScale(platform::Vec3(1.0f));

  auto* r = go.AddComponent<platform::SkinnedMeshRenderer>();
  r->localBounds = _parameters.m_LocalBounds;
  r->quality = platform::SkinQuality::Auto;
  r->updateWhenOffscreen = _parameters.m_UpdateWhenOffscreen;
  r->sharedMesh = _parameters.m_Mesh;
  // An empty or unknown bone name passes null here.
  r->SetRootBone(FindTransformInArrayByName(&_skinHierarchy, _parameters.m_RootBoneName));
  r->SetSharedMaterials(_parameters.m_Materials);
  r->shadowCastingMode = _parameters.m_ShadowCastingMode;
  r->receiveShadows = _parameters.m_ReceiveShadows;

  // Slots keep their index even when a bone is missing, so weights stay on the right bones.
  std::vector<platform::Transform*> bones(_parameters.m_BonesNames.size(), nullptr);
  // With bones Hips, Spine, Head and no Spine in the hierarchy, the list is Hips, null, Head, and
  // weights for index 2 still reach Head.
  for (size_t i = 0; i < bones.size(); ++i)
    bones[i] = FindTransformInArrayByName(&_skinHierarchy, _parameters.m_BonesNames[i]);
  r->SetBones(bones);
}

void SkinsManager::CreateMeshRenderer(const MeshRendererParameters& _parameters, platform::Transform& _skinRoot,
                                      const std::vector<platform::Transform*>& _skinHierarchy) {
  CreateMeshRenderer(_parameters, _skinRoot, _skinHierarchy, _parameters.m_GameObjectLayer);
}

void SkinsManager::CreateMeshRenderer(const MeshRendererParameters& _parameters, platform::Transform& _skinRoot,
                                      const std::vector<platform::Transform*>& _skinHierarchy, int _layer) {
  platform::GameObject& go = NewRendererObject(_skinRoot.gameObject().scene(), _parameters.m_Name, _layer);
  // m_ParentName must name an active object in the hierarchy, the skin root included; otherwise
  // SetParent is skipped and the object is not attached to the skeleton.
  if (platform::Transform* parent = FindTransformInArrayByName(&_skinHierarchy, _parameters.m_ParentName))
    go.transform().SetParent(parent, true);
  go.transform().SetLocalPosition(_parameters.m_TransformLocalPosition);
  go.transform().SetLocalRotation(platform::Euler(_parameters.m_TransformLocalEulerAngles));
  go.transform().SetLocalScale(_parameters.m_LocalScale);

  auto* filter = go.AddComponent<platform::MeshFilter>();
  // A record without a mesh leaves the filter as it was created; the renderer and its materials
  // are still added.
  if (_parameters.m_Mesh) filter->sharedMesh = _parameters.m_Mesh;
  auto* r = go.AddComponent<platform::MeshRenderer>();
  r->SetSharedMaterials(_parameters.m_Materials);
}

// Compares exact names and returns the first match. As the hierarchy is listed root first and
// depth first, a parent wins over a descendant of the same name. An empty name returns null at
// once, so it cannot match an unnamed object.
platform::Transform* SkinsManager::FindTransformInArrayByName(const std::vector<platform::Transform*>* _array,
                                                              const std::string& _name) {
  if (!_array || _name.empty()) return nullptr;
  for (platform::Transform* t : *_array)
    if (t && t->gameObject().name == _name) return t;
  return nullptr;
}

}  // namespace game
