/*
 * Implements the host's own classes for memory blocks, folder items, pictures and graphics, and
 * the Host functions that make and read their instances from C++. registerHostClasses fills the
 * host's state with classes whose methods are lambdas; a lambda finds its instance's C++ data
 * through nativeData and answers with a Value. The makers look their class up by name in the
 * current state, so registration has to come before them. A picture and the graphics taken from it
 * share one Surface, so what is drawn through one shows in the other.
 */
#include "NativeClasses.h"

#include "StandIns.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace host {

// The pixels start at 0, fully clear. The port is made over the vector's own storage, in rows of w
// * 4 bytes, so the vector must keep its size while the port lives. The bounds are 16-bit numbers,
// height before width, and Host::picture's limit of 32767 keeps both in range. A failed port is
// left null for the maker to test.
Surface::Surface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {
  const Rect bounds{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
  if (standins::newGWorldFromPtr(&port, &bounds, pixels.data(), w * 4) != 0)
    port = nullptr;
}

// The port goes first: members are destroyed after this body, so the pixels still exist while it
// is disposed of.
Surface::~Surface() {
  if (port) standins::disposeGWorld(port);
}

// Works on the text alone, so ".." and symbolic links stay as they are. In /home/a, "b/c" gives
// /home/a/b/c, and an empty path or "." gives /home/a itself. The root is a case of its own so
// that "b" gives /b and not //b.
std::string absolutePath(const std::string &path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) throw Error("cannot read the current folder");
  std::string base = cwd;
  if (path.empty() || path == ".") return base;
  return base == "/" ? "/" + path : base + "/" + path;
}

// Trailing slashes go first, so /a/b/ gives /a, and /a gives the root. The root itself, or a path
// with no slash, gives an empty string, which FolderItem.Parent turns into Nil.
std::string parentPath(const std::string &path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  if (p == "/" || slash == std::string::npos) return "";
  return slash == 0 ? "/" : p.substr(0, slash);
}

// For /a/b/ this is b. For the root it is empty, since nothing follows its one slash;
// FolderItem.Visible allows for that.
std::string leafName(const std::string &path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

Value newFolderItem(const std::string &path) {
  HostState &s = state();
  auto *data = new FolderItemData;
  data->path = absolutePath(path);
  // The data belongs to newInstance from this call on, even when it fails, so it must not be
  // deleted here.
  void *ref = s.newInstance(*s.findClass("FolderItem"), data);
  return Value::adoptObject(ref);
}

// The parsed declaration supplies the name and the parameters by which a call picks its overload.
// Declaring one name twice is therefore how a reader and its Assigns writer live side by side. The
// method's fn stays null, which marks it as host code and not a plugin function.
void addNative(ClassInfo &c, const std::string &declaration, NativeFunction fn) {
  Method m;
  m.decl = parseDeclaration(declaration);
  m.native = std::move(fn);
  c.methods.push_back(std::move(m));
}

// The length is handed over with the bytes, so a zero byte inside the text does not end it.
Value newText(const std::string &bytes, uint32_t encoding) {
  return Value::adoptString(state().newString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding));
}

// Takes the bytes from the least significant up. The bytes 01 02 give 0x0201 (513) when
// little-endian and 0x0102 (258) when big-endian. The size must be at most 4, as a wider shift
// would leave the 32 bits of v.
uint32_t decodeUnsigned(const unsigned char *at, int size, bool littleEndian) {
  uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= static_cast<uint32_t>(at[littleEndian ? i : size - 1 - i]) << (8 * i);
  return v;
}

// Takes the colour as already multiplied by its alpha, so laying it over white means adding 255 -
// alpha to each channel. For 0x80400000 that adds 127: red 64 becomes 191 and the others 127,
// giving 0xBF7F7F. A clear pixel, 0, comes out white. The minimum stops a channel greater than its
// alpha from spilling into the next one.
uint32_t overWhite(uint32_t argb) {
  const uint32_t clear = 255 - (argb >> 24);
  uint32_t rgb = 0;
  for (int shift = 16; shift >= 0; shift -= 8) rgb |= std::min<uint32_t>(255, ((argb >> shift) & 0xFF) + clear) << shift;
  return rgb;
}

// The reverse of decodeUnsigned. Bits beyond the size are dropped, so 258 written as one byte
// leaves 2.
void encodeUnsigned(unsigned char *at, int size, bool littleEndian, uint32_t v) {
  for (int i = 0; i < size; ++i) at[littleEndian ? i : size - 1 - i] = static_cast<unsigned char>(v >> (8 * i));
}

namespace {

// Copies the shared pointer, not the pixels, so the surface outlives its picture for as long as a
// graphics object still holds it.
Value newGraphics(const std::shared_ptr<Surface> &surface) {
  HostState &s = state();
  return Value::adoptObject(s.newInstance(*s.findClass("Graphics"), new GraphicsData{surface}));
}

// stat follows symbolic links, so a link whose target is gone does not exist by this test.
bool exists(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The reference points into the instance's own data and must not be kept beyond the instance.
const std::string &pathOf(const Value &self) { return nativeData<FolderItemData>(self, "FolderItem").path; }

// ---- MemoryBlock

MemoryBlockData &block(const Value &self) { return nativeData<MemoryBlockData>(self, "MemoryBlock"); }

// The bytes at offset..offset+length of the block, or an OutOfBoundsException.
unsigned char *inBlock(MemoryBlockData &b, int32_t offset, int32_t length, const char *what) {
  // The sum is made in 64 bits, because offset 2147483647 plus 8 would overflow an int32_t and
  // could slip past the test. A range may end exactly at the block's end, so in 8 bytes offset 4
  // with length 4 passes and offset 5 does not.
  if (offset < 0 || length < 0 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > b.bytes.size())
    throw Error(std::string("OutOfBoundsException: MemoryBlock.") + what + " at offset " + std::to_string(offset) +
                (length > 1 ? " (" + std::to_string(length) + " bytes)" : std::string()) + " outside its " +
                std::to_string(b.bytes.size()) + " bytes");
  // The pointer leads into the block's own bytes, and a change of Size may move them, so it is to
  // be used at once and not kept.
  return reinterpret_cast<unsigned char *>(&b.bytes[0]) + offset;
}

// Byte, Short, UShort and Long: reading and assigning an integer of that many bytes.
void addBlockInteger(ClassInfo &c, const char *name, int size, bool isSigned) {
  // The lambda copies name as a pointer, so the caller must pass a string that lives as long as
  // the class, such as a literal.
  addNative(c, std::string(name) + "(offset as Integer) as Integer", [=](const Value &self, const std::vector<Value> &a) {
    MemoryBlockData &b = block(self);
    const uint32_t v = decodeUnsigned(inBlock(b, a[0].toInt(), size, name), size, b.littleEndian);
    // Two bytes need their sign restored by hand: FF FF decodes to 65535, and the cast to int16_t
    // makes it -1. Four bytes fill the int32_t, so the cast below does the same for Long, and Byte
    // and UShort stay positive.
    if (size == 2 && isSigned) return Value::integer(static_cast<int16_t>(v));
    return Value::integer(static_cast<int32_t>(v));
  });
  addNative(c, std::string(name) + "(offset as Integer, Assigns value as Integer)",
            [=](const Value &self, const std::vector<Value> &a) {
              MemoryBlockData &b = block(self);
              // A negative value passes through uint32_t with its bit pattern kept, so -1 written
              // as a Short stores FF FF and reads back as -1.
              encodeUnsigned(inBlock(b, a[0].toInt(), size, name), size, b.littleEndian,
                             static_cast<uint32_t>(a[1].toInt()));
              return Value();
            });
}

void registerMemoryBlock(HostState &s) {
  ClassInfo &c = s.addClass("MemoryBlock");
  ownsNative<MemoryBlockData>(c);
  addNative(c, "Size as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(block(self).bytes.size()));
  });
  // A new size keeps the bytes that fit and zero-fills the rest.
  addNative(c, "Size(Assigns bytes as Integer)", [](const Value &self, const std::vector<Value> &a) {
    const int32_t n = a[0].toInt();
    // Tested before the cast to size_t, which would turn -1 into an enormous number and report the
    // wrong reason.
    if (n < 0) throw Error("MemoryBlock.Size of " + std::to_string(n) + " bytes");
    if (static_cast<size_t>(n) > kMaxMadeBytes)
      throw Error("MemoryBlock.Size of " + std::to_string(n) + " bytes; a MemoryBlock holds at most " +
                  std::to_string(kMaxMadeBytes));
    block(self).bytes.resize(static_cast<size_t>(n), '\0');
    return Value();
  });
  addNative(c, "LittleEndian as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(block(self).littleEndian); });
  addNative(c, "LittleEndian(Assigns value as Boolean)", [](const Value &self, const std::vector<Value> &a) {
    // Changes how later reads and writes order their bytes; the bytes already in the block stay
    // where they are.
    block(self).littleEndian = a[0].toBool();
    return Value();
  });
  addBlockInteger(c, "Byte", 1, false);
  addBlockInteger(c, "UShort", 2, false);
  addBlockInteger(c, "Short", 2, true);
  addBlockInteger(c, "Long", 4, true);
  addNative(c, "DoubleValue(offset as Integer) as Double", [](const Value &self, const std::vector<Value> &a) {
    MemoryBlockData &b = block(self);
    const unsigned char *at = inBlock(b, a[0].toInt(), 8, "DoubleValue");
    // Joined from two halves, as decodeUnsigned gives 32 bits at most. The high half sits at byte
    // 4 in little-endian order and at byte 0 in big-endian. For 1.0 the high half is 0x3FF00000,
    // so a little-endian block holds 00 00 F0 3F in bytes 4 to 7.
    const uint64_t bits = (static_cast<uint64_t>(decodeUnsigned(at + (b.littleEndian ? 4 : 0), 4, b.littleEndian)) << 32) |
                          decodeUnsigned(at + (b.littleEndian ? 0 : 4), 4, b.littleEndian);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return Value::number(d);
  });
  addNative(c, "DoubleValue(offset as Integer, Assigns value as Double)", [](const Value &self, const std::vector<Value> &a) {
    MemoryBlockData &b = block(self);
    unsigned char *at = inBlock(b, a[0].toInt(), 8, "DoubleValue");
    const double d = a[1].toDouble();
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Must place the halves as the reader above does, or a value written would come back with its
    // halves exchanged.
    encodeUnsigned(at + (b.littleEndian ? 4 : 0), 4, b.littleEndian, static_cast<uint32_t>(bits >> 32));
    encodeUnsigned(at + (b.littleEndian ? 0 : 4), 4, b.littleEndian, static_cast<uint32_t>(bits));
    return Value();
  });
  addNative(c, "StringValue(offset as Integer, length as Integer) as String",
            [](const Value &self, const std::vector<Value> &a) {
              MemoryBlockData &b = block(self);
              const unsigned char *at = inBlock(b, a[0].toInt(), a[1].toInt(), "StringValue");
              // inBlock has already refused a negative length, so the cast to size_t keeps its
              // value. The text is a copy, zero bytes included, and its encoding is unknown
              // because a block does not record one.
              return newText(std::string(reinterpret_cast<const char *>(at), static_cast<size_t>(a[1].toInt())),
                             kEncodingUnknown);
            });
  // Writes the text's first length bytes; a shorter text leaves the rest as it was.
  addNative(c, "StringValue(offset as Integer, length as Integer, Assigns value as String)",
            [](const Value &self, const std::vector<Value> &a) {
              MemoryBlockData &b = block(self);
              // The range is checked for the whole length asked for, not for the text's. In an
              // 8-byte block, offset 6 with length 4 is refused even when the text has one
              // character.
              unsigned char *at = inBlock(b, a[0].toInt(), a[1].toInt(), "StringValue");
              const std::string v = a[2].bytes();
              std::memcpy(at, v.data(), std::min(v.size(), static_cast<size_t>(a[1].toInt())));
              return Value();
            });
}

// ---- FolderItem

// As many items as an array of the language holds.
constexpr size_t kMostFolderItems = 4194304;

// A folder's item names: read afresh for Count, and for an item when the
// folder is another than when they were read last, so that Item(1) to
// Item(Count) read it once. Refused past the number of elements an array
// holds: a program could not go over more.
const std::vector<std::string> &folderNames(FolderItemData &f, bool afresh) {
  struct stat st;
  // stat follows links, so a link to a folder is listed as that folder. Anything else, or nothing
  // there, also drops the names kept from before.
  if (::stat(f.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    f.names.clear();
    f.listed = false;
    return f.names;
  }
  // Device and inode tell whether the path still leads to the same folder; size and modification
  // time, to the nanosecond, tell whether its contents changed.
  if (!afresh && f.listed && st.st_dev == f.device && st.st_ino == f.inode && st.st_size == f.size &&
      st.st_mtim.tv_sec == f.changed.tv_sec && st.st_mtim.tv_nsec == f.changed.tv_nsec)
    return f.names;
  // Gathered apart from f.names, so that the throw below leaves the earlier list whole. A folder
  // that cannot be opened yields an empty list.
  std::vector<std::string> names;
  if (DIR *dir = ::opendir(f.path.c_str())) {
    while (const dirent *entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      // Nothing owns dir, so it has to be closed by hand before the throw.
      if (names.size() >= kMostFolderItems) {
        ::closedir(dir);
        throw Error("FolderItem.Count of " + f.path + ": the folder holds more than " +
                    std::to_string(kMostFolderItems) + " items");
      }
      names.push_back(name);
    }
    ::closedir(dir);
  }
  // readdir promises no order. This one goes by byte value, so "B" comes before "a".
  std::sort(names.begin(), names.end());
  f.names = std::move(names);
  f.listed = true;
  // These come from the stat made before the names were read, so a change during the reading can
  // still show as a difference at the next call.
  f.device = st.st_dev;
  f.inode = st.st_ino;
  f.size = st.st_size;
  f.changed = st.st_mtim;
  return f.names;
}

Value folderItemAt(FolderItemData &f, int32_t index, bool resolved) {
  const std::vector<std::string> &names = folderNames(f, false);
  // The index is tested before 1 is taken from it; 0, a negative one or one past the end gives
  // Nil.
  if (index < 1 || static_cast<size_t>(index) > names.size()) return Value();
  // The root adds no text of its own, or its items would begin with two slashes.
  const std::string child = (f.path == "/" ? "" : f.path) + "/" + names[static_cast<size_t>(index) - 1];
  if (resolved) {
    char target[PATH_MAX];
    // realpath resolves links in the whole path, not just in the last name. It fails for a link
    // that leads nowhere, and the item is then the link's own path.
    if (::realpath(child.c_str(), target)) return newFolderItem(target);
  }
  return newFolderItem(child);
}

void registerFolderItem(HostState &s) {
  // HostState holds each ClassInfo by a pointer of its own, so this reference stays good when more
  // classes are added.
  ClassInfo &folder = s.addClass("FolderItem");
  ownsNative<FolderItemData>(folder);
  // Path, AbsolutePath and ShellPath are all the absolute POSIX path.
  for (const char *name : {"Path", "AbsolutePath", "ShellPath"})
    addNative(folder, std::string(name) + " as String",
              [](const Value &self, const std::vector<Value> &) { return newText(pathOf(self), kEncodingUTF8); });
  addNative(folder, "Name as String", [](const Value &self, const std::vector<Value> &) {
    return newText(leafName(pathOf(self)), kEncodingUTF8);
  });
  addNative(folder, "Exists as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(exists(pathOf(self))); });
  for (const char *name : {"Directory", "IsFolder"})
    addNative(folder, std::string(name) + " as Boolean", [](const Value &self, const std::vector<Value> &) {
      // A link to a folder counts as a folder, as stat looks at the target.
      struct stat st;
      return Value::boolean(::stat(pathOf(self).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    });
  // Nil for nothing there. A file system that keeps no creation time (statx
  // gives no birth time) answers the modification date for it.
  addNative(folder, "ModificationDate as Date", [](const Value &self, const std::vector<Value> &) {
    struct stat st;
    if (::stat(pathOf(self).c_str(), &st) != 0) return Value();
    // The fraction of a second is dropped here.
    return newDate(static_cast<double>(st.st_mtim.tv_sec));
  });
  addNative(folder, "CreationDate as Date", [](const Value &self, const std::vector<Value> &) {
    struct stat st;
    if (::stat(pathOf(self).c_str(), &st) != 0) return Value();
#ifdef STATX_BTIME
    struct statx born;
    // statx can succeed without a birth time, so the mask has to be asked too before the field
    // means anything.
    if (::statx(AT_FDCWD, pathOf(self).c_str(), 0, STATX_BTIME, &born) == 0 && (born.stx_mask & STATX_BTIME))
      return newDate(static_cast<double>(born.stx_btime.tv_sec));
#endif
    return newDate(static_cast<double>(st.st_mtim.tv_sec));
  });
  // A file's size in bytes; 0 for a folder or for nothing there.
  addNative(folder, "Length as Integer", [](const Value &self, const std::vector<Value> &) {
    struct stat st;
    if (::stat(pathOf(self).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Value::integer(0);
    // Integer has 32 bits, so a file of 3000000000 bytes answers 2147483647 instead of a negative
    // number.
    return Value::integer(st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size));
  });
  // One name inside the folder: a name that would lead elsewhere is refused.
  addNative(folder, "Child(name as String) as FolderItem", [](const Value &self, const std::vector<Value> &a) {
    const std::string &p = pathOf(self);
    const std::string name = a[0].bytes();
    // A zero byte is refused because system calls end a path there, and the item reached would be
    // another than the name spells. Whether the item exists is not asked, so Child can name a file
    // still to be made.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
      throw Error("FolderItem.Child takes the name of one item, not \"" + name + "\" (in " + p + ")");
    return newFolderItem(p == "/" ? "/" + name : p + "/" + name);
  });
  addNative(folder, "Parent as FolderItem", [](const Value &self, const std::vector<Value> &) {
    const std::string p = parentPath(pathOf(self));
    return p.empty() ? Value() : newFolderItem(p);
  });
  // The items of a folder, 1-based and sorted by name so that runs repeat;
  // 0 and Nil for what is no folder or an index past the end.
  addNative(folder, "Count as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(folderNames(nativeData<FolderItemData>(self, "FolderItem"), true).size()));
  });
  // Item follows a symbolic link to what it names, as REALbasic resolves an
  // alias; TrueItem is the link itself.
  addNative(folder, "Item(index as Integer) as FolderItem", [](const Value &self, const std::vector<Value> &a) {
    return folderItemAt(nativeData<FolderItemData>(self, "FolderItem"), a[0].toInt(), true);
  });
  addNative(folder, "TrueItem(index as Integer) as FolderItem", [](const Value &self, const std::vector<Value> &a) {
    return folderItemAt(nativeData<FolderItemData>(self, "FolderItem"), a[0].toInt(), false);
  });
  // As Finder and ls show them: a name that begins with a dot is hidden.
  addNative(folder, "Visible as Boolean", [](const Value &self, const std::vector<Value> &) {
    const std::string name = leafName(pathOf(self));
    return Value::boolean(name.empty() || name[0] != '.' || name == "/");
  });
  registerFileClasses(s, folder);
}

#ifdef XQV_HOST_PNG
// Picture.Save's formats and qualities, as REALbasic numbers them.
constexpr int32_t kSaveAsPNG = 23, kSaveAsJPEG = 22, kQualityDefault = -1;
// What libjpeg gives without a quality asked for.
constexpr int32_t kJpegDefaultQuality = 75;

// The quality is checked before the format, so a PNG with quality 101 is refused although PNG
// makes no use of it. Quality 0 is raised to 1, the lowest that TurboJPEG takes, and
// QualityDefault becomes 75.
void savePicture(const Value &self, const Value &file, int32_t format, int32_t quality) {
  if (file.isNil()) throw Error("NilObjectException: Picture.Save to a Nil FolderItem");
  if (quality != kQualityDefault && (quality < 0 || quality > 100))
    throw Error("OutOfBoundsException: Picture.Save at quality " + std::to_string(quality) +
                "; a quality is 0 to 100, or Picture.QualityDefault");
  const Surface &surface = *nativeData<PictureData>(self, "Picture").surface;
  if (format == kSaveAsPNG) return writePNG(surface, pathOf(file));
  if (format == kSaveAsJPEG)
    return writeJPEG(surface, pathOf(file), quality == kQualityDefault ? kJpegDefaultQuality : std::max(quality, 1));
  throw Error("UnsupportedFormatException: Picture.Save takes Picture.SaveAsPNG (" + std::to_string(kSaveAsPNG) +
              ") or Picture.SaveAsJPEG (" + std::to_string(kSaveAsJPEG) + "), not " + std::to_string(format));
}
#endif

}  // namespace

// Takes the bytes by value and moves them in, so a caller's temporary is not copied. The result is
// a bare reference that the caller has to adopt, as Host::memoryBlock does.
void *newMemoryBlockObject(HostState &s, std::string bytes) {
  return s.newInstance(*s.findClass("MemoryBlock"), new MemoryBlockData{std::move(bytes)});
}

void registerHostClasses(HostState &s) {
  registerDate(s);
  registerFolderItem(s);
  registerMemoryBlock(s);

  ClassInfo &picture = s.addClass("Picture");
  ownsNative<PictureData>(picture);
  addNative(picture, "Width as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(nativeData<PictureData>(self, "Picture").surface->width);
  });
  addNative(picture, "Height as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(nativeData<PictureData>(self, "Picture").surface->height);
  });
  addNative(picture, "Graphics as Graphics", [](const Value &self, const std::vector<Value> &) {
    return newGraphics(nativeData<PictureData>(self, "Picture").surface);
  });

#ifdef XQV_HOST_PNG
  // Save f as PNG; Save f, format[, quality] as PNG or JPEG, REALbasic's
  // constants naming both.
  picture.constants = {
      {"SaveAsPNG", kSaveAsPNG},         {"SaveAsJPEG", kSaveAsJPEG},     {"QualityDefault", kQualityDefault},
      {"QualityMin", 0},                 {"QualityLow", 25},              {"QualityMedium", 50},
      {"QualityHigh", 80},               {"QualityMax", 100},
  };
  // The three overloads differ in their number of arguments; the shorter ones fill in PNG and the
  // default quality.
  addNative(picture, "Save(f as FolderItem)", [](const Value &self, const std::vector<Value> &a) {
    savePicture(self, a[0], kSaveAsPNG, kQualityDefault);
    return Value();
  });
  addNative(picture, "Save(f as FolderItem, format as Integer)", [](const Value &self, const std::vector<Value> &a) {
    savePicture(self, a[0], a[1].toInt(), kQualityDefault);
    return Value();
  });
  addNative(picture, "Save(f as FolderItem, format as Integer, quality as Integer)",
            [](const Value &self, const std::vector<Value> &a) {
              savePicture(self, a[0], a[1].toInt(), a[2].toInt());
              return Value();
            });
#endif

  ClassInfo &graphics = s.addClass("Graphics");
  ownsNative<GraphicsData>(graphics);
  addNative(graphics, "Width as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(nativeData<GraphicsData>(self, "Graphics").surface->width);
  });
  addNative(graphics, "Height as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(nativeData<GraphicsData>(self, "Graphics").surface->height);
  });
  // The colour at a pixel, &hRRGGBB, as it would show over white.
  addNative(graphics, "Pixel(x as Integer, y as Integer) as Integer", [](const Value &self, const std::vector<Value> &a) {
    // This s is the surface and hides the host state of the same name, which the lambda does not
    // capture.
    const Surface &s = *nativeData<GraphicsData>(self, "Graphics").surface;
    const int32_t x = a[0].toInt(), y = a[1].toInt();
    if (x < 0 || y < 0 || x >= s.width || y >= s.height)
      throw Error("OutOfBoundsException: Graphics.Pixel(" + std::to_string(x) + ", " + std::to_string(y) +
                  ") outside " + std::to_string(s.width) + " by " + std::to_string(s.height) + " pixels");
    // Rows follow one another without gaps, so in a picture 100 wide the pixel (3, 2) is number
    // 203. overWhite leaves the top byte 0, so the Integer is never negative.
    return Value::integer(static_cast<int32_t>(
        overWhite(s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)])));
  });
#ifdef XQV_HOST_PNG
  registerDrawing(graphics);
#endif
}

Value Host::folderItem(const std::string &path) { return newFolderItem(path); }

Value Host::picture(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
    throw Error("a picture of " + std::to_string(width) + " by " + std::to_string(height) + " pixels");
  auto surface = std::make_shared<Surface>(width, height);
  // The Surface constructor does not throw when its port fails, so the failure is caught here,
  // before an instance is made; the shared pointer then frees the surface.
  if (!surface->port) throw Error("no QuickDraw port for a picture");
  HostState &s = state();
  return Value::adoptObject(s.newInstance(*s.findClass("Picture"), new PictureData{surface}));
}

Value Host::memoryBlock(const std::string &bytes) { return Value::adoptObject(newMemoryBlockObject(state(), bytes)); }

std::string Host::path(const Value &folderItem) { return nativeData<FolderItemData>(folderItem, "FolderItem").path; }

std::string Host::blockBytes(const Value &memoryBlock) {
  return nativeData<MemoryBlockData>(memoryBlock, "MemoryBlock").bytes;
}

void Host::savePNG(const Value &picture, const std::string &path) {
#ifdef XQV_HOST_PNG
  writePNG(*nativeData<PictureData>(picture, "Picture").surface, path);
#else
  throw Error("this build of the host writes no PNG files (" + path + ")");
#endif
}

// Stores the word unchanged in all pixels, with the colour not multiplied by the alpha here. Pixel
// expects that to have been done, so a half-clear red is passed as 0x80800000 and reads back as
// 0xFF7F7F.
void Host::fill(const Value &picture, uint32_t argb) {
  std::vector<uint32_t> &px = nativeData<PictureData>(picture, "Picture").surface->pixels;
  std::fill(px.begin(), px.end(), argb);
}

Picture Host::pixels(const Value &picture) {
  const Surface &s = *nativeData<PictureData>(picture, "Picture").surface;
  // Hands out a pointer to the live pixels, not a copy. It holds as long as the picture or a
  // graphics object keeps the surface, and later drawing shows through it.
  return {s.width, s.height, s.pixels.data()};
}

// The port still belongs to the surface, which disposes of it, so the caller must neither dispose
// of it nor use it after the surface has gone.
void *Host::port(const Value &graphics) { return nativeData<GraphicsData>(graphics, "Graphics").surface->port; }

}  // namespace host
