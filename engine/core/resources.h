#pragma once
// Resources looked up by path: object templates (C++ builder functions registered
// under their path), sprites (assets/<path>.svg) and sounds (assets/<path>.wav|.ogg).
// A missing path yields nothing and a log line, never a crash.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;
class GameObject;

// Builds an object tree and returns its root.
using Builder = std::function<GameObject*(World&)>;

// An object template: the value a component field of template type holds.
struct Template {
  std::string path;  // registry path, or empty for an inline builder
  Builder build;
  Template() = default;
  Template(std::string p, Builder b) : path(std::move(p)), build(std::move(b)) {}
  explicit operator bool() const { return static_cast<bool>(build); }
};

struct Sprite {
  std::string path;  // resource path, e.g. "Sprite/Car/3"
  std::string file;  // the SVG on disk; for a picture held in memory, a name unique to it
  // An encoded bitmap (PNG or JPEG) held in memory, such as a downloaded icon;
  // drawn instead of reading `file` when set.
  std::shared_ptr<const std::string> bytes;
  float width = 100, height = 100;  // natural size in pixels (from the SVG)
  static constexpr float kPixelsPerUnit = 100;
  Vec2 worldSize() const { return {width / kPixelsPerUnit, height / kPixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct AudioClip {
  std::string path;
  std::string file;
};
using ClipRef = std::shared_ptr<const AudioClip>;

class Resources {
 public:
  static Resources& get();

  // An empty builder removes the template (tests stand one in for a while).
  void registerTemplate(const std::string& path, Builder build);
  // The builder registered under path, empty when there is none (no log line).
  Builder builderAt(const std::string& path) const;
  // The template registered under path, or an empty one with a log line.
  Template templ(const std::string& path) const;

  SpriteRef sprite(const std::string& path);
  ClipRef clip(const std::string& path);

  // One log line per folder searched for asset files (the source tree's assets/
  // and the build's generated assets by default), first first.
  void logRoots() const;
  std::string findFile(const std::string& path, const std::vector<std::string>& extensions) const;

 private:
  Resources();
  std::map<std::string, Builder> templates_;
  std::map<std::string, SpriteRef> sprites_;
  std::map<std::string, ClipRef> clips_;
  std::vector<std::string> roots_;
};

}  // namespace eng
