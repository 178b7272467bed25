#pragma once
#include <functional>
#include <string>

namespace platform {

class GameObject;

/// A moment in a clip that calls an operation once when playback passes it. Either the event
/// carries its own `callback` (called with the animated root object), or it names a function
/// that the playing component resolves through its bound callbacks (Animation::BindEvent),
/// which receive the event and so its parameters.
struct AnimationEvent {
  float time = 0.0f;
  std::function<void(GameObject& root)> callback;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0.0f;
  int intParameter = 0;
};

}  // namespace platform
