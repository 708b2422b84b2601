/*
 * Runs an application in-process against a stage whose clock is moved by hand. The constructor
 * sets up the screen, the system details and the documents folder; start then builds the context
 * and hands it to the starter. Input calls pass touches, keys and text straight to the stage,
 * while advance moves the clock and updates the stage frame by frame. Rendering draws the stage's
 * present state into a frame kept by the host, which screenshots and pixel reads share.
 */
#include "stage/host/headless_host.h"

#include <cstdlib>
#include <system_error>

#include "stage/render/image_file.h"

namespace stage {

namespace {

std::filesystem::path make_temporary_folder() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "stage-documents-XXXXXX").string();
  // mkdtemp replaces the X's inside the buffer it is given, so the pattern has to be a writable
  // string. On failure it returns null and the path comes back empty.
  if (char* made = mkdtemp(pattern.data())) return made;
  return {};
}

}  // namespace

Headless_Host::Headless_Host(Headless_Options options) {
  stage_ = std::make_unique<Stage>(clock_);
  int w = std::max(1, options.width), h = std::max(1, options.height);
  const bool landscape = is_landscape(options.orientation);
  // Width and height are swapped only when their shape contradicts the orientation: 1080 x 1920 in
  // landscape becomes 1920 x 1080, while 1920 x 1080 stays as it is.
  if (landscape != (w > h)) std::swap(w, h);
  stage_->set_screen(w, h, options.orientation);

  System_Info_Options info;
  info.platform_name = options.platform;
  system_ = simulator_system_info(info);

  documents_ = options.documents;
  if (documents_.empty()) {
    documents_ = make_temporary_folder();
    own_documents_ = !documents_.empty();
  } else {
    std::error_code ec;
    std::filesystem::create_directories(documents_, ec);
  }
}

Headless_Host::~Headless_Host() {
  app_.reset();  // the application goes first: it may still hold the stage's objects
  context_.reset();
  canvas_.reset();
  stage_.reset();
  // Only a folder created by the constructor is deleted; one named in the options stays on disk
  // with its contents.
  if (own_documents_) {
    std::error_code ec;
    std::filesystem::remove_all(documents_, ec);
  }
}

bool Headless_Host::start(const App_Starter& starter) {
  context_ = std::make_unique<App_Context>(App_Context{*stage_, services_, system_, documents_, flags_});
  // The callback keeps this host's address, so it must not be called after the host is gone.
  context_->capture_screen = [this](const std::filesystem::path& png) { return screenshot(png); };
  app_ = starter ? starter(*context_) : nullptr;
  stage_->flush_deferred();
  return app_ != nullptr;
}

bool Headless_Host::ended() const { return stage_->exit_requested() || services_.exit_requested(); }

void Headless_Host::advance(double ms) {
  // Steps at exact multiples of a frame from the start and the last on the exact target,
  // so that waits add up without rounding (500 ms after a start at 500 is 1000, exactly).
  const double start = clock_.now_ms(), target = start + std::max(0.0, ms);
  // With ms at zero or below, the first step is capped at the target, so the stage still gets one
  // update without time moving. Nothing runs once the application has ended.
  for (int k = 1; !ended(); ++k) {
    const double t = std::min(target, start + k * Stage::frame_ms);
    clock_.set(t);
    stage_->update();
    if (t >= target) break;
  }
}

void Headless_Host::tap(float x, float y) {
  stage_->touch(Touch_Phase::began, x, y);
  stage_->touch(Touch_Phase::ended, x, y);
}

bool Headless_Host::tap_text(const std::string& text) {
  // The match found below points into this list, so the list has to live until the tap position
  // has been worked out.
  const auto texts = visible_texts();
  const Visible_Text* t = find_visible_text(texts, text);
  if (!t) return false;
  tap(t->visible.x + t->visible.w / 2, t->visible.y + t->visible.h / 2);
  return true;
}

void Headless_Host::drag(float x1, float y1, float x2, float y2, double ms) {
  stage_->touch(Touch_Phase::began, x1, y1);
  const double start = clock_.now_ms();
  for (int k = 1; ms > 0 && !ended(); ++k) {
    // The last step is capped at start + ms, which makes p exactly 1 and puts the final move on
    // the end point. For a 100 ms drag, a step 50 ms in gives p = 0.5, halfway along.
    const double t = std::min(start + ms, start + k * Stage::frame_ms);
    advance(t - clock_.now_ms());
    const float p = static_cast<float>((t - start) / ms);
    stage_->touch(Touch_Phase::moved, x1 + (x2 - x1) * p, y1 + (y2 - y1) * p);
    if (t >= start + ms) break;
  }
  if (ms <= 0) stage_->touch(Touch_Phase::moved, x2, y2);
  stage_->touch(Touch_Phase::ended, x2, y2);
}

void Headless_Host::key(const std::string& name, bool command) {
  Key_Event e{name, Key_Phase::down, command, false};
  stage_->key(e);
  // An application that ends on the key press gets no release.
  if (ended()) return;
  e.phase = Key_Phase::up;
  stage_->key(e);
}

void Headless_Host::rotate(Orientation orientation) { stage_->rotate(orientation); }

bool Headless_Host::type(const std::string& text) {
  if (!stage_->text_focus()) return false;
  size_t start = 0;
  // "a\nb" enters a, submits, then enters b. After a trailing line break, start equals the size
  // and the last part is empty, so nothing more is entered.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) stage_->text_input(part);
    if (end == std::string::npos) break;
    stage_->text_submit();
    start = end + 1;
  }
  return true;
}

bool Headless_Host::text_visible(const std::string& text) {
  const auto texts = visible_texts();
  return find_visible_text(texts, text) != nullptr;
}

const Pixel_Image* Headless_Host::render() {
  const Viewport& vp = stage_->viewport();
  const int w = std::max(1, vp.pixel_width), h = std::max(1, vp.pixel_height);
  // The screen turned (or this is the first frame): new pixels. The canvas keeps what
  // it has loaded, so the next frame does not stall.
  if (frame_.width() != w || frame_.height() != h) frame_ = Pixel_Image(w, h);
  if (!canvas_) canvas_ = std::make_unique<Canvas>();
  canvas_->draw(*stage_, frame_.buffer());
  return &frame_;
}

bool Headless_Host::screenshot(const std::filesystem::path& png) {
  const Pixel_Image* frame = render();
  return frame && write_png(frame->buffer(), png);
}

Pixel Headless_Host::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= frame_.width() || y >= frame_.height()) return {};
  return frame_.at(x, y);
}

}  // namespace stage
