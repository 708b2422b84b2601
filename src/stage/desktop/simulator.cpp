#include "stage/desktop/simulator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "stage/render/canvas.h"
#include "stage/render/capture.h"
#include "stage/services/desktop_services.h"
#include "stage/services/storage.h"

namespace stage {

const std::vector<Device_Preset>& device_presets() {
  static const std::vector<Device_Preset> presets = {
      {"phone", 1080, 1920},       // 16:9, the size the layouts are checked at
      {"phone-tall", 1080, 2340},  // 19.5:9, most phones of today
      {"tablet", 1536, 2048},      // 4:3
      {"classic", 320, 480},       // the content area at scale 1
  };
  return presets;
}

const Device_Preset* find_device_preset(const std::string& name) {
  for (const auto& p : device_presets())
    if (p.name == name) return &p;
  return nullptr;
}

void fit_window(int device_w, int device_h, int desk_w, int desk_h, int& window_w, int& window_h) {
  // Leave room for the desktop's panels and the window's title bar.
  const double room_w = std::max(200.0, desk_w * 0.9), room_h = std::max(200.0, desk_h * 0.85);
  const double s = std::min({1.0, room_w / std::max(1, device_w), room_h / std::max(1, device_h)});
  window_w = std::max(1, static_cast<int>(std::lround(device_w * s)));
  window_h = std::max(1, static_cast<int>(std::lround(device_h * s)));
}

std::string key_name(int code) {
  if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code));
  if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (code - SDLK_KP_1)));
  switch (code) {
    case SDLK_KP_0: return "0";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "enter";
    case SDLK_BACKSPACE: return "deleteBack";
    case SDLK_DELETE: return "deleteForward";
    case SDLK_ESCAPE: return "escape";
    case SDLK_TAB: return "tab";
    case SDLK_SPACE: return "space";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD: return ".";
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return "-";
    case SDLK_KP_PLUS: return "+";
    case SDLK_LCTRL: return "leftControl";
    case SDLK_RCTRL: return "rightControl";
    case SDLK_LSHIFT: return "leftShift";
    case SDLK_RSHIFT: return "rightShift";
    case SDLK_LALT: return "leftAlt";
    case SDLK_RALT: return "rightAlt";
    case SDLK_LGUI: return "leftCommand";
    case SDLK_RGUI: return "rightCommand";
  }
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

namespace {

// Backspace in the focused field: the last character (not byte) goes.
void delete_back(Stage& stage) {
  Text_Field* f = stage.text_focus();
  if (!f || f->text.empty()) return;
  size_t n = f->text.size() - 1;
  while (n > 0 && (static_cast<unsigned char>(f->text[n]) & 0xC0) == 0x80) --n;
  f->text.erase(n);
  stage.invalidate();
  if (f->on_input) f->on_input({Text_Field_Event::Phase::editing, f->text});
  stage.flush_deferred();
}

struct Window_Size {
  int w = 0, h = 0;
};

Window_Size window_for(const Viewport& vp) {
  SDL_Rect desk{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &desk) != 0) desk = {0, 0, 1280, 800};
  Window_Size s;
  fit_window(vp.pixel_width, vp.pixel_height, desk.w, desk.h, s.w, s.h);
  return s;
}

}  // namespace

Frame_Texture::~Frame_Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
}

bool Frame_Texture::show(const Pixel_Buffer& frame, const std::vector<Pixel_Rect>* changed) {
  if (frame.empty()) return false;
  bool whole = changed == nullptr;
  if (!texture_ || width_ != frame.width || height_ != frame.height) {
    whole = true;
    if (texture_) SDL_DestroyTexture(texture_);
    // RGBA32 is the canvas's byte order whatever the machine's word order: no conversion.
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    width_ = texture_ ? frame.width : 0;
    height_ = texture_ ? frame.height : 0;
    if (!texture_) return false;
  }
  if (whole) {
    if (SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.stride) != 0) return false;
  } else {
    const Pixel_Rect all{0, 0, frame.width, frame.height};
    for (const Pixel_Rect& c : *changed) {
      const Pixel_Rect r = all.intersect(c);
      if (r.empty()) continue;
      const SDL_Rect to{r.x, r.y, r.w, r.h};
      if (SDL_UpdateTexture(texture_, &to, frame.pixels + static_cast<std::ptrdiff_t>(r.y) * frame.stride + r.x * 4,
                            frame.stride) != 0)
        return false;
    }
  }
  // The window's own buffer holds nothing dependable after a present: all of it is drawn.
  return SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
}

int run_simulator(const Simulator_Options& options, const App_Starter& start) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "The simulator window cannot open: %s\n", SDL_GetError());
    return 2;
  }

  std::filesystem::path documents = options.documents;
  if (documents.empty()) documents = storage::default_folder();
  if (documents.empty()) {
    std::fprintf(stderr, "No documents folder: give one with --documents DIR\n");
    SDL_Quit();
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(documents, ec);

  int result = 0;
  {
    Real_Clock clock;
    Stage stage(clock);
    int w = std::max(1, options.width), h = std::max(1, options.height);
    if (is_landscape(options.orientation) != (w > h)) std::swap(w, h);
    stage.set_screen(w, h, options.orientation);

    System_Info_Options info;
    info.platform_name = options.platform;
    const System_Info system = simulator_system_info(info);
    Desktop_Services services(system.target_store);
    Flag_Registry flags;

    const Window_Size size = window_for(stage.viewport());
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                          size.h, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      std::fprintf(stderr, "The simulator window cannot open: %s\n", SDL_GetError());
      if (window) SDL_DestroyWindow(window);
      SDL_Quit();
      return 2;
    }
    SDL_StopTextInput();  // on until a text field takes the keyboard

    {
      // The canvas draws each frame into pixels of its own; the window shows them
      // through one streaming texture, so it shows exactly what the headless host
      // and the browser show.
      auto canvas = std::make_unique<Canvas>();
      Pixel_Image frame;
      Frame_Texture shown(renderer);
      App_Context context{stage, services, system, documents, flags};
      context.capture_screen = [&stage](const std::filesystem::path& png) { return capture_png(stage, png); };
      context.calendar = system_calendar;
      std::shared_ptr<void> app = start ? start(context) : nullptr;
      stage.flush_deferred();

      // The device's layout drawn at the window's own pixels, so text is rasterised
      // for the window and stays crisp at its smaller size.
      auto window_viewport = [&] {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        return make_viewport(ow, oh, is_landscape(stage.orientation()));
      };
      auto to_content = [&](int wx, int wy) {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        const Viewport vp = make_viewport(ow, oh, is_landscape(stage.orientation()));
        return Point{vp.to_content_x(wx * static_cast<float>(ow) / std::max(1, ww)),
                     vp.to_content_y(wy * static_cast<float>(oh) / std::max(1, wh))};
      };

      std::map<SDL_Keycode, Key_Event> held;  // what each pressed key was sent as
      bool finger = false;
      bool running = true;
      while (running) {
        // With nothing moving and the picture drawn, sleep until an event or the next timer
        // (the event stays queued for the loop below).
        if (!stage.animating() && !stage.needs_frame()) {
          const auto due = stage.next_due();
          if (!due) SDL_WaitEvent(nullptr);
          else if (const double wait = *due - clock.now_ms(); wait > 0)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait)));
        }
        const double frame_start = clock.now_ms();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_MOUSEBUTTONDOWN:
              if (e.button.button == SDL_BUTTON_LEFT) {
                finger = true;
                const Point p = to_content(e.button.x, e.button.y);
                stage.touch(Touch_Phase::began, p.x, p.y);
              }
              break;
            case SDL_MOUSEMOTION:
              if (finger) {
                const Point p = to_content(e.motion.x, e.motion.y);
                stage.touch(Touch_Phase::moved, p.x, p.y);
              }
              break;
            case SDL_MOUSEBUTTONUP:
              if (e.button.button == SDL_BUTTON_LEFT && finger) {
                finger = false;
                const Point p = to_content(e.button.x, e.button.y);
                stage.touch(Touch_Phase::ended, p.x, p.y);
              }
              break;
            case SDL_WINDOWEVENT:
              // The window's picture was lost or resized: draw it again.
              if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                  e.window.event == SDL_WINDOWEVENT_RESTORED)
                stage.invalidate();
              // A finger that the window no longer hears from is lifted off, not left down.
              if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && finger) {
                finger = false;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                const Point p = to_content(mx, my);
                stage.touch(Touch_Phase::cancelled, p.x, p.y);
              }
              break;
            case SDL_TEXTINPUT:
              if (stage.text_focus()) stage.text_input(e.text.text);
              break;
            case SDL_KEYDOWN: {
              const SDL_Keycode sym = e.key.keysym.sym;
              const bool command = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
              const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
              if (command && sym == SDLK_s) {
                if (!e.key.repeat) {
                  held[sym] = Key_Event{"s", Key_Phase::down, true, shift};
                  stage.key(held[sym]);
                }
              } else if (stage.text_focus()) {
                // Characters arrive as text input; only editing keys matter here.
                if (sym == SDLK_BACKSPACE) delete_back(stage);
                else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) stage.text_submit();
                else if (sym == SDLK_ESCAPE) stage.set_text_focus(nullptr);
              } else if (!command && sym == SDLK_r) {
                if (!e.key.repeat) {
                  stage.rotate(is_landscape(stage.orientation()) ? Orientation::portrait : Orientation::landscape_left);
                  const Window_Size s = window_for(stage.viewport());
                  SDL_SetWindowSize(window, s.w, s.h);
                  // Centred again, so that the turned window stays on the desktop.
                  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                }
              } else if (!e.key.repeat) {
                Key_Event k{!command && sym == SDLK_b ? "back" : key_name(sym), Key_Phase::down, command, shift};
                held[sym] = k;
                stage.key(k);
              }
              break;
            }
            case SDL_KEYUP: {
              auto it = held.find(e.key.keysym.sym);
              if (it != held.end()) {
                Key_Event k = it->second;
                held.erase(it);
                k.phase = Key_Phase::up;
                stage.key(k);
              }
              break;
            }
          }
          if (stage.exit_requested() || services.exit_requested()) running = false;
        }
        // The platform keyboard follows the text field focus.
        if (stage.text_focus() && !SDL_IsTextInputActive()) SDL_StartTextInput();
        else if (!stage.text_focus() && SDL_IsTextInputActive()) SDL_StopTextInput();

        stage.update();
        if (stage.exit_requested() || services.exit_requested()) running = false;
        if (stage.needs_frame()) {
          const Viewport vp = window_viewport();
          const int fw = std::max(1, vp.pixel_width), fh = std::max(1, vp.pixel_height);
          if (frame.width() != fw || frame.height() != fh) frame.resize(fw, fh);
          canvas->draw(stage, vp, frame.buffer());
          shown.show(frame.buffer(), &canvas->damage());
          SDL_RenderPresent(renderer);
          stage.mark_drawn();
          const double spent = clock.now_ms() - frame_start;
          if (spent < Stage::frame_ms) SDL_Delay(static_cast<Uint32>(Stage::frame_ms - spent));
        }
      }
      app.reset();
      canvas.reset();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return result;
}

}  // namespace stage
