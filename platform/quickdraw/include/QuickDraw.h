/* The QuickDraw port bridge as this platform provides it: offscreen ports over
 * caller-owned pixels, the current port, and a Quartz context on a port. */
#ifndef XQV_QUICKDRAW_H
#define XQV_QUICKDRAW_H

#include <stdint.h>

#include "Carbon.h"
#include "CoreGraphics.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OpaqueGrafPtr *GrafPtr;
typedef GrafPtr CGrafPtr;
typedef CGrafPtr GWorldPtr;
typedef int16_t QDErr;

typedef struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
} Rect;

enum { k32ARGBPixelFormat = 0x00000020 }; /* premultiplied ARGB words in the processor's byte order */

/* A port over buffer (rowBytes apart, the bounds' size); the caller keeps the
 * buffer alive until DisposeGWorld. paramErr for another format or bad sizes. */
QDErr NewGWorldFromPtr(GWorldPtr *offscreenGWorld, uint32_t pixelFormat, const Rect *boundsRect, void *cTable,
                       void *aGDevice, uint32_t flags, void *buffer, int32_t rowBytes);
void DisposeGWorld(GWorldPtr offscreenWorld); /* a disposed current port stops being current */
void GetPort(GrafPtr *port);
void SetPort(GrafPtr port);
/* A context whose origin is the port's bottom-left corner, y up, one unit a
 * pixel; paramErr and a null context for a null or unknown port. */
OSStatus QDBeginCGContext(CGrafPtr inPort, CGContextRef *outContext);
/* Flushes and releases the context; the variable is set to null. */
OSStatus QDEndCGContext(CGrafPtr inPort, CGContextRef *inoutContext);

#ifdef __cplusplus
}
#endif
#endif
