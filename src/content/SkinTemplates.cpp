/*
 * Builds the character skins from a fixed table of designs. Create first runs CreateAssets, which
 * fills the library with shared meshes, materials and one texture per patterned design, then looks
 * them up by name and captures them in one builder function per skin. Both steps get the names
 * from the same helpers, so they stay matched. Pattern pixels are painted late and kept in a
 * static cache, which lets a later library reuse them.
 */
#include "content/SkinTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "content/AssetLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/render/HumanoidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/Texture.h"

namespace game {

namespace {

using platform::Vec4;
using Pattern = SkinTemplates::Pattern;
using Accessory = SkinTemplates::Accessory;

// Unpacks 0xRRGGBB into channels from 0 to 1 with alpha 1: 0xFF8FC7 gives 1.0, 143/255 = 0.56 and
// 199/255 = 0.78.
constexpr Vec4 Hex(unsigned rgb) {
  return Vec4(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f);
}

// Reverses Hex for use in material names. Rounding gets the byte back even when a channel times
// 255 lands just under it. Channels must lie in 0 to 1 so that each prints as two digits; alpha is
// left out.
std::string HexName(const Vec4& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(std::lround(c.r * 255.0f)),
                static_cast<unsigned>(std::lround(c.g * 255.0f)), static_cast<unsigned>(std::lround(c.b * 255.0f)));
  return text;
}

// Body texture: u runs around the bean (0 at the back, 0.5 at the front), rows from the
// feet (top row) up to the crown (bottom row), the way the body mesh lays out its uvs.
constexpr int kTexWidth = 256;
constexpr int kTexHeight = 128;

Vec4 PatternColour(const SkinTemplates::Design& d, float u, float h) {
  switch (d.pattern) {
    case Pattern::Plain:
      return d.body;
    // A band starts at every seventh of the height and fills 45% of it, so the first covers h 0 to
    // 0.064. The fifth starts at 4/7 = 0.571 and is cut short at 0.62 instead of 0.636.
    case Pattern::Stripes:
      // Broad bands round the belly; the head stays plain so the visor reads clearly.
      return h < 0.62f && std::fmod(h * 7.0f, 1.0f) < 0.45f ? d.second : d.body;
    case Pattern::Dots: {
      // Staggered rows; cells are about square on the body (it is twice as wide as tall).
      const float rows = 6.0f, cols = 12.0f;
      const float row = std::floor(h * rows);
      // Odd rows move half a cell sideways. As cols is a whole number, u = 0 and u = 1 fall at the
      // same place in a cell, so dots do not break at the seam.
      const float shift = std::fmod(row, 2.0f) * 0.5f;
      // Offsets from the cell centre, from -0.5 to 0.5. The limit 0.09 is 0.3 squared, so a dot's
      // radius is 0.3 of a cell.
      const float cu = std::fmod(u * cols + shift, 1.0f) - 0.5f, cv = std::fmod(h * rows, 1.0f) - 0.5f;
      return cu * cu + cv * cv < 0.09f ? d.second : d.body;
    }
    case Pattern::TwoTone:
      return h < 0.42f ? d.second : d.body;
    case Pattern::Gradient: {
      // Flat below h 0.1 and above 0.9, with a smoothstep between so the blend has no hard start
      // or end: h 0.3 gives t 0.25 and a mix of about 0.16 of the second colour.
      const float t = std::clamp((h - 0.1f) / 0.8f, 0.0f, 1.0f);
      return d.body + (d.second - d.body) * (t * t * (3.0f - 2.0f * t));
    }
  }
  return d.body;
}

// The pattern's pixels, worked out once a run: every scene load (a reload after each match)
// dresses the same skins.
const std::vector<uint8_t>& PatternPixels(const SkinTemplates::Design& d) {
  // Keyed by name alone: a second design with the same name would get the first one's pixels. Map
  // nodes stay put when others are inserted, which keeps the returned references valid.
  static std::map<std::string, std::vector<uint8_t>> cache;
  auto [it, fresh] = cache.try_emplace(d.name);
  if (!fresh) return it->second;
  platform::Texture tex(kTexWidth, kTexHeight);
  // 3x3 samples per texel keep the dot and stripe edges smooth.
  for (int y = 0; y < kTexHeight; ++y)
    for (int x = 0; x < kTexWidth; ++x) {
      // Nine samples, at 1/6, 1/2 and 5/6 of the texel each way, are averaged below: three of them
      // inside a dot give a third of the dot colour.
      Vec4 sum(0.0f);
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx)
          sum += PatternColour(d, (x + (sx + 0.5f) / 3.0f) / kTexWidth, (y + (sy + 0.5f) / 3.0f) / kTexHeight);
      tex.SetPixel(x, y, sum / 9.0f);
    }
  it->second = tex.pixels();
  return it->second;
}

// The paint function holds its own copy of the design, so it can run long after this call. The
// cached pixels replace the whole buffer, so both textures must keep the same size.
std::shared_ptr<platform::Texture> PatternTexture(const SkinTemplates::Design& d) {
  auto tex = std::make_shared<platform::Texture>(kTexWidth, kTexHeight);
  tex->name = "Pattern_" + d.name;
  tex->keepPixels = false;  // only drawn
  // Made when a character first wears it: most designs are not on any course.
  tex->PaintLater([d](platform::Texture& t) { t.pixels() = PatternPixels(d); });
  return tex;
}

// Named by design because each pattern differs; the names below come from the colour, so designs
// with equal colours share a material.
std::string BodyMaterialName(const SkinTemplates::Design& d) { return "Body_" + d.name; }
std::string LimbsMaterialName(const SkinTemplates::Design& d) { return "Paint_" + HexName(d.limbs); }
std::string VisorMaterialName(const SkinTemplates::Design& d) { return "Visor_" + HexName(d.visor); }
std::string AccessoryMaterialName(const SkinTemplates::Design& d) { return "Accessory_" + HexName(d.accessoryColour); }

// Eyes contrast with the visor: dark on a light visor, white on a dark one.
Vec4 EyeColour(const Vec4& visor) {
  // Weighted brightness, with green counting most: visor 0x27304F comes to about 0.19 and gets
  // white eyes, 0xF4F7FF to about 0.97 and gets dark ones.
  const float luma = 0.3f * visor.r + 0.59f * visor.g + 0.11f * visor.b;
  return luma > 0.55f ? Hex(0x1C2340) : Hex(0xFFFFFF);
}
std::string EyesMaterialName(const SkinTemplates::Design& d) { return "Eyes_" + HexName(EyeColour(d.visor)); }

// The first material under a name wins: a later call with that name changes neither its colour nor
// its rim or emission.
void AddMaterialOnce(AssetLibrary& library, const std::string& name, const Vec4& colour, float rim = 0.35f,
                     float emission = 0.0f) {
  if (library.FindMaterial(name)) return;
  auto m = platform::Material::Create(colour, name, true);
  m->SetRim(rim);
  m->SetEmission(emission);
  library.AddMaterial(std::move(m));
}

// Null for None. A new accessory needs a case here and in AccessoryName, and a place in the list
// in CreateAssets, which writes to the mesh it gets back.
std::shared_ptr<platform::Mesh> AccessoryMesh(Accessory a) {
  switch (a) {
    case Accessory::TopHat:
      return platform::ProceduralMeshes::TopHat();
    case Accessory::Crown:
      return platform::ProceduralMeshes::Crown();
    case Accessory::Horns:
      return platform::ProceduralMeshes::Horns();
    case Accessory::Antenna:
      return platform::ProceduralMeshes::Antenna();
    case Accessory::Cap:
      return platform::ProceduralMeshes::Cap();
    case Accessory::Backpack:
      return platform::ProceduralMeshes::Backpack();
    case Accessory::None:
      break;
  }
  return nullptr;
}

platform::HumanoidBone AccessoryBone(Accessory a) {
  return a == Accessory::Backpack ? platform::HumanoidBone::Chest : platform::HumanoidBone::Head;
}

}  // namespace

const char* SkinTemplates::AccessoryName(Accessory a) {
  switch (a) {
    case Accessory::TopHat:
      return "TopHat";
    case Accessory::Crown:
      return "Crown";
    case Accessory::Horns:
      return "Horns";
    case Accessory::Antenna:
      return "Antenna";
    case Accessory::Cap:
      return "Cap";
    case Accessory::Backpack:
      return "Backpack";
    case Accessory::None:
      break;
  }
  return "";
}

// The position in the list is the skin index, so inserting or reordering rows renumbers the skins
// after them. Plain rows repeat the body colour as the second colour, which PatternColour does not
// read for them.
const std::vector<SkinTemplates::Design>& SkinTemplates::Designs() {
  // Candy colours; a dark visor on light bodies and a light one on the dark few.
  static const std::vector<Design> designs = {
      {"Sunny", Hex(0xFFD84A), Pattern::Plain, Hex(0xFFD84A), Hex(0xFFC21F), Hex(0x27304F), Accessory::None, {}},
      {"Bubblegum", Hex(0xFF8FC7), Pattern::Plain, Hex(0xFF8FC7), Hex(0xFF6FB0), Hex(0x27304F), Accessory::None, {}},
      {"Mint", Hex(0x7FE8C0), Pattern::Stripes, Hex(0xFFFFFF), Hex(0x4FD3A2), Hex(0x27304F), Accessory::Cap,
       Hex(0xFF6F61)},
      {"Grape", Hex(0xA98BFF), Pattern::Dots, Hex(0xFFE66D), Hex(0x8C6BF0), Hex(0xF4F7FF), Accessory::Antenna,
       Hex(0xFFE66D)},
      {"Tangerine", Hex(0xFF9A3C), Pattern::TwoTone, Hex(0xFFF1DC), Hex(0xFF7F11), Hex(0x27304F), Accessory::Horns,
       Hex(0xFFF6E5)},
      {"Skyline", Hex(0x6EC6FF), Pattern::Gradient, Hex(0xE9F7FF), Hex(0x3FA9F5), Hex(0x27304F), Accessory::None, {}},
      {"Royal", Hex(0x7A5CFA), Pattern::Plain, Hex(0x7A5CFA), Hex(0x5F45D8), Hex(0xF4F7FF), Accessory::Crown,
       Hex(0xFFC93C)},
      {"Watermelon", Hex(0x5DD16C), Pattern::TwoTone, Hex(0xFF5A6E), Hex(0x3DB65A), Hex(0x27304F), Accessory::None, {}},
      {"Bumblebee", Hex(0xFFD23F), Pattern::Stripes, Hex(0x2E2A3A), Hex(0x2E2A3A), Hex(0xF4F7FF), Accessory::Antenna,
       Hex(0x2E2A3A)},
      {"Strawberry", Hex(0xFF5A6E), Pattern::Dots, Hex(0xFFF3B0), Hex(0x3DB65A), Hex(0x27304F), Accessory::Cap,
       Hex(0x3DB65A)},
      {"Gentleman", Hex(0xF4F1EA), Pattern::Plain, Hex(0xF4F1EA), Hex(0x3A3F5C), Hex(0x27304F), Accessory::TopHat,
       Hex(0x2E2A3A)},
      {"Sunset", Hex(0xFFB36B), Pattern::Gradient, Hex(0xFF5FA2), Hex(0xFF8A5B), Hex(0x27304F), Accessory::None, {}},
      {"Explorer", Hex(0x9ADB5B), Pattern::Plain, Hex(0x9ADB5B), Hex(0x7BC143), Hex(0x27304F), Accessory::Backpack,
       Hex(0xFF8C42)},
      {"Devil", Hex(0xFF4D5E), Pattern::Gradient, Hex(0xB0263F), Hex(0xC8283E), Hex(0xFFE8A3), Accessory::Horns,
       Hex(0x2E2A3A)},
      {"Candy", Hex(0xFFFFFF), Pattern::Stripes, Hex(0xFF5A7A), Hex(0xFF5A7A), Hex(0x27304F), Accessory::TopHat,
       Hex(0xFF5A7A)},
      {"Lagoon", Hex(0x3FD0D4), Pattern::Dots, Hex(0xFFFFFF), Hex(0x24B3C0), Hex(0xFFE66D), Accessory::Backpack,
       Hex(0xFFE66D)},
      {"Lemonade", Hex(0xFFF27A), Pattern::TwoTone, Hex(0xFF9FCB), Hex(0xFFD84A), Hex(0x27304F), Accessory::Crown,
       Hex(0xFFC93C)},
      {"Midnight", Hex(0x4B4F9E), Pattern::Gradient, Hex(0x9FA8FF), Hex(0x3A3E85), Hex(0x9BF6FF), Accessory::Antenna,
       Hex(0x9BF6FF)},
  };
  return designs;
}

void SkinTemplates::CreateAssets(AssetLibrary& library) {
  if (!library.FindMesh("CharacterBody")) library.AddMesh(platform::ProceduralMeshes::CharacterBody());
  for (Accessory a :
       {Accessory::TopHat, Accessory::Crown, Accessory::Horns, Accessory::Antenna, Accessory::Cap, Accessory::Backpack})
    if (!library.FindMesh(AccessoryName(a))) {
      auto mesh = AccessoryMesh(a);
      // Create looks the mesh up by this name, and it has to be set before the move below empties
      // the pointer.
      mesh->name = AccessoryName(a);
      library.AddMesh(std::move(mesh));
    }

  for (const Design& d : Designs()) {
    if (!library.FindMaterial(BodyMaterialName(d))) {
      // A pattern lives in the texture, so the material tints it white; a plain body is
      // just its colour.
      const bool textured = d.pattern != Pattern::Plain;
      auto body = platform::Material::Create(textured ? Vec4(1.0f) : d.body, BodyMaterialName(d), true);
      if (textured) body->SetMainTexture(PatternTexture(d));
      library.AddMaterial(std::move(body));
    }
    // Limb paint is shared by colour: Watermelon and Strawberry both use Paint_3DB65A.
    // Strawberry's cap has that colour too, but the prefix gives it its own Accessory_3DB65A.
    AddMaterialOnce(library, LimbsMaterialName(d), d.limbs);
    AddMaterialOnce(library, VisorMaterialName(d), d.visor, 0.6f);
    AddMaterialOnce(library, EyesMaterialName(d), EyeColour(d.visor), 0.0f, 0.6f);
    if (d.accessory != Accessory::None) AddMaterialOnce(library, AccessoryMaterialName(d), d.accessoryColour);
  }
}

std::vector<platform::Template> SkinTemplates::Create(AssetLibrary& library) {
  CreateAssets(library);
  std::vector<platform::Template> out;
  for (const Design& d : Designs()) {
    auto bodyMesh = library.FindMesh("CharacterBody");
    std::vector<std::shared_ptr<platform::Material>> slots(platform::ProceduralMeshes::kCharacterPartCount);
    slots[platform::ProceduralMeshes::kBody] = library.FindMaterial(BodyMaterialName(d));
    slots[platform::ProceduralMeshes::kLimbs] = library.FindMaterial(LimbsMaterialName(d));
    slots[platform::ProceduralMeshes::kVisor] = library.FindMaterial(VisorMaterialName(d));
    slots[platform::ProceduralMeshes::kEyes] = library.FindMaterial(EyesMaterialName(d));
    std::shared_ptr<platform::Mesh> accessoryMesh;
    std::shared_ptr<platform::Material> accessoryMaterial;
    if (d.accessory != Accessory::None) {
      accessoryMesh = library.FindMesh(AccessoryName(d.accessory));
      accessoryMaterial = library.FindMaterial(AccessoryMaterialName(d));
    }
    const Accessory accessory = d.accessory;

    // The lambda runs when a skin is built, not here. The shared pointers it captures by value
    // keep the meshes and materials alive until then, and every skin built from the template uses
    // the same ones.
    out.push_back(platform::Template{
        d.name, [bodyMesh, slots, accessoryMesh, accessoryMaterial, accessory](platform::GameObject& root) {
          platform::Scene& scene = root.scene();
          // Has to come before the accessory, which is parented to one of the bones returned here.
          const platform::HumanoidBones bones =
              platform::HumanoidBody::Build(scene, root.transform(), bodyMesh, slots, kBodyObjectName).bones;

          if (accessory != Accessory::None) {
            platform::Transform* bone = bones[static_cast<size_t>(AccessoryBone(accessory))];
            platform::GameObject* item = scene.CreateObject(AccessoryName(accessory), bone);
            platform::MeshRenderer::Add(*item, accessoryMesh, accessoryMaterial);
          }
        }});
  }
  return out;
}

}  // namespace game
