#pragma once

namespace platform {

/// Makes what was just written to the data folder outlast the program. On the desktop the
/// files are on disk already. In the browser the data folder lives in memory over IndexedDB,
/// and Flush writes it back there (finishing after the call returns; a write the browser
/// refuses keeps the copy stored before, and the page says so).
class PersistentStorage {
 public:
  static void Flush();
  /// Every Flush so far has finished (landed, or been refused): what was saved before now
  /// outlasts a closed tab. Always true on the desktop.
  static bool Settled();
};

}  // namespace platform
