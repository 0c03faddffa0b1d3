/* The drawing context handed to the view library: a caller's surface seen
 * through four plain C callbacks, so that the library draws the same way on
 * a window, a printer picture or an in-memory raster. */
#ifndef QUINTAR_PLATFORM_DC_H
#define QUINTAR_PLATFORM_DC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QxDc {
    void *self; /* the surface */
    /* colorref is 0x00BBGGRR; sets this pixel only */
    void (*set_pixel)(void *self, int32_t x, int32_t y, uint32_t colorref);
    /* moves the current position only */
    void (*move_to)(void *self, int32_t x, int32_t y);
    /* draws with the current pen from the current position up to, but not
     * including, (x, y), then moves there */
    void (*line_to)(void *self, int32_t x, int32_t y);
    /* raw bytes, top-left corner at (x, y), current font and text colour,
     * transparent background; the current position is unchanged */
    void (*text_out)(void *self, int32_t x, int32_t y, const char *bytes, int32_t count);
} QxDc;

#ifdef __cplusplus
}
#endif

#endif
