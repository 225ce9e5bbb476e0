/*
 * Turns resource paths into templates, sprites and sound clips. The constructor fixes an ordered
 * list of root folders, findFile searches it, and sprite and clip cache what it finds. Templates
 * come from registered builders instead and touch no files. Everything hangs off the one instance
 * returned by get, which is built on first use, so the environment is read just that once.
 */
#include "engine/core/resources.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/picture_header.h"

namespace eng {
namespace fs = std::filesystem;

Resources& Resources::get() {
  static Resources r;
  return r;
}

namespace {

// An installed game keeps its art and sounds beside itself:
// <prefix>/bin/skivo reads <prefix>/share/skivo/assets. Empty in a build tree.
fs::path installedAssets() {
  std::error_code ec;
  // On Linux this link names the running binary. If it cannot be read, the caller falls back to
  // the build folders.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = exe.parent_path().parent_path() / "share" / "skivo" / "assets";
  return fs::is_directory(dir, ec) ? dir : fs::path();
}

}  // namespace

Resources::Resources() {
  // Pushed first so that files here win over the same paths in the later roots.
  if (const char* env = std::getenv("SKIVO_ASSET_DIR")) roots_.push_back(env);
  if (fs::path installed = installedAssets(); !installed.empty()) {
    roots_.push_back(installed.string());  // never the build tree's, which may be gone or newer
  } else {
    roots_.push_back(SKIVO_ASSET_DIR);
    roots_.push_back(SKIVO_GENERATED_ASSET_DIR);
  }
}

void Resources::logRoots() const {
  for (const auto& root : roots_) log::info("assets: ", root);
}

void Resources::registerTemplate(const std::string& path, Builder build) {
  if (build)
    templates_[path] = std::move(build);
  else
    templates_.erase(path);
}

Builder Resources::builderAt(const std::string& path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? Builder{} : it->second;
}

Template Resources::templ(const std::string& path) const {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    log::warn("No template at \"", path, "\"");
    return {};
  }
  // The builder is copied, so a template already handed out keeps working after its path is
  // registered again or removed.
  return Template(path, it->second);
}

std::string Resources::findFile(const std::string& path, const std::vector<std::string>& extensions) const {
  // Resource paths are our own constants; refuse anything that climbs out of the asset folders.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  // Roots are the outer loop, so folder order beats extension order: a .png in the first root is
  // chosen over an .svg in the second.
  for (auto& root : roots_) {
    if (root.empty()) continue;
    for (auto& ext : extensions) {
      // The extension is appended to the text, so Sprite/Car/3 becomes Sprite/Car/3.svg.
      fs::path p = fs::path(root) / (path + ext);
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
  }
  return {};
}

SpriteRef Resources::sprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  std::string file = findFile(path, {".svg", ".png"});
  if (file.empty()) {
    log::warn("No sprite at \"", path, "\"");
    // The miss is cached too: the warning comes once per path, and a file added later is not
    // noticed.
    sprites_[path] = nullptr;
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->path = path;
  s->file = file;
  // The result is ignored because attributes not found leave the default of 100 in place. A PNG is
  // not measured here and stays 100 by 100.
  if (file.ends_with(".svg")) svgSize(fileHead(file, 2048), s->width, s->height);
  sprites_[path] = s;
  return s;
}

ClipRef Resources::clip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::string file = findFile(path, {".wav", ".ogg"});
  if (file.empty()) {
    log::warn("No sound at \"", path, "\"");
    clips_[path] = nullptr;
    return nullptr;
  }
  auto c = std::make_shared<AudioClip>(AudioClip{path, file});
  clips_[path] = c;
  return c;
}

}  // namespace eng
