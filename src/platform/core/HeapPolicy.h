#pragma once

namespace platform {

/// How the process's heap gives memory back. A stage's end frees thousands of objects and the
/// next stage allocates as many again: handed back to the system in between, every page would
/// fault in anew in the frame that spawns the field (several milliseconds of a phone core).
class HeapPolicy {
 public:
  /// Freed memory stays with the process for reuse (the allocator trims nothing short of a
  /// quarter gigabyte and grows in 64 MB steps of address space). Call once, early in main;
  /// where the allocator has no such settings it does nothing.
  static void KeepFreedMemory();
};

}  // namespace platform
