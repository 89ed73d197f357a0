// Files on disk for host code: BinaryStream, TextInputStream and
// TextOutputStream, and the FolderItem methods that open, create and delete.
//
// Every failure is an IOException naming the path and the system's reason; a
// stream that is closed refuses everything but Close. A stream closes its file
// when its last reference goes, so a program that stops early leaves no file
// open; what it could not write then waits in the host's lost writes, to be
// reported by host code, since no call is there to report it.
//
// Only regular files are opened, for reading or writing: a FIFO would keep
// the program waiting (in the open, or once its pipe is full), a device such
// as /dev/zero has no end and /dev/full takes nothing, and creating must not
// truncate whatever else a path names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "NativeClasses.h"

namespace host {
namespace {

struct StreamData {
  const char *cls = "";
  std::string path;
  std::FILE *file = nullptr;
  bool readable = false, writable = false;
  bool littleEndian = kHostLittleEndian;
  // Bytes handed to the file since it last took everything, or since a
  // failure to write them was reported: what closing it may still lose.
  bool unwritten = false;
  // A file open for both must be repositioned between a write and a read.
  enum class Last { Nothing, Read, Write } last = Last::Nothing;
  ~StreamData() {
    if (!file) return;
    const bool closed = std::fclose(file) == 0;
    const int why = errno;
    if (closed || !unwritten || !g_currentState) return;
    HostState &s = *g_currentState;
    try {
      s.lostWrites.push_back(std::string("IOException: cannot write ") + path + ": " + std::strerror(why) +
                             ", closing the " + cls + " the program left open");
    } catch (...) {
      ++s.lostWritesUntold;
    }
  }
};

// The reason comes from errno, so this must be called straight after the call that failed, before
// another library call can change it.
[[noreturn]] void ioError(const std::string &what, const std::string &path) {
  throw Error("IOException: " + what + " " + path + ": " + std::strerror(errno));
}

// The reference points into the FolderItem's own data, so it must not be kept longer than the
// item.
const std::string &pathOf(const Value &folder) { return nativeData<FolderItemData>(folder, "FolderItem").path; }

// The open file of a stream, or an IOException for one that is closed.
StreamData &open(const Value &self, const char *cls) {
  StreamData &s = nativeData<StreamData>(self, cls);
  if (!s.file) throw Error(std::string("IOException: the ") + cls + " of " + s.path + " is closed");
  return s;
}

// open() runs first, so a closed stream is reported as closed whichever way it had been opened.
StreamData &forReading(const Value &self, const char *cls) {
  StreamData &s = open(self, cls);
  if (!s.readable) throw Error(std::string("IOException: the ") + cls + " of " + s.path + " was opened for writing only");
  return s;
}

StreamData &forWriting(const Value &self, const char *cls) {
  StreamData &s = open(self, cls);
  if (!s.writable) throw Error(std::string("IOException: the ") + cls + " of " + s.path + " was opened for reading only");
  return s;
}

// How FolderItem opens a file for a stream: the open(2) flags and the
// matching fdopen mode.
struct OpenMode {
  int flags;
  const char *mode;
  bool readable, writable;
};
constexpr OpenMode kRead{O_RDONLY, "rb", true, false};
constexpr OpenMode kReadWrite{O_RDWR, "r+b", true, true};
constexpr OpenMode kCreateBinary{O_RDWR | O_CREAT | O_TRUNC, "w+b", true, true};
constexpr OpenMode kCreateText{O_WRONLY | O_CREAT | O_TRUNC, "wb", false, true};
constexpr OpenMode kAppendText{O_WRONLY | O_CREAT | O_APPEND, "ab", false, true};

Value newStream(const char *cls, const std::string &path, const OpenMode &how) {
  auto data = std::make_unique<StreamData>();
  data->cls = cls;
  data->path = path;
  data->readable = how.readable;
  data->writable = how.writable;
  const int fd = openRegularFile(path, how.flags);
  data->file = ::fdopen(fd, how.mode);
  if (!data->file) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    ioError(how.flags & O_CREAT ? "cannot create" : "cannot open", path);
  }
  HostState &s = state();
  void *ref = s.newInstance(*s.findClass(cls), data.get());
  data.release();
  return Value::adoptObject(ref);
}

}  // namespace

// What the path names is looked at before it is opened, so that no device is
// opened at all, and the open file itself again after, so that nothing put
// there meanwhile is emptied: the open never waits (O_NONBLOCK) and never
// truncates; only a regular file is then emptied, through the descriptor
// that was checked.
int openRegularFile(const std::string &path, int flags) {
  const std::string verb = flags & O_CREAT ? "cannot create" : "cannot open";
  auto notRegular = [&](mode_t mode) {
    if (!S_ISDIR(mode)) throw Error("IOException: " + verb + " " + path + ": not a regular file");
    errno = EISDIR;
    ioError(verb, path);
  };
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) notRegular(st.st_mode);
  const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) ioError(verb, path);
  auto fail = [&](auto &&report) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    report();
  };
  if (::fstat(fd, &st) != 0) fail([&] { ioError(verb, path); });
  if (!S_ISREG(st.st_mode)) fail([&] { notRegular(st.st_mode); });
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) fail([&] { ioError(verb, path); });
  if ((flags & O_TRUNC) && st.st_size != 0 && ::ftruncate(fd, 0) != 0) fail([&] { ioError(verb, path); });
  return fd;
}

namespace {

// Everything handed to the file written out, or an IOException.
void flush(StreamData &s) {
  const bool failed = std::fflush(s.file) != 0;
  s.unwritten = false;  // written, or reported now
  if (failed) ioError("cannot write", s.path);
}

long sizeOf(StreamData &s) {
  flush(s);
  struct stat st;
  if (::fstat(fileno(s.file), &st) != 0) ioError("cannot read the size of", s.path);
  return st.st_size > LONG_MAX ? LONG_MAX : static_cast<long>(st.st_size);
}

long positionOf(StreamData &s) {
  const long at = std::ftell(s.file);
  if (at < 0) ioError("cannot tell the position in", s.path);
  return at;
}

// A seek by 0 from the current position satisfies the C rule on switching between reading and
// writing without moving. It is skipped for a first operation or one in the same direction. If it
// fails, last keeps its old value, so the next call tries again.
void turnTo(StreamData &s, StreamData::Last next) {
  if (s.last != StreamData::Last::Nothing && s.last != next && std::fseek(s.file, 0, SEEK_CUR) != 0)
    ioError("cannot move in", s.path);
  s.last = next;
}

void write(StreamData &s, const std::string &bytes) {
  turnTo(s, StreamData::Last::Write);
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), s.file) != bytes.size()) {
    s.unwritten = false;  // reported now
    ioError("cannot write", s.path);
  }
  s.unwritten = true;
}

// Up to count bytes from the position, taken as they come: a count past
// what the file holds asks for no memory that is not filled.
std::string read(StreamData &s, size_t count) {
  turnTo(s, StreamData::Last::Read);
  std::string out;
  char buffer[65536];
  while (out.size() < count) {
    const size_t want = std::min(sizeof buffer, count - out.size());
    const size_t got = std::fread(buffer, 1, want, s.file);
    out.append(buffer, got);
    if (got == want) continue;
    if (std::ferror(s.file)) ioError("cannot read", s.path);
    break;
  }
  return out;
}

[[noreturn]] void tooLarge(const std::string &what, const std::string &bytes) {
  throw Error(what + " would make a String of " + bytes + " bytes; a String holds at most " +
              std::to_string(kMaxMadeBytes));
}

// Up to count bytes, as read gives them, held to the host's bound on what it
// makes: when the file holds more than that from the position, the Error
// comes before anything is read; a file that grows meanwhile is stopped at
// the bound. what() names the call for the message, made only then.
template <class Name>
std::string readBounded(StreamData &s, size_t count, Name &&what) {
  if (count > kMaxMadeBytes) {
    flush(s);
    struct stat st;
    const off_t at = ::ftello(s.file);
    if (at >= 0 && ::fstat(fileno(s.file), &st) == 0 && st.st_size > at &&
        static_cast<uint64_t>(st.st_size - at) > kMaxMadeBytes)
      tooLarge(what(), std::to_string(std::min<uint64_t>(count, static_cast<uint64_t>(st.st_size - at))));
    count = kMaxMadeBytes + 1;
  }
  std::string out = read(s, count);
  if (out.size() > kMaxMadeBytes) tooLarge(what(), "more than " + std::to_string(kMaxMadeBytes));
  return out;
}

// An integer of size bytes at the position; reading past the end is an error.
uint32_t readUnsigned(StreamData &s, int size, const char *what) {
  // When too few bytes are left, those that were there have been consumed by the time the error is
  // thrown, so the position is then at the end of the file.
  const std::string b = read(s, static_cast<size_t>(size));
  if (b.size() != static_cast<size_t>(size))
    throw Error(std::string("IOException: BinaryStream.") + what + " past the end of " + s.path);
  return decodeUnsigned(reinterpret_cast<const unsigned char *>(b.data()), size, s.littleEndian);
}

// size may be at most 4, the room in b.
void writeUnsigned(StreamData &s, int size, uint32_t v) {
  unsigned char b[4];
  encodeUnsigned(b, size, s.littleEndian, v);
  write(s, std::string(reinterpret_cast<const char *>(b), static_cast<size_t>(size)));
}

void close(const Value &self, const char *cls) {
  StreamData &s = nativeData<StreamData>(self, cls);
  if (!s.file) return;
  std::FILE *f = s.file;
  s.file = nullptr;
  s.unwritten = false;  // written, or reported now
  if (std::fclose(f) != 0) ioError("cannot write", s.path);
}

bool atEnd(const Value &self, const char *cls) {
  StreamData &s = forReading(self, cls);
  // Positions are compared because feof turns true only after a read has run into the end. An
  // empty file is at its end at once (0 >= 0), and so is a position set beyond the end.
  return positionOf(s) >= sizeOf(s);
}

// Flush and Close, alike in every stream class.
void addFlush(ClassInfo &c, const char *cls) {
  addNative(c, "Flush", [cls](const Value &self, const std::vector<Value> &) {
    flush(open(self, cls));
    return Value();
  });
}

void addClose(ClassInfo &c, const char *cls) {
  addNative(c, "Close", [cls](const Value &self, const std::vector<Value> &) {
    close(self, cls);
    return Value();
  });
}

void registerBinaryStream(HostState &h) {
  static const char kCls[] = "BinaryStream";
  ClassInfo &c = h.addClass(kCls);
  ownsNative<StreamData>(c);
  addNative(c, "Read(count as Integer) as String", [](const Value &self, const std::vector<Value> &a) {
    const int32_t n = a[0].toInt();
    if (n < 0) throw Error("BinaryStream.Read of " + std::to_string(n) + " bytes");
    StreamData &s = forReading(self, kCls);
    auto what = [&] { return "BinaryStream.Read(" + std::to_string(n) + ") of " + s.path; };
    return newText(readBounded(s, static_cast<size_t>(n), what), kEncodingUnknown);
  });
  addNative(c, "ReadByte as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(readUnsigned(forReading(self, kCls), 1, "ReadByte")));
  });
  addNative(c, "ReadShort as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int16_t>(readUnsigned(forReading(self, kCls), 2, "ReadShort")));
  });
  addNative(c, "ReadLong as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(readUnsigned(forReading(self, kCls), 4, "ReadLong")));
  });
  addNative(c, "Write(data as String)", [](const Value &self, const std::vector<Value> &a) {
    write(forWriting(self, kCls), a[0].bytes());
    return Value();
  });
  addNative(c, "WriteByte(value as Integer)", [](const Value &self, const std::vector<Value> &a) {
    writeUnsigned(forWriting(self, kCls), 1, static_cast<uint32_t>(a[0].toInt()));
    return Value();
  });
  addNative(c, "WriteShort(value as Integer)", [](const Value &self, const std::vector<Value> &a) {
    writeUnsigned(forWriting(self, kCls), 2, static_cast<uint32_t>(a[0].toInt()));
    return Value();
  });
  addNative(c, "WriteLong(value as Integer)", [](const Value &self, const std::vector<Value> &a) {
    writeUnsigned(forWriting(self, kCls), 4, static_cast<uint32_t>(a[0].toInt()));
    return Value();
  });
  addNative(c, "Position as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(positionOf(open(self, kCls))));
  });
  // Past the end is allowed, as in a file: writing there fills the gap with zeros.
  addNative(c, "Position(Assigns offset as Integer)", [](const Value &self, const std::vector<Value> &a) {
    StreamData &s = open(self, kCls);
    if (a[0].toInt() < 0) throw Error("IOException: BinaryStream.Position " + std::to_string(a[0].toInt()) + " in " + s.path);
    if (std::fseek(s.file, a[0].toInt(), SEEK_SET) != 0) ioError("cannot move in", s.path);
    s.last = StreamData::Last::Nothing;
    return Value();
  });
  addNative(c, "Length as Integer", [](const Value &self, const std::vector<Value> &) {
    const long n = sizeOf(open(self, kCls));
    return Value::integer(n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n));
  });
  addNative(c, "EOF as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(atEnd(self, kCls)); });
  addNative(c, "LittleEndian as Boolean", [](const Value &self, const std::vector<Value> &) {
    return Value::boolean(nativeData<StreamData>(self, kCls).littleEndian);
  });
  addNative(c, "LittleEndian(Assigns value as Boolean)", [](const Value &self, const std::vector<Value> &a) {
    nativeData<StreamData>(self, kCls).littleEndian = a[0].toBool();
    return Value();
  });
  addFlush(c, kCls);
  addClose(c, kCls);
}

void registerTextOutputStream(HostState &h) {
  static const char kCls[] = "TextOutputStream";
  ClassInfo &c = h.addClass(kCls);
  ownsNative<StreamData>(c);
  addNative(c, "Write(text as String)", [](const Value &self, const std::vector<Value> &a) {
    write(forWriting(self, kCls), a[0].bytes());
    return Value();
  });
  addNative(c, "WriteLine(text as String)", [](const Value &self, const std::vector<Value> &a) {
    // The text and its line end, a single LF, are joined first and go out in one write.
    write(forWriting(self, kCls), a[0].bytes() + "\n");
    return Value();
  });
  addNative(c, "WriteLine", [](const Value &self, const std::vector<Value> &) {
    write(forWriting(self, kCls), "\n");
    return Value();
  });
  addFlush(c, kCls);
  addClose(c, kCls);
}

void registerTextInputStream(HostState &h) {
  static const char kCls[] = "TextInputStream";
  ClassInfo &c = h.addClass(kCls);
  ownsNative<StreamData>(c);
  // A line ends at LF, CR LF or CR; the text is marked UTF-8. A file of
  // zeros with no end of line stops at the host's bound on a String.
  addNative(c, "ReadLine as String", [](const Value &self, const std::vector<Value> &) {
    StreamData &s = forReading(self, kCls);
    turnTo(s, StreamData::Last::Read);
    std::string line;
    for (;;) {
      const int ch = getc_unlocked(s.file);
      if (ch == EOF) {
        if (std::ferror(s.file)) ioError("cannot read", s.path);
        break;
      }
      if (ch == '\n') break;
      if (ch == '\r') {
        const int after = getc_unlocked(s.file);
        if (after != '\n' && after != EOF) std::ungetc(after, s.file);
        break;
      }
      if (line.size() == kMaxMadeBytes)
        tooLarge("TextInputStream.ReadLine of " + s.path, "more than " + std::to_string(kMaxMadeBytes));
      line += static_cast<char>(ch);
    }
    return newText(line, kEncodingUTF8);
  });
  addNative(c, "ReadAll as String", [](const Value &self, const std::vector<Value> &) {
    StreamData &s = forReading(self, kCls);
    return newText(readBounded(s, SIZE_MAX, [&] { return "TextInputStream.ReadAll of " + s.path; }), kEncodingUTF8);
  });
  addNative(c, "EOF as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(atEnd(self, kCls)); });
  addClose(c, kCls);
}

}  // namespace

void registerFileClasses(HostState &s, ClassInfo &folder) {
  registerBinaryStream(s);
  registerTextInputStream(s);
  registerTextOutputStream(s);

  // Creating empties a regular file that is there (and refuses anything
  // else); the type names a file type, which this system has none of.
  for (const char *decl : {"CreateBinaryFile as BinaryStream", "CreateBinaryFile(fileType as String) as BinaryStream"})
    addNative(folder, decl, [](const Value &self, const std::vector<Value> &) {
      return newStream("BinaryStream", pathOf(self), kCreateBinary);
    });
  addNative(folder, "OpenAsBinaryFile as BinaryStream", [](const Value &self, const std::vector<Value> &) {
    return newStream("BinaryStream", pathOf(self), kRead);
  });
  addNative(folder, "OpenAsBinaryFile(readWrite as Boolean) as BinaryStream",
            [](const Value &self, const std::vector<Value> &a) {
              return newStream("BinaryStream", pathOf(self), a[0].toBool() ? kReadWrite : kRead);
            });
  addNative(folder, "CreateTextFile as TextOutputStream", [](const Value &self, const std::vector<Value> &) {
    return newStream("TextOutputStream", pathOf(self), kCreateText);
  });
  addNative(folder, "AppendToTextFile as TextOutputStream", [](const Value &self, const std::vector<Value> &) {
    return newStream("TextOutputStream", pathOf(self), kAppendText);
  });
  addNative(folder, "OpenAsTextFile as TextInputStream", [](const Value &self, const std::vector<Value> &) {
    return newStream("TextInputStream", pathOf(self), kRead);
  });
  addNative(folder, "CreateAsFolder", [](const Value &self, const std::vector<Value> &) {
    if (::mkdir(pathOf(self).c_str(), 0777) != 0) ioError("cannot create the folder", pathOf(self));
    return Value();
  });
  // A file, or a folder that is empty.
  addNative(folder, "Delete", [](const Value &self, const std::vector<Value> &) {
    const std::string &p = pathOf(self);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) ioError("cannot delete", p);
    if ((S_ISDIR(st.st_mode) ? ::rmdir(p.c_str()) : ::unlink(p.c_str())) != 0) ioError("cannot delete", p);
    return Value();
  });
}

}  // namespace host
