// The yardstick for start-up, memory and CPU: a bare SDL2 program of ours
// with one 358 x 167 window (the welcome window's client size) painted
// through its window surface, without OpenGL, that ticks every 100 ms and
// fills its surface on every tick. It runs until its window is closed or it
// is told to end.
#include <SDL.h>

#include <cstdint>
#include <cstdio>

int main(int, char**) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Základ SDL", 284, 195, 358, 167, 0);
  if (!window) {
    std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  const Uint32 colours[2] = {0xc0dcc0, 0xffffff};
  int frame = 0;
  auto paint = [&] {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const Uint32 c = SDL_MapRGB(surface->format, static_cast<Uint8>(colours[frame] >> 16),
                                static_cast<Uint8>(colours[frame] >> 8), static_cast<Uint8>(colours[frame]));
    SDL_FillRect(surface, nullptr, c);
    SDL_UpdateWindowSurface(window);
  };
  paint();
  const Uint64 period = SDL_GetPerformanceFrequency() / 10;  // 100 ms
  Uint64 due = SDL_GetPerformanceCounter() + period;
  for (bool running = true; running;) {
    const Uint64 now = SDL_GetPerformanceCounter();
    SDL_Event e;
    const int waitMs = now >= due ? 0 : static_cast<int>((due - now) * 1000 / SDL_GetPerformanceFrequency()) + 1;
    if (SDL_WaitEventTimeout(&e, waitMs)) {
      do {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
          running = false;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          SDL_UpdateWindowSurface(window);
        }
      } while (SDL_PollEvent(&e));
    }
    if (SDL_GetPerformanceCounter() >= due) {
      frame ^= 1;
      paint();
      due += period;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
