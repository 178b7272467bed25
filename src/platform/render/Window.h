#pragma once
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace platform {

class Input;

/// The game window with its OpenGL 3.3 core context (SDL2 + libepoxy), or OpenGL ES 3.0
/// (WebGL 2 in a browser): portrait by default, resizable, optional fullscreen, vsync,
/// high-DPI aware. Feeds the core Input and keeps Screen's size equal to the drawable size.
class Window {
 public:
  /// How the window opens: size in screen points, fullscreen, hidden, framebuffer options.
  struct Settings {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool hidden = false;  // off-screen rendering (screenshots, tests)
    int samples = 4;      // multisampling of the window's framebuffer (0 turns it off)
    /// A depth buffer on the window's framebuffer: off when the 3D scene is drawn into a
    /// target of its own and only copied and overlaid there (a full-screen buffer saved).
    bool depth = true;
    std::string title = "Tumblemates";
    /// An OpenGL ES 3.0 context instead of desktop 3.3 core: what the browser build has,
    /// for checking its renderer on the desktop. Always so in a browser.
    bool openGlEs = false;
  };

  /// Whether TM_GLES=1 asks the desktop build for an ES 3.0 context (a development switch).
  static bool EsRequested();

  /// Not open yet: Open does it.
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Whether a display server is reachable ($DISPLAY or $WAYLAND_DISPLAY is set).
  static bool HasDisplay();
  /// Makes SDL use its offscreen (EGL) video driver; call before Open.
  static void UseOffscreenDriver();
  /// Asks the open window to close, as its close button would (the game's "Quit?"); nothing
  /// without one.
  static void RequestQuit();

  /// Opens the window and makes its GL context current. False with `error` set to one
  /// line when there is no display or no OpenGL 3.3 (ES 3.0).
  bool Open(const Settings& settings, std::string& error);
  bool isOpen() const;

  /// Handles pending events, feeding `input`; false once the window was asked to close.
  /// Starts or stops SDL text input to match Input::TextInputWanted.
  bool PumpEvents(Input& input);
  /// Shows the frame.
  void Swap();

  /// Drawable size in pixels (high-DPI aware) and whether the window has the focus.
  int drawableWidth() const;
  int drawableHeight() const;
  bool focused() const;
  /// Whether the GL context is drawn by a software rasteriser (llvmpipe and its kin): the
  /// slowest kind of device, which gets the lowest render quality unless one was chosen.
  bool softwareRendering() const;
  /// Swap interval in use: -1 adaptive, 1 vsync, 0 none.
  int swapInterval() const;

  /// Raised with false when the window loses focus (or is minimised) and with true when it
  /// gets it back: the run pauses the game and the audio on it.
  Event<bool> focusChanged;
  /// Raised when the drawable size changed (pixels).
  Event<int, int> resized;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace platform
