// libjpeg-turbo, loaded when xqv first writes a JPEG image: every other run
// of xqv maps neither it nor the libjpeg under it.
#pragma once

#include <turbojpeg.h>

namespace xqv_tool {

struct TurboJpeg {
  decltype(&tjInitCompress) initCompress;
  decltype(&tjCompress2) compress2;
  decltype(&tjDestroy) destroy;
  decltype(&tjFree) free;
  decltype(&tjGetErrorStr2) errorText;
};

// The library's functions, found once; throws Failure(Failed) when it cannot
// be loaded.
const TurboJpeg &turboJpeg();

}  // namespace xqv_tool
