#include "stage/host/demo/demo_scenes.h"

#include "stage/base/assets.h"
#include "stage/widgets/table_view.h"

namespace demo {

using namespace stage;

namespace {

const Color text_color{0.95f, 0.96f, 0.98f, 1};
const Color dim_color{0.62f, 0.68f, 0.76f, 1};
const Color accent{0.0f, 0.67f, 1.0f, 1};

Ref<Text> label(Stage& s, Group& g, const std::string& text, float x, float y, const std::string& font, float size,
                Color c = text_color, float wrap = 0, Text_Align align = Text_Align::left) {
  auto t = s.new_text(g, text, x, y, font, size, wrap, align);
  t->set_anchor(0, 0);
  t->color = c;
  return t;
}

// Fonts, sizes, the special characters, wrapping and alignment, embossing, outlines.
class Typography : public Scene {
 public:
  explicit Typography(Demo& d) : d_(d) {}
  void create(Group& view, const Params&) override {
    Stage& s = d_.stage;
    const Viewport& vp = s.viewport();
    const bool wide = vp.content_width > vp.content_height;
    const float left = 10;
    float y = 8;

    auto title = s.new_text(view, "Engine demonstration", vp.content_width / 2, y, "Inter-Black", 22);
    title->set_anchor(0.5f, 0);
    title->embossed = true;
    title->color = text_color;
    title->emboss_highlight = {1, 1, 1, 0.35f};
    title->emboss_shadow = {0, 0, 0, 0.9f};
    y += 34;

    for (float size : {10.f, 12.f, 14.f, 16.f, 20.f}) {
      label(s, view, "Medium " + std::to_string(static_cast<int>(size)) + ": 75 °C ÷ 3", left, y, "Inter-Medium",
            size);
      y += size * 1.3f;
    }
    for (float size : {12.f, 16.f, 24.f}) {
      label(s, view, "Black " + std::to_string(static_cast<int>(size)) + ": 4/0 AWG", left, y, "Inter-Black", size);
      y += size * 1.3f;
    }
    label(s, view, special_characters, left, y, "Inter-Medium", 22, accent);
    y += 30;
    label(s, view, special_characters, left, y, "Inter-Black", 22, accent);
    y += 34;

    // Second column in landscape, further down in portrait.
    float x2 = left, y2 = y;
    if (wide) {
      x2 = 250;
      y2 = 42;
    }
    auto frame = s.new_rect(view, x2, y2, 220, 96);
    frame->set_anchor(0, 0);
    frame->has_fill = false;
    frame->stroke = dim_color;
    frame->stroke_width = 1;
    const std::string words = "Wrapped text breaks between words to fit its width.";
    label(s, view, words, x2 + 4, y2 + 4, "Inter-Medium", 11, text_color, 212, Text_Align::left);
    label(s, view, words, x2 + 4, y2 + 34, "Inter-Medium", 11, text_color, 212, Text_Align::center);
    label(s, view, words, x2 + 4, y2 + 64, "Inter-Medium", 11, text_color, 212, Text_Align::right);
    y2 += 106;

    // Outlines of 1, 2 and 4 units, a translucent overlap and a faded group.
    float x = x2;
    for (float stroke : {1.f, 2.f, 4.f}) {
      auto r = s.new_rect(view, x, y2, 40, 40);
      r->set_anchor(0, 0);
      r->fill = {0.25f, 0.30f, 0.38f, 1};
      r->stroke = text_color;
      r->stroke_width = stroke;
      x += 52;
    }
    d_.marker = s.new_rect(view, x, y2, 40, 40);
    d_.marker->set_anchor(0, 0);
    d_.marker->fill = marker_color;
    auto glass = s.new_rect(view, x + 20, y2 + 20, 40, 40);
    glass->set_anchor(0, 0);
    glass->fill = {0, 0.67f, 1, 0.5f};
    auto faded = s.new_group(view);
    faded->alpha = 0.4f;
    label(s, *faded, "Faded group (40 %)", x2, y2 + 48, "Inter-Medium", 12);
  }

 private:
  Demo& d_;
};

// Images from the sheets, a scroll view, a table, a text field and a transition.
class Widgets : public Scene {
 public:
  explicit Widgets(Demo& d) : d_(d) {}
  void create(Group& view, const Params&) override {
    Stage& s = d_.stage;
    const Viewport& vp = s.viewport();
    const bool wide = vp.content_width > vp.content_height;
    const std::string images = asset_path("images").string() + "/";
    auto app_sheet = Image_Sheet::load(images + "Application_Sheet.png");
    auto icons = Image_Sheet::load(images + "Calculation_Icons.png");

    auto title = s.new_text(view, "Widgets and images", vp.content_width / 2, 8, "Inter-Black", 20);
    title->set_anchor(0.5f, 0);
    title->color = text_color;

    float x = 10;
    for (int frame : {1, 2, 3, 24, 10}) {
      auto i = s.new_image(view, app_sheet, frame, 40, 40);
      i->set_anchor(0, 0);
      i->set_position(x, 40);
      x += 46;
    }
    // A selection control made of its three pieces, with a caption over it.
    const float cy = 90;
    for (int k = 0; k < 5; ++k) {
      const int frame = k == 0 ? 11 : k == 4 ? 13 : 12;
      auto i = s.new_image(view, app_sheet, frame, 40, 40);
      i->set_anchor(0, 0);
      i->set_position(10 + 40.f * k, cy);
    }
    label(s, view, "Selection ½", 24, cy + 12, "Inter-Medium", 14);
    x = 220;
    for (int frame : {1, 2}) {
      auto i = s.new_image(view, icons, frame, 44, 44);
      i->set_anchor(0, 0);
      i->set_position(x, cy - 2);
      x += 48;
    }

    // A scroll view with more rows than it shows, scrolled so that one row is cut.
    const float sx = 10, sy = 144, sw = wide ? 220 : 300, sh = 120;
    Scroll_View_Options so;
    so.left = sx;
    so.top = sy;
    so.width = sw;
    so.height = sh;
    so.background = Color{0.16f, 0.19f, 0.25f, 1};
    d_.scroll = Scroll_View::create(view, so);
    for (int r = 0; r < 12; ++r) {
      auto row = s.new_rect(d_.scroll->content(), 0, r * 30.f, sw, 29);
      row->set_anchor(0, 0);
      row->fill = r % 2 ? Color{0.20f, 0.24f, 0.31f, 1} : Color{0.24f, 0.29f, 0.37f, 1};
      auto t = s.new_text(d_.scroll->content(), "Scroll row " + std::to_string(r + 1) + "  ¾", 8, r * 30.f + 6,
                          "Inter-Medium", 13);
      t->set_anchor(0, 0);
      t->color = text_color;
    }
    d_.scroll->set_content_position(-45);

    // A table view of a few rows.
    Table_View_Options to;
    to.view.left = wide ? 240 : 10;
    to.view.top = wide ? 144 : 274;
    to.view.width = wide ? 230 : 300;
    to.view.height = 100;
    to.row_height = 32;
    to.row_color = {0.93f, 0.95f, 0.97f, 1};
    Stage* sp = &s;
    to.on_row_render = [sp](Row& row) {
      auto t = sp->new_text(*row.view, "Table row " + std::to_string(row.index + 1) + "  ²", 10, row.height / 2,
                            "Inter-Medium", 14);
      t->set_anchor(0, 0.5f);
      t->color = {0.1f, 0.12f, 0.16f, 1};
    };
    auto table = Table_View::create(view, to);
    for (int r = 0; r < 6; ++r) table->insert_row();

    // A focused text field and, beside it, a square moved by a transition.
    const float fy = wide ? 284 : 394;
    auto field = s.new_text_field(view, 10, fy, 160, 28);
    field->set_anchor(0, 0);
    field->font = "Inter-Medium";
    field->font_size = 16;
    field->text = "12.5";
    s.set_text_focus(field);
    d_.mover = s.new_rect(view, 190, fy + 14, 24, 24);
    d_.mover->fill = accent;
  }

  void show(Scene_Phase phase, Group&, const Params&) override {
    if (phase != Scene_Phase::did || !d_.mover) return;
    Demo* d = &d_;
    d_.stage.transition_to(d_.mover, {.x = 290.f, .time = 500, .easing = Easing::out_back,
                                      .on_complete = [d] { d->mover_done = true; }});
  }

 private:
  Demo& d_;
};

}  // namespace

Demo::Demo(Stage& s) : stage(s) {
  background = s.new_rect(s.root(), 0, 0, 1, 1);
  background->set_anchor(0, 0);
  background->fill = background_color;
  layer = s.new_group(s.root());
  scenes = std::make_unique<Scene_Manager>(s, *layer);
  auto lay_out = [this] {
    const Viewport& vp = stage.viewport();
    background->set_position(vp.origin_x, vp.origin_y);
    background->set_size(vp.visible_width, vp.visible_height);
  };
  lay_out();
  orientation_listener = s.on_orientation([lay_out](const Orientation_Event&) { lay_out(); });
}

Demo::~Demo() { stage.remove_listener(orientation_listener); }

std::shared_ptr<Demo> start(App_Context& context) {
  auto d = std::make_shared<Demo>(context.stage);
  Demo* raw = d.get();
  d->scenes->release_on_change = true;
  d->scenes->register_scene("typography", [raw] { return std::make_unique<Typography>(*raw); });
  d->scenes->register_scene("widgets", [raw] { return std::make_unique<Widgets>(*raw); });
  d->scenes->go_to("typography");
  context.stage.flush_deferred();
  context.flags.add("Mover_Done", [raw] { return raw->mover_done; });
  return d;
}

}  // namespace demo
