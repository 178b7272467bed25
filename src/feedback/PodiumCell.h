#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class MeshRenderer;
class SpriteRenderer;
class TextLabel;
class Transform;
}  // namespace platform

namespace game {

/// One stand of the podium: where its competitor's body stands, the back plate that shows
/// the verdict, the flag and the nickname.
class PodiumCell : public platform::Component {
 public:
  platform::Ref<platform::Transform> m_PlayerSpawnPoint;
  platform::Ref<platform::MeshRenderer> m_BackPlate;
  platform::Ref<platform::SpriteRenderer> m_CountrySprite;
  platform::Ref<platform::TextLabel> m_NicknameTxt;
  platform::Ref<platform::MeshRenderer> m_CellBody;
};

}  // namespace game
