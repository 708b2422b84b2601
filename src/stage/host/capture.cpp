/*
 * Renders the stage once into a temporary ARGB8888 surface of the viewport's pixel size and saves
 * that surface as a PNG.
 */
#include "stage/host/capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "stage/host/canvas.h"

namespace stage {

bool capture_png(Stage& stage, const std::filesystem::path& png) {
  const Viewport& vp = stage.viewport();
  if (vp.pixel_width <= 0 || vp.pixel_height <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, vp.pixel_width, vp.pixel_height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  bool ok = false;
  if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
    {
      // The inner scope ends the canvas before SDL_DestroyRenderer, since it keeps a pointer to
      // the renderer and textures that belong to it.
      Canvas canvas(renderer);
      canvas.set_target(surface);
      canvas.draw(stage);
    }
    SDL_RenderPresent(renderer);
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    ok = IMG_SavePNG(surface, png.string().c_str()) == 0;
    SDL_DestroyRenderer(renderer);
  }
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace stage
