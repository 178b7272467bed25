/*
 * Queues the GL names of destroyed resources for the renderer to delete later, so destructors need
 * no GL call of their own.
 */
#include "platform/render/GpuHandle.h"

namespace platform {

namespace {
uint32_t g_Context = 0;
uint32_t g_NextGeneration = 0;
std::vector<GpuHandle::Pending> g_Pending;
}  // namespace

uint32_t GpuHandle::CurrentContext() { return g_Context; }
void GpuHandle::SetCurrentContext(uint32_t generation) {
  g_Context = generation;
  if (generation == 0) g_Pending.clear();
}
uint32_t GpuHandle::NewContextGeneration() { return ++g_NextGeneration; }

void GpuHandle::Release(Kind kind, GpuHandle& handle) {
  // Ids from another context are dropped, because the same numbers may name different objects in
  // the current one.
  if (handle.context != 0 && handle.context == g_Context) {
    Pending p{kind, {handle.ids[0], handle.ids[1], handle.ids[2], handle.ids[3], handle.ids[4], handle.ids[5]}};
    g_Pending.push_back(p);
  }
  handle = GpuHandle{};
}

std::vector<GpuHandle::Pending>& GpuHandle::PendingReleases() { return g_Pending; }

}  // namespace platform
