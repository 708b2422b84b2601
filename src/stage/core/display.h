#pragma once
// The display tree. Groups own their children; everything else refers to display
// objects through Ref, a checked handle that reads as empty once the object is gone.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/core/fonts.h"
#include "stage/core/geometry.h"
#include "stage/core/image_sheet.h"

namespace stage {

class Stage;
class Group;
class Rect;
class Text;
class Image;
class Text_Field;
struct Touch_Event;

// Code that walks the tree (a canvas drawing it) hears of each object by its kind: the
// object calls the one function for it, with no chain of casts. A kind of object of its
// own (a widget) is heard of as the kind it extends.
struct Display_Visitor {
  virtual ~Display_Visitor() = default;
  virtual void visit(const Group&) {}
  virtual void visit(const Rect&) {}
  virtual void visit(const Text&) {}
  virtual void visit(const Image&) {}
  virtual void visit(const Text_Field&) {}
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : p_(o.weak()) {}

  T* get() const { return p_.lock().get(); }
  std::shared_ptr<T> lock() const { return p_.lock(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !p_.expired(); }
  bool alive() const { return !p_.expired(); }
  void reset() { p_.reset(); }
  const std::weak_ptr<T>& weak() const { return p_; }
  template <class U>
  Ref<U> as() const {
    return Ref<U>(std::dynamic_pointer_cast<U>(p_.lock()));
  }
  friend bool operator==(const Ref& a, const Ref& b) { return !a.p_.owner_before(b.p_) && !b.p_.owner_before(a.p_); }

 private:
  std::weak_ptr<T> p_;
};

enum class Text_Align { left, center, right };

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;

  // Placement in the parent's frame: (x, y) is where the anchor point lies.
  float x = 0, y = 0;
  float x_scale = 1, y_scale = 1;
  float alpha = 1;
  bool visible = true;
  float anchor_x = 0.5f, anchor_y = 0.5f;  // 0 = left/top edge, 1 = right/bottom edge
  // Touches reach objects that are invisible by opacity only when this is set.
  bool hit_test_invisible = false;
  std::string name;
  // What assistive technology is told this control is, where it is no plain button: a
  // field holding a number, which a tap opens for editing, or a display whose value is
  // only read (it swallows touches and does nothing with them).
  enum class Control { button, number_field, display };
  Control control = Control::button;

  // Touch listener; returning true stops the event from reaching objects below.
  std::function<bool(const Touch_Event&)> on_touch;

  virtual float width() const { return 0; }
  virtual float height() const { return 0; }
  // Tells the visitor what kind of object this is (a plain Object is none).
  virtual void accept(Display_Visitor&) const {}
  void set_position(float nx, float ny) {
    x = nx;
    y = ny;
  }
  void set_anchor(float ax, float ay) {
    anchor_x = ax;
    anchor_y = ay;
  }

  Group* parent() const { return parent_; }
  Stage* stage() const;
  Ref<Object> ref() { return Ref<Object>(shared_from_this()); }

  // Takes the object out of its parent; the tree lets go of it, its transitions end
  // and any touch it holds is released. Safe from the object's own callbacks.
  void remove_self();
  void to_front();
  void to_back();

  // The object's own box in its frame (before its placement), content units.
  virtual Rect_F local_box() const;
  // From this object's frame to content coordinates.
  Transform world_transform() const;
  // Box on the content area, clipped by no one.
  Rect_F content_bounds() const;
  // The part of the box that can be seen: inside every clipping ancestor. Empty when
  // the object or an ancestor is hidden or fully transparent.
  Rect_F visible_bounds() const;
  // Effective opacity: the product of this and every ancestor's alpha.
  float world_alpha() const;
  bool shown() const;  // this and every ancestor visible with alpha above zero

 protected:
  friend class Group;
  Group* parent_ = nullptr;
};

class Group : public Object {
 public:
  // Children are drawn in order: the last is in front.
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  size_t size() const { return children_.size(); }
  Ref<Object> child(size_t i) const { return i < children_.size() ? Ref<Object>(children_[i]) : Ref<Object>(); }

  // Clip rectangle in the group's own frame: children are drawn and touched only inside.
  std::optional<Rect_F> clip;

  // Moves an object (from wherever it is) into this group, in front or at an index.
  void insert(const Ref<Object>& object);
  void insert(size_t index, const Ref<Object>& object);
  void remove(Object* object);
  void remove_all();

  void accept(Display_Visitor& v) const override { v.visit(*this); }
  Rect_F local_box() const override;  // the union of the children's boxes
  float width() const override { return local_box().w; }
  float height() const override { return local_box().h; }

  // The stage this group belongs to (set on the root; found by walking up otherwise).
  Stage* owner_stage = nullptr;

 protected:
  friend class Object;
  std::vector<std::shared_ptr<Object>> children_;
};

class Rect : public Object {
 public:
  float w = 0, h = 0;
  Color fill{1, 1, 1, 1};
  bool has_fill = true;
  float stroke_width = 0;
  Color stroke{1, 1, 1, 1};
  void accept(Display_Visitor& v) const override { v.visit(*this); }
  float width() const override { return w; }
  float height() const override { return h; }
  void set_size(float nw, float nh) {
    w = nw;
    h = nh;
  }
};

class Text : public Object {
 public:
  explicit Text(std::shared_ptr<Font_Registry> fonts) : fonts_(std::move(fonts)) {}

  void set_text(std::string t) {
    text_ = std::move(t);
    dirty_ = true;
  }
  const std::string& text() const { return text_; }
  void set_font(std::string f, float size) {
    font_ = std::move(f);
    size_ = size;
    dirty_ = true;
  }
  const std::string& font() const { return font_; }
  float font_size() const { return size_; }
  // Wrap width 0 keeps the text on one line (line feeds still break it).
  void set_wrap_width(float w) {
    wrap_width_ = w;
    dirty_ = true;
  }
  float wrap_width() const { return wrap_width_; }

  Color color{1, 1, 1, 1};
  Text_Align align = Text_Align::left;
  // What a screen reader says for it, where its glyphs are no words (a star drawn from the
  // font); empty: its text.
  std::string spoken;
  // Read as the heading of what follows it (a group of a list's rows), not as a control
  // that a tap on it would reach.
  bool heading = false;
  bool embossed = false;
  // Colours of the embossed look: a highlight below and a shadow above the glyphs.
  Color emboss_highlight{1, 1, 1, 0.35f};
  Color emboss_shadow{0, 0, 0, 0.35f};

  void accept(Display_Visitor& v) const override { v.visit(*this); }
  const Text_Layout& layout() const;
  float width() const override { return layout().width; }
  float height() const override { return layout().height; }
  Font_Registry& fonts() const { return *fonts_; }

 private:
  std::shared_ptr<Font_Registry> fonts_;
  std::string text_, font_;
  float size_ = 14, wrap_width_ = 0;
  mutable Text_Layout layout_;
  mutable bool dirty_ = true;
};

class Image : public Object {
 public:
  std::shared_ptr<const Image_Sheet> sheet;
  int frame = 1;
  float w = 0, h = 0;  // drawn size in content units
  Color tint{1, 1, 1, 1};
  void accept(Display_Visitor& v) const override { v.visit(*this); }
  float width() const override { return w; }
  float height() const override { return h; }
};

// A single-line native text field: the host shows the platform's keyboard for it.
struct Text_Field_Event {
  enum class Phase { began, editing, submitted, ended } phase;
  std::string text;
};

class Text_Field : public Object {
 public:
  float w = 0, h = 0;
  std::string text;
  std::string placeholder;
  std::string font;
  float font_size = 16;
  Color text_color{0, 0, 0, 1};
  Color background{1, 1, 1, 1};
  std::function<void(const Text_Field_Event&)> on_input;
  void accept(Display_Visitor& v) const override { v.visit(*this); }
  float width() const override { return w; }
  float height() const override { return h; }
};

}  // namespace stage
