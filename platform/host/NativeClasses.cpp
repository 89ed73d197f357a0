#include "NativeClasses.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace host {

Surface::Surface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {
  const Rect bounds{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
  if (NewGWorldFromPtr(&port, k32ARGBPixelFormat, &bounds, nullptr, nullptr, 0, pixels.data(), w * 4) != 0)
    port = nullptr;
}

Surface::~Surface() {
  if (port) DisposeGWorld(port);
}

std::string absolutePath(const std::string &path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) throw Error("cannot read the current folder");
  std::string base = cwd;
  if (path.empty() || path == ".") return base;
  return base == "/" ? "/" + path : base + "/" + path;
}

std::string parentPath(const std::string &path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (p == "/" || slash == std::string::npos) return "";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string leafName(const std::string &path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

namespace {

template <class T>
T &data(const Value &self, const char *cls) {
  T *d = state().native<T>(self.ref(), cls);
  if (!d) throw Error(std::string("not a ") + cls + ": " + self.describe());
  return *d;
}

Value newFolderItem(const std::string &path) {
  HostState &s = state();
  void *ref = s.newInstance(*s.findClass("FolderItem"), new FolderItemData{absolutePath(path)});
  return Value::adoptObject(ref);
}

Value newGraphics(const std::shared_ptr<Surface> &surface) {
  HostState &s = state();
  return Value::adoptObject(s.newInstance(*s.findClass("Graphics"), new GraphicsData{surface}));
}

void addNative(ClassInfo &c, const std::string &declaration, NativeFunction fn) {
  Method m;
  m.decl = parseDeclaration(declaration);
  m.native = std::move(fn);
  c.methods.push_back(std::move(m));
}

template <class T>
void ownsNative(ClassInfo &c) {
  c.freeNative = [](void *p) { delete static_cast<T *>(p); };
}

bool exists(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void *newMemoryBlockObject(HostState &s, std::string bytes) {
  return s.newInstance(*s.findClass("MemoryBlock"), new MemoryBlockData{std::move(bytes)});
}

void registerHostClasses(HostState &s) {
  ClassInfo &folder = s.addClass("FolderItem");
  ownsNative<FolderItemData>(folder);
  addNative(folder, "Path as String", [](const Value &self, const std::vector<Value> &) {
    return Value::adoptString(state().newString(data<FolderItemData>(self, "FolderItem").path.data(),
                                                static_cast<int32_t>(data<FolderItemData>(self, "FolderItem").path.size()),
                                                kEncodingUTF8));
  });
  addNative(folder, "Name as String", [](const Value &self, const std::vector<Value> &) {
    const std::string n = leafName(data<FolderItemData>(self, "FolderItem").path);
    return Value::adoptString(state().newString(n.data(), static_cast<int32_t>(n.size()), kEncodingUTF8));
  });
  addNative(folder, "Exists as Boolean", [](const Value &self, const std::vector<Value> &) {
    return Value::boolean(exists(data<FolderItemData>(self, "FolderItem").path));
  });
  addNative(folder, "Child(name as String) as FolderItem", [](const Value &self, const std::vector<Value> &a) {
    const std::string &p = data<FolderItemData>(self, "FolderItem").path;
    return newFolderItem(p == "/" ? "/" + a[0].bytes() : p + "/" + a[0].bytes());
  });
  addNative(folder, "Parent as FolderItem", [](const Value &self, const std::vector<Value> &) {
    const std::string p = parentPath(data<FolderItemData>(self, "FolderItem").path);
    return p.empty() ? Value() : newFolderItem(p);
  });

  ClassInfo &block = s.addClass("MemoryBlock");
  ownsNative<MemoryBlockData>(block);
  addNative(block, "Size as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(data<MemoryBlockData>(self, "MemoryBlock").bytes.size()));
  });
  addNative(block, "Byte(offset as Integer) as Integer", [](const Value &self, const std::vector<Value> &a) {
    const std::string &b = data<MemoryBlockData>(self, "MemoryBlock").bytes;
    const int32_t i = a[0].toInt();
    if (i < 0 || static_cast<size_t>(i) >= b.size())
      throw Error("MemoryBlock offset " + std::to_string(i) + " outside 0.." + std::to_string(b.size()));
    return Value::integer(static_cast<unsigned char>(b[static_cast<size_t>(i)]));
  });
  addNative(block, "StringValue(offset as Integer, length as Integer) as String",
            [](const Value &self, const std::vector<Value> &a) {
              const std::string &b = data<MemoryBlockData>(self, "MemoryBlock").bytes;
              const int32_t off = a[0].toInt(), len = a[1].toInt();
              if (off < 0 || len < 0 || static_cast<size_t>(off) + static_cast<size_t>(len) > b.size())
                throw Error("MemoryBlock range outside its " + std::to_string(b.size()) + " bytes");
              return Value::adoptString(state().newString(b.data() + off, len, kEncodingUnknown));
            });

  ClassInfo &picture = s.addClass("Picture");
  ownsNative<PictureData>(picture);
  addNative(picture, "Width as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(data<PictureData>(self, "Picture").surface->width);
  });
  addNative(picture, "Height as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(data<PictureData>(self, "Picture").surface->height);
  });
  addNative(picture, "Graphics as Graphics", [](const Value &self, const std::vector<Value> &) {
    return newGraphics(data<PictureData>(self, "Picture").surface);
  });

#ifdef XQV_HOST_PNG
  addNative(picture, "Save(f as FolderItem)", [](const Value &self, const std::vector<Value> &a) {
    if (a[0].isNil()) throw Error("Picture.Save to a nil FolderItem");
    writePNG(*data<PictureData>(self, "Picture").surface, data<FolderItemData>(a[0], "FolderItem").path);
    return Value();
  });
#endif

  ClassInfo &graphics = s.addClass("Graphics");
  ownsNative<GraphicsData>(graphics);
  addNative(graphics, "Width as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(data<GraphicsData>(self, "Graphics").surface->width);
  });
  addNative(graphics, "Height as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(data<GraphicsData>(self, "Graphics").surface->height);
  });
}

Value Host::folderItem(const std::string &path) { return newFolderItem(path); }

Value Host::picture(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
    throw Error("a picture of " + std::to_string(width) + " by " + std::to_string(height) + " pixels");
  auto surface = std::make_shared<Surface>(width, height);
  if (!surface->port) throw Error("no QuickDraw port for a picture");
  HostState &s = state();
  return Value::adoptObject(s.newInstance(*s.findClass("Picture"), new PictureData{surface}));
}

Value Host::memoryBlock(const std::string &bytes) { return Value::adoptObject(newMemoryBlockObject(state(), bytes)); }

std::string Host::path(const Value &folderItem) { return data<FolderItemData>(folderItem, "FolderItem").path; }

std::string Host::blockBytes(const Value &memoryBlock) {
  return data<MemoryBlockData>(memoryBlock, "MemoryBlock").bytes;
}

void Host::savePNG(const Value &picture, const std::string &path) {
#ifdef XQV_HOST_PNG
  writePNG(*data<PictureData>(picture, "Picture").surface, path);
#else
  throw Error("this build of the host writes no PNG files (" + path + ")");
#endif
}

void Host::fill(const Value &picture, uint32_t argb) {
  std::vector<uint32_t> &px = data<PictureData>(picture, "Picture").surface->pixels;
  std::fill(px.begin(), px.end(), argb);
}

Picture Host::pixels(const Value &picture) {
  const Surface &s = *data<PictureData>(picture, "Picture").surface;
  return {s.width, s.height, s.pixels.data()};
}

void *Host::port(const Value &graphics) { return data<GraphicsData>(graphics, "Graphics").surface->port; }

}  // namespace host
