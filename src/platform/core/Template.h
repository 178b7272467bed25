#pragma once
#include <functional>
#include <string>

namespace platform {

class GameObject;

/// A template ("prefab"): a named function that fills a freshly created root object with
/// components and children. Scene::Instantiate runs it and then the lifecycle.
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;

  /// Whether there is a build function (an empty template instantiates nothing).
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
