/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into calls on Input,
 * focus and size events, and a keep-running flag. Open must succeed before PumpEvents and Swap are
 * used, since both work on the window it made. PumpEvents drains the queue, handles window, quit
 * and gamepad plugging itself, and passes the rest to the translator. Sizes, focus, the open
 * gamepad and the text input state live in Impl, which the event handling updates and the getters
 * read.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Input.h"
#include "platform/render/internal/Gl.h"
#include "platform/render/internal/SdlInputTranslator.h"

namespace platform {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  SDL_GameController* pad = nullptr;
  SdlInputTranslator translator;
  int drawableW = 0, drawableH = 0;
  bool focused = true;
  bool textInput = false;
  int swapInterval = 0;
  bool sdlStarted = false;

  // The translator gets the sizes on every call, but Screen and the resized event only follow a
  // real change of drawable size. The members and Screen are set before the event is raised, so a
  // listener already sees the new size. The first call always reports, unless the drawable is 0x0,
  // because the stored size starts there.
  void UpdateSizes(Window& owner) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    translator.SetSizes(ww, wh, dw, dh);
    if (dw != drawableW || dh != drawableH) {
      drawableW = dw;
      drawableH = dh;
      Screen::SetSize(dw, dh);
      owner.resized.Invoke(dw, dh);
    }
  }

  // One minimise can bring several SDL events; comparing with the stored state raises focusChanged
  // once for them. The state starts as focused, so gaining focus right after opening raises
  // nothing.
  void SetFocus(Window& owner, bool f) {
    if (f == focused) return;
    focused = f;
    owner.focusChanged.Invoke(f);
  }

  // Without a pad the input is left untouched, so whoever closes the pad must also reset its axes
  // and button.
  void PadAxes(Input& input) const {
    if (!pad) return;
    const auto axis = [&](SDL_GameControllerAxis a) {
      const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
      // Dead zone, then clamp: a raw 5898 gives just under 0.18 and reads as 0, while 5899 passes
      // through unscaled. The raw minimum of -32768 comes out slightly below -1, hence the lower
      // bound.
      return std::abs(v) < 0.18f ? 0.0f : std::max(-1.0f, std::min(1.0f, v));
    };
    // Stick up is forward (+vertical); SDL's Y axis grows downwards.
    input.SetGamepadAxes(Vec2(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)));
    input.SetGamepadButton(SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0);
  }
};

Window::Window() : m_Impl(std::make_unique<Impl>()) {}

// The context goes before the window it was made for, and both before the video subsystem that
// owns them.
Window::~Window() {
  if (m_Impl->pad) SDL_GameControllerClose(m_Impl->pad);
  if (m_Impl->gl) SDL_GL_DeleteContext(m_Impl->gl);
  if (m_Impl->window) SDL_DestroyWindow(m_Impl->window);
  if (m_Impl->sdlStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    // What SDL opened for every subsystem (its D-Bus connection) is closed by SDL_Quit only.
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }
}

bool Window::HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

bool Window::EsRequested() {
  const char* v = std::getenv("TM_GLES");
  return v && std::string(v) == "1";
}

// SDL reads the variable when its video subsystem starts; the last argument replaces a value
// already set.
void Window::UseOffscreenDriver() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

bool Window::Open(const Settings& s, std::string& error) {
  // One touch must not also arrive as a mouse click, nor a click as a touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // A phone keyboard's Done puts the keyboard away as well as ending the edit.
  SDL_SetHint(SDL_HINT_RETURN_KEY_HIDES_IME, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  // Noted at once, so the destructor shuts SDL down even when a later step of Open fails.
  m_Impl->sdlStarted = true;
#ifdef __EMSCRIPTEN__
  const bool es = true;
#else
  const bool es = s.openGlEs;
#endif
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, s.depth ? 24 : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  // Multisampling on the window's framebuffer when the driver has it, none otherwise.
  for (int samples : {s.samples, 0}) {
    // The framebuffer format is settled when the window is created, so a refused sample count
    // needs a new window, not just a new context. With 4 samples asked, 4 is tried and then 0;
    // with 0 asked, the first attempt is the last.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    m_Impl->window =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (m_Impl->window) m_Impl->gl = SDL_GL_CreateContext(m_Impl->window);
    if (m_Impl->gl || samples == 0) break;
    if (m_Impl->window) SDL_DestroyWindow(m_Impl->window);
    m_Impl->window = nullptr;
  }
  if (!m_Impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  const char* api = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
  if (!m_Impl->gl) {
    error = std::string("cannot create an ") + api + " context: " + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(m_Impl->window, m_Impl->gl);
  // These queries need the context to be current. Desktop 3.2 reports 32 and fails against 33; ES
  // 3.0 reports 30 and just passes.
  if (gl::IsEs() != es || gl::Version() < (es ? 30 : 33)) {
    error = std::string(api) + " or newer is needed";
    return false;
  }
  // Adaptive vsync where available, plain vsync otherwise.
  if (SDL_GL_SetSwapInterval(-1) == 0) {
    m_Impl->swapInterval = -1;
  } else if (SDL_GL_SetSwapInterval(1) == 0) {
    m_Impl->swapInterval = 1;
  }
  SDL_StopTextInput();  // on by default on desktop; only an edited field wants it
  m_Impl->textInput = false;
  for (int i = 0; i < SDL_NumJoysticks() && !m_Impl->pad; ++i)
    if (SDL_IsGameController(i)) m_Impl->pad = SDL_GameControllerOpen(i);
  m_Impl->UpdateSizes(*this);
  return true;
}

bool Window::isOpen() const { return m_Impl->window && m_Impl->gl; }

bool Window::PumpEvents(Input& input) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on, so events queued behind the quit are still handled before false is
        // returned.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:  // a browser tab in the background, a locked phone
            m_Impl->SetFocus(*this, false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            m_Impl->SetFocus(*this, true);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            m_Impl->UpdateSizes(*this);
            break;
          default:
            break;
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Here SDL's number is a device index, on removal an instance id, which is why removal
        // compares it with the open pad's id. A second pad is ignored while one is open.
        if (!m_Impl->pad) m_Impl->pad = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (m_Impl->pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_Impl->pad)) == e.cdevice.which) {
          SDL_GameControllerClose(m_Impl->pad);
          m_Impl->pad = nullptr;
          input.SetGamepadAxes(Vec2(0.0f));
          input.SetGamepadButton(false);
        }
        break;
      default:
        m_Impl->translator.Translate(e, input);
        break;
    }
  }
  // Sticks and button are polled once the queue is empty, giving their state after this frame's
  // events.
  m_Impl->PadAxes(input);
  const bool wanted = input.TextInputWanted();
  // A phone stops text input itself when its keyboard goes away (Done, back, the hide key):
  // the edit ends there, and the keyboard is not called up again.
  if (wanted && m_Impl->textInput && !SDL_IsTextInputActive()) {
    // The stored flag stays true, so the comparison below cannot restart text input; it is cleared
    // once Input stops wanting text, and the next edit starts afresh.
    input.QueueTextInputEnded();
    return open;
  }
  if (wanted != m_Impl->textInput) {
    if (wanted)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    m_Impl->textInput = wanted;
  }
  return open;
}

void Window::Swap() { SDL_GL_SwapWindow(m_Impl->window); }

int Window::drawableWidth() const { return m_Impl->drawableW; }
int Window::drawableHeight() const { return m_Impl->drawableH; }
bool Window::focused() const { return m_Impl->focused; }
int Window::swapInterval() const { return m_Impl->swapInterval; }

bool Window::softwareRendering() const {
  if (!m_Impl->gl) return false;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string renderer = name;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

void Window::RequestQuit() {
  // The quit travels through SDL's queue, so the next PumpEvents returns false for it.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace platform
