#pragma once
#include <string>

namespace platform {
class Engine;
}

namespace app {

/// In the browser, what the game shows is published to the page for scripts driving it (the
/// browser test): `window.tumblemates` holds the screen, the frame, the stick's value, the
/// human's position, the stored coins and nickname, `ended` once an autoplayed run is over and
/// its progress stored, and the page's root element carries `data-screen`. Elsewhere it does
/// nothing.
class PageProbe {
 public:
  void Shown(const std::string& screen);
  /// Publishes every few frames (and at once after a screen change).
  void AfterFrame(platform::Engine& engine, int frame);
  /// Publishes the last state of a run that is over.
  void Ended(platform::Engine& engine, int frame);

 private:
  void Publish(platform::Engine& engine, int frame, bool ended);

  std::string m_Screen = "none";
  bool m_Changed = true;
};

}  // namespace app
