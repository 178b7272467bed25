#pragma once
#include <cstdint>
#include <vector>

namespace platform {

/// The GPU side of a CPU resource (texture, mesh, render texture): object names owned by
/// the GL renderer, valid only for the GL context that made them. Plain integers keep GL
/// types out of public headers.
struct GpuHandle {
  uint32_t ids[6] = {0, 0, 0, 0, 0, 0};
  uint32_t context = 0;   // the context generation the ids belong to (0: none)
  uint64_t version = 0;   // resource version last uploaded
  uint64_t lastUsed = 0;  // the renderer's frame it was last drawn in

  /// Whether the ids belong to the live context `ctx` (else they are gone and must be
  /// made again).
  bool ValidFor(uint32_t ctx) const { return context != 0 && context == ctx; }

  /// Generation of the live GL context (0 when there is none).
  static uint32_t CurrentContext();
  static void SetCurrentContext(uint32_t generation);
  static uint32_t NewContextGeneration();

  /// What kind of GL objects a handle holds.
  enum class Kind { Texture, Mesh, RenderTexture };
  /// Hands the ids back for deletion by the renderer at a safe point; ids of a dead
  /// context are simply forgotten.
  static void Release(Kind kind, GpuHandle& handle);
  struct Pending {
    Kind kind;
    uint32_t ids[6];
  };
  /// Releases waiting for the renderer (it deletes them and clears the list).
  static std::vector<Pending>& PendingReleases();
};

}  // namespace platform
