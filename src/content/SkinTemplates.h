#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace game {

class AssetLibrary;

/// The character skins: one template per skin, in skin-index order. Every template is a
/// skin root holding the shared humanoid skeleton, the skinned body (slots body, limbs,
/// visor, eyes) bound to it and at most one accessory on a bone.
class SkinTemplates {
 public:
  enum class Pattern { Plain, Stripes, Dots, TwoTone, Gradient };
  enum class Accessory { None, TopHat, Crown, Horns, Antenna, Cap, Backpack };

  /// How one skin looks.
  struct Design {
    std::string name;
    platform::Vec4 body;
    Pattern pattern = Pattern::Plain;
    platform::Vec4 second;  // stripes, dots, lower half or gradient top
    platform::Vec4 limbs;
    platform::Vec4 visor;
    Accessory accessory = Accessory::None;
    platform::Vec4 accessoryColour;
  };

  /// Every skin in index order.
  static const std::vector<Design>& Designs();

  /// Creates the shared meshes, materials and pattern textures of the skins in `library`
  /// (each once; calling again reuses them). Records stored by name resolve against these.
  static void CreateAssets(AssetLibrary& library);
  /// One template per skin, in index order; creates the assets first when missing.
  static std::vector<platform::Template> Create(AssetLibrary& library);

  /// Names of the objects the templates create (the accessory object is named after it).
  static constexpr const char* kBodyObjectName = "Body";
  static const char* AccessoryName(Accessory accessory);
};

}  // namespace game
