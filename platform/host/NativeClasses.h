// The host's own classes: FolderItem, MemoryBlock, Picture and Graphics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostState.h"
#include "QuickDraw.h"

namespace host {

struct FolderItemData {
  std::string path;  // absolute; the object need not exist
};

struct MemoryBlockData {
  std::string bytes;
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
};

void *newMemoryBlockObject(HostState &s, std::string bytes);
std::string absolutePath(const std::string &path);
std::string parentPath(const std::string &path);  // "" for the root
std::string leafName(const std::string &path);
#ifdef XQV_HOST_PNG
void writePNG(const Surface &s, const std::string &path);  // throws Error
#endif

}  // namespace host
