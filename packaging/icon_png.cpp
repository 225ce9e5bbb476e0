// Build tool: renders the game's SVG icon to the PNG sizes a desktop's icon
// theme wants, with the same SVG reader the game draws its art with.
//   skivo_icon_png ICON.svg OUT_DIR SIZE...   ->  OUT_DIR/SIZE.png for each size
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ICON.svg OUT_DIR SIZE...\n", argv[0]);
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 4096) {
      std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
      return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
      std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], SDL_GetError());
      return 1;
    }
    const std::string out = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
    const int saved = IMG_SavePNG(icon, out.c_str());
    SDL_FreeSurface(icon);
    if (saved != 0) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], out.c_str(), SDL_GetError());
      return 1;
    }
  }
  return 0;
}
