// The navigation cache file: whatever bytes sit at a cache file's name, a build of its input
// loads them or builds afresh, never crashes, and the mesh it gives answers queries. The
// target writes the input's key and checksum into it, so the fuzzer reaches the tiles inside
// instead of stopping at the checks every damaged file fails.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzInput.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshData.h"

namespace fs = std::filesystem;
using platform::Vec3;

namespace {

// Two boxes: a floor with a wall that a path must go around.
void AddBox(platform::NavMeshGeometry& g, const Vec3& min, const Vec3& max) {
  const uint32_t base = static_cast<uint32_t>(g.vertices.size());
  for (int i = 0; i < 8; ++i)
    g.vertices.emplace_back(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
  // Faces wound outwards (counter-clockwise seen from outside).
  const uint32_t faces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                 {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  for (const auto& f : faces)
    for (uint32_t k : f) g.indices.push_back(base + k);
}

struct Scene {
  platform::NavMeshGeometry geometry;
  platform::NavMeshBuildSettings settings;
  uint64_t key = 0;
  fs::path dir = fs::temp_directory_path() / ("tm-fuzz-nav-cache-" + std::to_string(::getpid()));
  Scene() {
    AddBox(geometry, Vec3(-10, -1, -10), Vec3(10, 0, 10));
    AddBox(geometry, Vec3(-10, 0, -0.5f), Vec3(6, 2, 0.5f));
    settings.voxelSize = 0.2f;
    settings.tileSize = 20;
    key = platform::NavMeshCache::Key(geometry, settings);
    platform::Log::SetSink([](platform::LogLevel, const std::string&) {});
    platform::NavMeshCache::SetFolder(dir);
    // A build writes the file a good input looks like; TM_FUZZ_SEED keeps a copy (the seed).
    platform::NavMeshData first;
    if (!first.Build(geometry, settings)) std::abort();
    if (const char* seed = std::getenv("TM_FUZZ_SEED")) fs::copy_file(platform::NavMeshCache::FileFor(key), seed);
  }
  ~Scene() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

uint64_t Fnv(const uint8_t* bytes, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scene scene;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  constexpr size_t kHeader = 40;  // magic, key, payload size, payload hash, tile count, pad
  if (bytes.size() >= kHeader) {
    std::memcpy(bytes.data() + 8, &scene.key, 8);
    const uint64_t hash = Fnv(reinterpret_cast<const uint8_t*>(bytes.data()) + kHeader, bytes.size() - kHeader);
    std::memcpy(bytes.data() + 24, &hash, 8);
  }
  std::ofstream(platform::NavMeshCache::FileFor(scene.key), std::ios::binary | std::ios::trunc) << bytes;

  std::vector<platform::NavMeshCache::Tile> tiles;
  const bool decoded = platform::NavMeshCache::Decode(scene.key, bytes, tiles);
  fuzz::Check(decoded || tiles.empty());

  platform::NavMeshData mesh;
  fuzz::Check(mesh.Build(scene.geometry, scene.settings));  // loaded, or built when the file does not fit
  fuzz::Check(!mesh.lastBuildFromCache() || decoded);
  const platform::NavMeshHit hit = mesh.SamplePosition(Vec3(-5, 0, -5), 2.0f);
  platform::NavMeshPath path;
  if (hit.hit) mesh.CalculatePath(hit.position, Vec3(-5, 0, 5), path);
  return 0;
}
