#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace game {

class SelectSkinCanvas;

/// One cell of the skin screen: the skin's icon, a lock while locked, the current-skin mark.
class UISelectSkinItem : public platform::Component {
 public:
  int m_SkinIdx = 0;
  bool m_IsLocked = false;
  platform::Ref<platform::GameObject> isCurrentSkinIndication;
  platform::Ref<platform::Image> skinImg;
  platform::Ref<SelectSkinCanvas> selectSkinCanvas;
  platform::Ref<platform::GameObject> m_LockImg;

  /// The cell's button.
  void Click();
  void Lock();
  void Unlock();
};

}  // namespace game
