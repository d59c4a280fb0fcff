#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/desktop/DesktopInput.h"
#include "engine/adsdk/AdNetwork.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/device/LinuxDeviceBackend.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Renderer.h"
#include "game/menus/ScreenShortcuts.h"

namespace horde {
namespace {

// Releases what was opened, in reverse order: context, window, then SDL itself. The empty defaults
// make it work after a partial start, such as a window without a context. Pass it by reference,
// since a copy would release everything twice.
struct SdlSession {
  bool initialised = false;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ~SdlSession() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    if (initialised) SDL_Quit();
  }
};

// Shows or hides the colliders over the drawn shapes.
constexpr SDL_Keycode kDebugViewKey = SDLK_F3;
// Saves what the window shows as a PNG in the data folder.
constexpr SDL_Keycode kScreenshotKey = SDLK_F12;
// A frame this long is logged with the time each part of it took.
constexpr double kSlowFrameSeconds = 1.0;

// Opens the window and its GL context; false (with the reason printed) when it cannot.
bool OpenWindow(SdlSession& sdl) {
  // A failure leaves whatever was opened so far in the session, whose destructor releases it, so
  // the early returns need no cleanup.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    std::cerr << "horde: cannot open the display: " << SDL_GetError() << "; try --headless"
              << std::endl;
    return false;
  }
  sdl.initialised = true;
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the first click on the window counts
  // The context attributes must be set before the window is created, because they decide its pixel
  // format.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl.window =
      SDL_CreateWindow("Horde", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       DesktopApp::kDefaultWidth, DesktopApp::kDefaultHeight,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl.window) {
    std::cerr << "horde: cannot open a window: " << SDL_GetError() << std::endl;
    return false;
  }
  sdl.gl = SDL_GL_CreateContext(sdl.window);
  if (!sdl.gl) {
    std::cerr << "horde: no OpenGL 2.1 context: " << SDL_GetError() << std::endl;
    return false;
  }
  SDL_SetWindowMinimumSize(sdl.window, 180, 320);
  return true;
}

// The drawable's size becomes the game's screen.
void TrackScreen(SDL_Window* window, int& winW, int& winH, int& drawW, int& drawH) {
  // The two sizes differ on high-density displays: a window of 540 by 960 may have 1080 by 1920
  // pixels. Mouse events use the first, drawing the second, so callers need both.
  SDL_GetWindowSize(window, &winW, &winH);
  SDL_GL_GetDrawableSize(window, &drawW, &drawH);
  // An empty drawable keeps the last good screen size, so the game does not see a width or height
  // of zero.
  if (drawW > 0 && drawH > 0) {
    engine::Screen::width = drawW;
    engine::Screen::height = drawH;
  }
}

// Draws a frame and saves it as a PNG file before it is shown: the one capture behind both F12
// and the driver's `screenshot`. An error text, empty on success.
std::string DrawAndCapture(SDL_Window* window, engine::Renderer& renderer, const std::string& file,
                           const engine::Button* held = nullptr) {
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  TrackScreen(window, winW, winH, drawW, drawH);
  renderer.Draw(drawW, drawH, held);
  std::string error = engine::FrameCapture::SavePng(file, drawW, drawH,
                                                    engine::FrameCapture::ReadPixels(drawW, drawH));
  SDL_GL_SwapWindow(window);
  return error;
}

// F12: the window to `screenshot-N.png` in the data folder, N the first free.
void SaveScreenshot(SDL_Window* window, engine::Renderer& renderer, const engine::Button* held) {
  namespace fs = std::filesystem;
  const fs::path folder = engine::Application::persistentDataPath.empty()
                              ? fs::current_path()
                              : fs::path(engine::Application::persistentDataPath);
  fs::path file;
  for (int n = 1;; ++n) {
    file = folder / ("screenshot-" + std::to_string(n) + ".png");
    std::error_code ec;
    if (!fs::exists(file, ec)) break;
  }
  const std::string error = DrawAndCapture(window, renderer, file.string(), held);
  if (error.empty())
    engine::Debug::Log("Screenshot saved to " + file.string());
  else
    engine::Debug::LogWarning("Screenshot not saved: " + error);
}

void ToggleFullscreen(SDL_Window* window) {
  // The desktop kind of fullscreen keeps the display's resolution and only stretches the window
  // over it.
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    engine::Debug::LogWarning(std::string("Fullscreen: ") + SDL_GetError());
}

}  // namespace

std::optional<int> DesktopApp::RunScenario(const std::function<int(Capture)>& scenario) {
  SdlSession sdl;
  if (!OpenWindow(sdl)) return std::nullopt;
  SDL_GL_SetSwapInterval(0);
  engine::Renderer renderer;
  renderer.Init();
  Capture capture = [&](const std::string& file) -> std::string {
    SDL_PumpEvents();
    return DrawAndCapture(sdl.window, renderer, file);
  };
  int winW = 0, winH = 0, drawW = 0, drawH = 0;
  TrackScreen(sdl.window, winW, winH, drawW, drawH);
  return scenario(capture);
}

int DesktopApp::Run() {
  SdlSession sdl;
  if (!OpenWindow(sdl)) return 1;
  // Paced by the target frame rate below; with none set, by the display.
  SDL_GL_SetSwapInterval(engine::Application::targetFrameRate > 0 ? 0 : 1);

  engine::Device::SetBackend(std::make_unique<engine::LinuxDeviceBackend>());
  auto audio = std::make_unique<engine::SdlAudioBackend>();
  if (audio->IsOpen()) engine::AudioManager::SetBackend(std::move(audio));  // else it said why

  engine::Renderer renderer;
  renderer.Init();
  DesktopInput input;

  engine::Runtime& rt = engine::Runtime::Get();
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool minimised = false;
  bool screenshotAsked = false;
  // The frame rate over the last second, shown and logged in the debug view.
  int framesCounted = 0;
  double worstFrame = 0.0;
  Uint64 countStart = last;
  while (!rt.HasQuit()) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    int winW = 0, winH = 0, drawW = 0, drawH = 0;
    TrackScreen(sdl.window, winW, winH, drawW, drawH);

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) {
        engine::Application::Quit();
      } else if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == kDebugViewKey && !ev.key.repeat) {
        renderer.showColliders = !renderer.showColliders;
      } else if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == kScreenshotKey && !ev.key.repeat) {
        screenshotAsked = true;
      } else if (ev.type == SDL_WINDOWEVENT) {
        if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
          minimised = true;
          input.Cancel();
          rt.SendApplicationPause(true);
        } else if ((ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                    ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                    ev.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                   minimised) {
          minimised = false;
          rt.SendApplicationPause(false);
          last = SDL_GetPerformanceCounter();  // the paused time is not a frame
        }
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ScreenShortcuts::FocusLost();
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ScreenShortcuts::FocusGained();
        input.Handle(ev, winW, winH, drawW, drawH);
      } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
                 (ev.key.keysym.sym == SDLK_F11 ||
                  ((ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) &&
                   (ev.key.keysym.mod & KMOD_ALT)))) {
        ToggleFullscreen(sdl.window);
      } else {
        input.Handle(ev, winW, winH, drawW, drawH);
      }
    }
    if (minimised && !rt.QuitRequested()) {
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    input.Poll();

    const Uint64 now = SDL_GetPerformanceCounter();
    const double frameTime = (now - last) / ticksPerSecond;
    // A stall (a dragged window, a debugger) does not become one giant step; the readout still
    // shows how long the frame really took.
    const double delta = std::min(0.25, frameTime);
    last = now;
    ++framesCounted;
    worstFrame = std::max(worstFrame, frameTime);
    if (const double span = (now - countStart) / ticksPerSecond; span >= 1.0) {
      char line[96];
      std::snprintf(line, sizeof line, "%.0f fps, slowest frame %.1f ms", framesCounted / span,
                    worstFrame * 1000.0);
      renderer.debugText = line;
      if (renderer.showColliders) engine::Debug::Log(std::string("Frame rate: ") + line);
      framesCounted = 0;
      worstFrame = 0.0;
      countStart = now;
    }
    rt.Step(delta);
    if (rt.HasQuit()) break;
    const Uint64 stepped = SDL_GetPerformanceCounter();

    if (screenshotAsked) {
      SaveScreenshot(sdl.window, renderer, input.HeldButton());
      screenshotAsked = false;
    } else {
      renderer.Draw(engine::Screen::width, engine::Screen::height, input.HeldButton());
      SDL_GL_SwapWindow(sdl.window);
    }
    const Uint64 shown = SDL_GetPerformanceCounter();
    if (const double spent = (shown - frameStart) / ticksPerSecond; spent >= kSlowFrameSeconds) {
      // Which part stalled: the events and input, the game step, or the drawing and swap.
      char line[160];
      std::snprintf(
          line, sizeof line,
          "Slow frame: %.2f s (events and input %.2f s, step %.2f s, draw and swap %.2f s)", spent,
          (now - frameStart) / ticksPerSecond, (stepped - now) / ticksPerSecond,
          (shown - stepped) / ticksPerSecond);
      engine::Debug::LogWarning(line);
    }

    const int fps = engine::Application::targetFrameRate;
    if (fps > 0) {
      const double spent = (SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
      const double wait = 1.0 / fps - spent;
      if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  input.Close();
  // The audio backend plays through SDL: back to the silent one before SDL shuts down.
  engine::AudioManager::SetBackend(nullptr);
  return 0;
}

}  // namespace horde
