/*
 * Forwards the host's few QuickDraw and Carbon calls, in one of two builds. With
 * XQV_HOST_LOADS_STANDINS, a wrapper looks its function up by name in a sibling module on its
 * first call and keeps the pointer in a local static; otherwise it calls the linked function
 * directly. Callers see the same signatures either way.
 */
#include "StandIns.h"

#ifdef XQV_HOST_LOADS_STANDINS
#include "SiblingModule.h"
#endif

namespace host::standins {

#ifdef XQV_HOST_LOADS_STANDINS

namespace {

// name's address in the stand-in module beside libxqv_host.so, found once;
// null when the module cannot be loaded or lacks it.
template <typename Function>
Function *beside(const char *module, const char *name) {
  // The address of setPort, a function of this library, tells the look-up which library the module
  // lies beside.
  return reinterpret_cast<Function *>(
      xqv::siblingModuleEntry(reinterpret_cast<const void *>(&setPort), module, name));
}

constexpr const char *kQuickDraw = "libxqv_quickdraw.so";
constexpr const char *kCarbon = "libxqv_carbon.so";

}  // namespace

QDErr newGWorldFromPtr(GWorldPtr *port, const Rect *bounds, void *buffer, int32_t rowBytes) {
  // decltype takes only the function's type from its header, so no link to the library is needed.
  // A null result is kept as well: later calls return paramErr without another look-up, and port
  // is left unwritten.
  static auto *const call = beside<decltype(NewGWorldFromPtr)>(kQuickDraw, "NewGWorldFromPtr");
  if (!call) return paramErr;
  return call(port, k32ARGBPixelFormat, bounds, nullptr, nullptr, 0, buffer, rowBytes);
}

void disposeGWorld(GWorldPtr port) {
  static auto *const call = beside<decltype(DisposeGWorld)>(kQuickDraw, "DisposeGWorld");
  // Without the module this does nothing, and the caller is not told.
  if (call) call(port);
}

void setPort(GrafPtr port) {
  static auto *const call = beside<decltype(SetPort)>(kQuickDraw, "SetPort");
  if (call) call(port);
}

OSStatus fsPathMakeRef(const char *path, FSRef *ref) {
  static auto *const call = beside<decltype(FSPathMakeRef)>(kCarbon, "FSPathMakeRef");
  if (!call) return fnfErr;
  return call(reinterpret_cast<const uint8_t *>(path), ref, nullptr);
}

OSErr fsSpecFromPath(const char *path, FSSpec *spec) {
  static auto *const call = beside<decltype(XQVFSpecFromPath)>(kCarbon, "XQVFSpecFromPath");
  if (!call) return fnfErr;
  return call(path, spec);
}

#else

// The linked functions are always there, so these versions have no fallback result of their own.
QDErr newGWorldFromPtr(GWorldPtr *port, const Rect *bounds, void *buffer, int32_t rowBytes) {
  return NewGWorldFromPtr(port, k32ARGBPixelFormat, bounds, nullptr, nullptr, 0, buffer, rowBytes);
}

void disposeGWorld(GWorldPtr port) { DisposeGWorld(port); }

void setPort(GrafPtr port) { SetPort(port); }

OSStatus fsPathMakeRef(const char *path, FSRef *ref) {
  return FSPathMakeRef(reinterpret_cast<const uint8_t *>(path), ref, nullptr);
}

OSErr fsSpecFromPath(const char *path, FSSpec *spec) { return XQVFSpecFromPath(path, spec); }

#endif

}  // namespace host::standins
