// The host's own classes: FolderItem, MemoryBlock, Picture, Graphics and the
// file streams, and what their registration shares.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "HostState.h"
#include "QuickDraw.h"

namespace host {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kHostLittleEndian = false;
#else
constexpr bool kHostLittleEndian = true;
#endif

struct FolderItemData {
  std::string path;  // absolute; the object need not exist
  // The folder's item names, sorted, as Count or Item last read them, and
  // what the folder was then.
  std::vector<std::string> names;
  bool listed = false;
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec changed = {};
  off_t size = 0;
};

struct MemoryBlockData {
  std::string bytes;
  bool littleEndian = kHostLittleEndian;  // multi-byte values in the processor's order unless set
};

// A picture's pixels and the QuickDraw port over them, shared by the Picture
// and every Graphics taken from it.
struct Surface {
  Surface(int w, int h);
  ~Surface();
  int width, height;
  std::vector<uint32_t> pixels;
  GWorldPtr port = nullptr;
};

struct PictureData {
  std::shared_ptr<Surface> surface;
};

struct GraphicsData {
  std::shared_ptr<Surface> surface;
  uint32_t foreColor = 0;  // &hRRGGBB; black, as a new Graphics draws
  double textSize = 12;
  bool bold = false, italic = false;
  std::string textFont = "Sans";
};

void *newMemoryBlockObject(HostState &s, std::string bytes);
Value newFolderItem(const std::string &path);
// Date (DateClass.cpp): the class, and a new Date of a moment (seconds since
// 1970-01-01 00:00 GMT) in the process's zone then.
void registerDate(HostState &s);
Value newDate(double unixSeconds);

// The host-side data of a host class's instance; throws Error for any other value.
template <class T>
T &nativeData(const Value &self, const char *cls) {
  T *d = state().native<T>(self.ref(), cls);
  if (!d) throw Error(std::string("not a ") + cls + ": " + self.describe());
  return *d;
}
void addNative(ClassInfo &c, const std::string &declaration, NativeFunction fn);
template <class T>
void ownsNative(ClassInfo &c) {
  c.freeNative = [](void *p) { delete static_cast<T *>(p); };
}
Value newText(const std::string &bytes, uint32_t encoding);  // a new host string

// Multi-byte integers in either byte order, as MemoryBlock and BinaryStream keep them.
uint32_t decodeUnsigned(const unsigned char *at, int size, bool littleEndian);
void encodeUnsigned(unsigned char *at, int size, bool littleEndian, uint32_t v);

// The classes of FileStreams.cpp (BinaryStream, TextInputStream,
// TextOutputStream) and FolderItem's methods that make them or change the disk.
void registerFileClasses(HostState &s, ClassInfo &folder);
// A descriptor of the regular file at path, opened by open(2)'s flags
// (O_CREAT making it, O_TRUNC emptying it once it is known to be one), or an
// IOException naming it: a FIFO, a device or a folder is refused, and the
// open never waits.
int openRegularFile(const std::string &path, int flags);
// Drawing on Graphics (GraphicsDrawing.cpp, builds with cairo only).
void registerDrawing(ClassInfo &graphics);
std::string absolutePath(const std::string &path);
std::string parentPath(const std::string &path);  // "" for the root
std::string leafName(const std::string &path);
// A premultiplied ARGB word's colour as it shows over white, &hRRGGBB.
uint32_t overWhite(uint32_t argb);
#ifdef XQV_HOST_PNG
// The picture into the file at path, made or emptied; throw Error.
void writePNG(const Surface &s, const std::string &path);
void writeJPEG(const Surface &s, const std::string &path, int quality);  // quality 0 to 100
#endif

}  // namespace host
