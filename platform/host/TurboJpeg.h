// libjpeg-turbo's functions the host calls, found by name when it first
// encodes a JPEG image (JpegEncoding.h).
#pragma once

#include <turbojpeg.h>

namespace host {

struct TurboJpeg {
  decltype(&tjInitCompress) initCompress;
  decltype(&tjCompress2) compress2;
  decltype(&tjDestroy) destroy;
  decltype(&tjFree) free;
  decltype(&tjGetErrorStr2) errorText;
};

}  // namespace host
