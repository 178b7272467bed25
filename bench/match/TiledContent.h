#pragma once
#include <filesystem>

namespace bench {

/// A copy of the game's content folder in which course `courseId` is laid out `tiles` times
/// side by side, each copy a full course of its own (floors, obstacles, spawn groups, control
/// points, triggers, links) with spawns for `field`, so that a field of that size per copy
/// fills every copy and races the game's stage on each. The course builder checks the copies
/// as it checks any course (ids, links, a way from every spawn group to the finish). The
/// folder is made in the system's temporary folder and removed with the object.
class TiledContent {
 public:
  /// Copies sit `spacing` metres apart across the course, centred on the original.
  TiledContent(int courseId, int tiles, int field, float spacing = 40.0f);
  ~TiledContent();
  TiledContent(const TiledContent&) = delete;
  TiledContent& operator=(const TiledContent&) = delete;

  const std::filesystem::path& folder() const { return m_Folder; }

 private:
  std::filesystem::path m_Folder;
};

}  // namespace bench
