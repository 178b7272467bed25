#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Joystick;

/// Desktop stand-ins for the touch stick: arrows/A-D or a gamepad stick steer, Up/W starts
/// the run, Space or the gamepad button jumps. They raise the stick's own events and set its
/// value, so the character cannot tell keys from a finger.
class DesktopControls : public platform::Component {
 public:
  platform::Ref<Joystick> joystick;

  void Update() override;

 private:
  bool m_Steering = false;
};

}  // namespace game
