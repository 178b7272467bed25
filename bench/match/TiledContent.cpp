#include "TiledContent.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <stdexcept>

#include "content/GameScene.h"
#include "content/JsonFile.h"

namespace bench {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void ShiftX(json& position, float dx) { position.at(0) = position.at(0).get<float>() + dx; }

std::string Suffixed(const std::string& id, int tile) { return tile == 0 ? id : id + "#" + std::to_string(tile); }

void SuffixAll(json& ids, int tile) {
  for (auto& id : ids) id = Suffixed(id.get<std::string>(), tile);
}

// Everything of one copy moved across by `dx`, its names and control points its own. The
// knockout volume is cut to the copy's width, so that a body falling beside its copy is sent
// back by its own course once, not by every neighbour's too.
json Copy(const json& course, int tile, float dx, float spacing, size_t field) {
  json c = course;
  for (auto& b : c["blocks"]) {
    b["name"] = Suffixed(b["name"].get<std::string>(), tile);
    for (const char* key : {"center", "from", "to"})
      if (b.contains(key)) ShiftX(b[key], dx);
  }
  // Bots take the free spawn nearest the human, so a copy with spare spawns would take the
  // next copy's competitors: each copy keeps as many as the game's field.
  const size_t groups = c["spawnGroups"].size(), perGroup = (field + groups - 1) / groups;
  int group = 0;
  for (auto& g : c["spawnGroups"]) {
    g["name"] = std::to_string(tile * static_cast<int>(groups) + group++);
    auto& points = g["points"];
    if (points.size() > perGroup) points.erase(points.begin() + static_cast<std::ptrdiff_t>(perGroup), points.end());
    for (auto& p : points) ShiftX(p, dx);
  }
  for (auto& firsts : c["initialControlPoints"]) SuffixAll(firsts, tile);
  for (auto& r : c["respawnPoints"]) {
    ShiftX(r["position"], dx);
    SuffixAll(r["controlPoints"], tile);
  }
  for (auto& p : c["controlPoints"]) {
    p["id"] = Suffixed(p["id"].get<std::string>(), tile);
    SuffixAll(p["next"], tile);
    ShiftX(p["a"], dx);
    ShiftX(p["b"], dx);
  }
  for (auto& t : c["triggers"]) {
    ShiftX(t["center"], dx);
    if (t.contains("controlPoints")) SuffixAll(t["controlPoints"], tile);
    if (t["kind"] == "knockout") t["size"].at(0) = std::min(t["size"].at(0).get<float>(), spacing);
  }
  for (auto& l : c["links"]) {
    ShiftX(l["from"], dx);
    ShiftX(l["to"], dx);
  }
  for (auto& s : c["sweepers"]) ShiftX(s["center"], dx);
  return c;
}

// The course with `tiles` copies, centred on the original.
json Tile(const json& course, int tiles, float spacing, size_t field) {
  static const std::set<std::string> kCopied = {"blocks",        "spawnGroups",   "initialControlPoints",
                                                "respawnPoints", "controlPoints", "triggers",
                                                "links",         "sweepers"};
  // The arch is only drawn, and the camera follows the human: both stay as they are.
  static const std::set<std::string> kKept = {"id", "name", "finishArch", "camera"};
  json out = course;
  for (const auto& [key, value] : course.items()) {
    if (kCopied.count(key))
      out[key] = json::array();
    else if (!kKept.count(key))
      throw std::invalid_argument("tiling does not move a course's " + key);
  }
  for (int t = 0; t < tiles; ++t) {
    const float dx = spacing * (static_cast<float>(t) - 0.5f * static_cast<float>(tiles - 1));
    const json c = Copy(course, t, dx, spacing, field);
    for (const std::string& key : kCopied)
      if (c.contains(key))
        for (const auto& e : c[key]) out[key].push_back(e);
  }
  return out;
}

}  // namespace

TiledContent::TiledContent(int courseId, int tiles, int field, float spacing) {
  const fs::path assets = game::GameScene::AssetsFolder();
  std::random_device rd;
  m_Folder = fs::temp_directory_path() / ("tm-tiled-" + std::to_string(rd()));
  fs::create_directories(m_Folder / "courses");
  for (const auto& e : fs::directory_iterator(assets))
    if (e.path().filename() != "courses") fs::create_symlink(e.path(), m_Folder / e.path().filename());
  for (const auto& e : fs::directory_iterator(assets / "courses")) {
    const json course = game::JsonFile::Load(e.path());
    const fs::path to = m_Folder / "courses" / e.path().filename();
    if (course.value("id", 0) == courseId)
      std::ofstream(to) << Tile(course, tiles, spacing, static_cast<size_t>(field)).dump(1);
    else
      fs::create_symlink(e.path(), to);
  }
}

TiledContent::~TiledContent() {
  std::error_code ec;
  fs::remove_all(m_Folder, ec);
}

}  // namespace bench
