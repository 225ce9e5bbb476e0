/*
 * Opens the shared library with dlopen and looks up each function by name, filling a table of
 * typed pointers. The path runs from library() to load() to resolve(), and callers get either a
 * complete table or null. The outcome of the first attempt is kept for the whole process, failure
 * included.
 */
#include "engine/platform/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/core/log.h"

namespace eng::curl {
namespace {

// Fills every call, or fails on the first one missing.
bool resolve(void* handle, Library& l, decltype(&::curl_global_init)& globalInit) {
  bool ok = true;
  auto bind = [&](auto& call, const char* name) {
    call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(handle, name));
    // Only the first missing name is logged, because ok is false from then on.
    if (!call && ok) log::error("http: ", SKIVO_CURL_LIBRARY, " has no ", name, "; every request will fail");
    ok = ok && call;
  };
  bind(globalInit, "curl_global_init");
  bind(l.easy_init, "curl_easy_init");
  bind(l.easy_setopt, "curl_easy_setopt");
  bind(l.easy_getinfo, "curl_easy_getinfo");
  bind(l.easy_cleanup, "curl_easy_cleanup");
  bind(l.easy_strerror, "curl_easy_strerror");
  bind(l.multi_init, "curl_multi_init");
  bind(l.multi_add_handle, "curl_multi_add_handle");
  bind(l.multi_remove_handle, "curl_multi_remove_handle");
  bind(l.multi_perform, "curl_multi_perform");
  bind(l.multi_poll, "curl_multi_poll");
  bind(l.multi_info_read, "curl_multi_info_read");
  bind(l.multi_cleanup, "curl_multi_cleanup");
  bind(l.url, "curl_url");
  bind(l.url_set, "curl_url_set");
  bind(l.url_get, "curl_url_get");
  bind(l.url_cleanup, "curl_url_cleanup");
  bind(l.free, "curl_free");
  return ok;
}

const Library* load() {
  static Library l;
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
  // library's symbols out of later lookups by others.
  void* handle = dlopen(SKIVO_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    log::error("http: cannot load ", SKIVO_CURL_LIBRARY, " (", why ? why : "unknown", "); every request will fail");
    return nullptr;
  }
  decltype(&::curl_global_init) globalInit = nullptr;
  if (!resolve(handle, l, globalInit)) return nullptr;
  globalInit(CURL_GLOBAL_DEFAULT);
  return &l;  // kept loaded for the rest of the process
}

}  // namespace

const Library* library() {
  // Initialising a function-local static runs load() once, and threads arriving meanwhile wait for
  // it.
  static const Library* loaded = load();
  return loaded;
}

}  // namespace eng::curl
