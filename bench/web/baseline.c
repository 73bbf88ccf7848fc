// The benchmark's baseline: a minimal emscripten page that paints one canvas
// of the welcome window's client size (358 x 167) once, from WebAssembly
// memory, and notes the frame that shows it, as the game's page does.
#include <emscripten.h>
#include <stdint.h>

enum { kWidth = 358, kHeight = 167 };
static uint32_t pixels[kWidth * kHeight];

// clang-format off
EM_JS(void, paint, (const void* data, int w, int h), {
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  document.body.appendChild(c);
  c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, data, w * h * 4), w, h), 0, 0);
  requestAnimationFrame(() => { window.firstFrameAt = performance.now(); });
});
// clang-format on

int main(void) {
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = 0xffc0dcc0u;  // money green, as R, G, B, A bytes
  paint(pixels, kWidth, kHeight);
  return 0;
}
