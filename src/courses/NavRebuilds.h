#pragma once

namespace platform {
class NavMeshSurface;
}

namespace game {

/// Every run-time navigation rebuild goes through here, so runs can report how many there
/// were and how long the slowest took.
class NavRebuilds {
 public:
  static void Rebuild(platform::NavMeshSurface* surface);
  /// The same, spread over the frames that follow (between stages, while nobody is racing).
  static void RebuildOverFrames(platform::NavMeshSurface* surface);
  /// Puts every spread rebuild in place now: the bots start a race on the new mesh.
  static void FinishPending();
  static int Count() { return s_Count; }
  static double SlowestMs() { return s_SlowestMs; }
  static void ResetStats() {
    s_Count = 0;
    s_SlowestMs = 0.0;
  }

 private:
  static inline int s_Count = 0;
  static inline double s_SlowestMs = 0.0;
};

}  // namespace game
