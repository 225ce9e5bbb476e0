#pragma once
// libcurl, opened the first time the game makes a request or checks an
// address, not at launch: with the TLS and the rest that it links it takes
// about as long to load as the rest of the game's libraries together, and a
// session may never need it (the more-games panel is what reaches out).
//
// The calls are libcurl's own, through pointers of their own types.
#include <curl/curl.h>

namespace eng::curl {

struct Library {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_free) free;
};

// The library, loaded and its global set-up done on the first call (from any
// thread); null when it cannot be loaded, with a log line the first time.
const Library* library();

}  // namespace eng::curl
