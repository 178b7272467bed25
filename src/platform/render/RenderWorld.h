#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Subsystem.h"

namespace platform {

class Engine;
class Camera;
class Light;
class RendererComponent;
class SpriteRenderer;
class TextLabel;
class ParticleSystem;

/// The enabled render components of one engine, kept up to date by their OnEnable and
/// OnDisable, so the renderer walks flat lists instead of the scene.
class RenderWorld : public Subsystem {
 public:
  /// A service of the engine, made on first use.
  explicit RenderWorld(Engine&) {}

  /// Enabled components by kind, in the order they were enabled (pointers valid within
  /// the frame: they leave on OnDisable).
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<RendererComponent*> renderers;  // mesh and skinned mesh renderers
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextLabel*> texts;
  std::vector<ParticleSystem*> particles;

  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);  // keeps the order: draw order of equal keys stays stable
  }
};

}  // namespace platform
