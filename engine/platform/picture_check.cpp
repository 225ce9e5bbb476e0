/*
 * Judges picture bytes in two stages: the size in the header is held to the limit first, and only
 * then is the whole picture decoded, just to prove that it can be. The decoded surface is thrown
 * away and its size returned.
 */
#include "engine/platform/picture_check.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/picture_header.h"

namespace eng {

std::optional<PictureSize> checkPicture(const std::string& bytes, int maxSide, std::string* why) {
  auto fail = [&](std::string message) -> std::optional<PictureSize> {
    if (why) *why = std::move(message);
    return std::nullopt;
  };
  unsigned w = 0, h = 0;
  if (!pngSize(bytes, w, h) && !jpegSize(bytes, w, h)) return fail("not a PNG or JPEG picture");
  auto side = static_cast<unsigned>(maxSide);
  if (w > side || h > side)
    return fail(std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " + std::to_string(maxSide) +
                " x " + std::to_string(maxSide));
  // Reads straight from bytes without a copy.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  // The 1 makes SDL_image close rw, on failure too.
  SDL_Surface* surface = IMG_Load_RW(rw, 1);
  if (!surface) return fail(std::string("the picture does not decode (") + IMG_GetError() + ")");
  PictureSize size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  // The limit was tested on the declared size, so it holds only if the decoder agrees.
  if (size.width != static_cast<int>(w) || size.height != static_cast<int>(h))
    return fail("the picture decodes to another size than it declares");
  return size;
}

}  // namespace eng
