#include "content/CourseVisuals.h"

#include <map>
#include <memory>
#include <tuple>

#include "content/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/Texture.h"

namespace game {

using platform::Vec3;
using platform::Vec4;

namespace {

std::shared_ptr<platform::Material> SharedMaterial(const std::string& colour) {
  static std::map<std::string, std::shared_ptr<platform::Material>> cache;
  auto& m = cache[colour];
  if (!m) m = platform::Material::Create(Palette::Get(colour), "course/" + colour);
  return m;
}

std::shared_ptr<platform::Material> Checker() {
  static std::shared_ptr<platform::Material> m = [] {
    auto tex = std::make_shared<platform::Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, ((x + y) % 2) ? Vec4(0.15f, 0.14f, 0.22f, 1) : Vec4(1, 1, 1, 1));
    tex->filter = platform::Texture::Filter::Point;
    tex->wrap = platform::Texture::Wrap::Repeat;
    tex->Apply();
    auto mat = platform::Material::Create(Vec4(1.0f), "course/checker");
    mat->SetMainTexture(tex);
    mat->SetTextureScale(platform::Vec2(8.0f, 0.5f));  // half-metre squares on the 16 m banner
    return mat;
  }();
  return m;
}

// Drawn only: nothing reads a scenery mesh's arrays once it is on the GPU.
std::shared_ptr<platform::Mesh> Scenery(std::shared_ptr<platform::Mesh> mesh) {
  mesh->keepData = false;
  return mesh;
}

void Part(platform::GameObject& parent, const std::string& name, const Vec3& localPos, const Vec3& size,
          const std::shared_ptr<platform::Material>& material, bool solid) {
  platform::GameObject* go = parent.scene().CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(localPos);
  // One mesh per size: the rings and crosses of a floor's hundred tiles are all alike.
  static std::map<std::tuple<float, float, float>, std::shared_ptr<platform::Mesh>> boxes;
  auto& mesh = boxes[{size.x, size.y, size.z}];
  if (!mesh) mesh = platform::ProceduralMeshes::Box(size);
  platform::MeshRenderer::Add(*go, mesh, material);
  if (solid) go->AddComponent<platform::BoxCollider>(Vec3(0.0f), size);
}

}  // namespace

CourseBuilder::Visuals CourseVisuals::Make() {
  CourseBuilder::Visuals v;
  v.block = [](platform::GameObject& block, const std::string& shape, const Vec3& size, const std::string& colour) {
    if (shape == "hexagon") {
      // The prism's top is at its origin; the tile's origin is the middle of its slab.
      static std::map<std::pair<float, float>, std::shared_ptr<platform::Mesh>> prisms;
      auto& mesh = prisms[{size.x, size.y}];
      if (!mesh) {
        // A hair wider than the tile so that neighbours' bounds overlap (the bevel keeps a
        // groove between their tops).
        mesh = platform::ProceduralMeshes::HexagonPrism(size.x * 0.5f + 0.02f, size.y, 0.15f);
        for (Vec3& p : mesh->vertices()) p.y += size.y * 0.5f;
        mesh->RecalculateBounds();
      }
      platform::MeshRenderer::Add(block, mesh, SharedMaterial(colour));
    } else if (shape == "mark") {
      // A raised ring on a revealed tile: a shape cue beside the colour.
      Part(block, "Ring", Vec3(0.0f), Vec3(size.x, size.y, size.z * 0.25f), SharedMaterial(colour), false);
      Part(block, "RingCross", Vec3(0.0f), Vec3(size.x * 0.25f, size.y, size.z), SharedMaterial(colour), false);
    } else if (shape == "sphere") {
      platform::MeshRenderer::Add(block, Scenery(platform::ProceduralMeshes::Sphere(size.x * 0.5f, 16, 10)),
                                  SharedMaterial(colour));
    } else if (shape == "pad") {
      // A plate on the floor with two chevrons pointing down the course.
      Part(block, "Plate", Vec3(0.0f, -size.y * 0.5f + 0.03f, 0.0f), Vec3(size.x, 0.06f, size.z),
           SharedMaterial(colour), false);
      for (int i = 0; i < 2; ++i)
        for (int side = -1; side <= 1; side += 2) {
          platform::GameObject* stripe = block.scene().CreateObject("Chevron", &block.transform());
          stripe->transform().SetLocalPositionAndRotation(
              Vec3(side * size.x * 0.15f, -size.y * 0.5f + 0.07f, (i - 0.5f) * size.z * 0.4f),
              platform::Euler(0.0f, side * 40.0f, 0.0f));
          platform::MeshRenderer::Add(
              *stripe, Scenery(platform::ProceduralMeshes::Box(Vec3(size.x * 0.12f, 0.04f, size.z * 0.35f))),
              SharedMaterial("white"));
        }
    } else {
      platform::MeshRenderer::Add(block, Scenery(platform::ProceduralMeshes::Box(size)), SharedMaterial(colour));
    }
  };
  v.material = [](const std::string& colour) { return SharedMaterial(colour); };
  v.finishArch = [](platform::GameObject& arch, float width, float height) {
    const float post = 0.6f;
    Part(arch, "PostLeft", Vec3(-width / 2 + post / 2, height / 2, 0), Vec3(post, height, post), SharedMaterial("gold"),
         true);
    Part(arch, "PostRight", Vec3(width / 2 - post / 2, height / 2, 0), Vec3(post, height, post), SharedMaterial("gold"),
         true);
    Part(arch, "Banner", Vec3(0, height - 0.5f, 0), Vec3(width, 1.0f, 0.3f), Checker(), false);
  };
  return v;
}

}  // namespace game
