#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace platform {

/// Built navigation tiles kept on disk between runs, one file per build input: a full build
/// of the same triangles, links and settings loads its tiles instead of voxelising them
/// again (a course's navigation costs tens of milliseconds to build, a few to load). The
/// file is named by a hash of the whole input and carries a checksum of its content; a
/// file that is missing, from another input, or damaged in any way is not used, the tiles
/// are built and the file written anew. Off until a folder is set (on the main thread,
/// before any build); builds on worker threads may load and store at the same time.
class NavMeshCache {
 public:
  /// One tile as Detour holds it: its grid cell and its data block.
  struct Tile {
    int x = 0, y = 0;
    std::vector<unsigned char> data;
  };

  /// Where the files go (created when first written); empty turns the cache off.
  static void SetFolder(const std::filesystem::path& folder);
  static const std::filesystem::path& Folder();
  static bool Enabled() { return !Folder().empty(); }

  /// Names one build input: everything a full build reads, and the version of the tile format.
  static uint64_t Key(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  /// The tiles stored for `key`; false (and `tiles` empty) when there is no usable file.
  /// Only a regular file is read, and no more than the largest the cache writes.
  static bool Load(uint64_t key, std::vector<Tile>& tiles);
  /// The tiles in a file's bytes, as Load reads them; false (and `tiles` empty) when the
  /// bytes are not a whole, undamaged file for `key`.
  static bool Decode(uint64_t key, std::string_view bytes, std::vector<Tile>& tiles);
  /// Writes the tiles for `key` (atomically: a crash leaves the old file or none). A folder
  /// that cannot be written is warned about once and the game goes on without the cache.
  static void Store(uint64_t key, const std::vector<Tile>& tiles);
  /// The file that holds (or would hold) the tiles of `key`.
  static std::filesystem::path FileFor(uint64_t key);

  /// Files kept; the least recently used beyond this are removed when one is written.
  static constexpr int kMaxFiles = 16;
};

}  // namespace platform
