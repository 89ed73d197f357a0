// Files on disk for host code: BinaryStream, TextInputStream and
// TextOutputStream, and the FolderItem methods that open, create and delete.
//
// Every failure is an IOException naming the path and the system's reason; a
// stream that is closed refuses everything but Close. A stream closes its file
// when its last reference goes, so a program that stops early leaves no file open.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "NativeClasses.h"

namespace host {
namespace {

// One record serves all three stream classes. A null file means the stream is closed; path stays
// set after that so messages can still name it.
struct StreamData {
  std::string path;
  std::FILE *file = nullptr;
  bool readable = false, writable = false;
  bool littleEndian = kHostLittleEndian;
  // A file open for both must be repositioned between a write and a read.
  enum class Last { Nothing, Read, Write } last = Last::Nothing;
  // A failing fclose goes unreported here, since a destructor has no caller to tell. A program
  // that must know its last bytes were written has to call Flush or Close, which do report.
  ~StreamData() {
    if (file) std::fclose(file);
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

// A stream over the file at path, opened by fopen's mode; a folder is
// refused, and so is reading anything but a regular file: a FIFO would keep
// the program waiting in fopen, and a device such as /dev/zero has no end.
Value newStream(const char *cls, const std::string &path, const char *mode, bool readable, bool writable) {
  // Modes starting with w or a make a missing file, while "rb" and "r+b" need one that exists.
  // This picks the wording of the errors and decides whether the regular-file test applies.
  const bool creates = mode[0] == 'w' || mode[0] == 'a';
  struct stat st;
  // A failing stat is no error yet: the file may simply not exist, and the fopen below either
  // creates it or supplies the reason.
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      // The stat succeeded, so errno says nothing about this refusal; setting it gives ioError a
      // fitting reason.
      errno = EISDIR;
      ioError(creates ? "cannot create" : "cannot open", path);
    }
    if (!creates && !S_ISREG(st.st_mode)) throw Error("IOException: cannot open " + path + ": not a regular file");
  }
  auto data = std::make_unique<StreamData>();
  data->path = path;
  data->readable = readable;
  data->writable = writable;
  data->file = std::fopen(path.c_str(), mode);
  if (!data->file) ioError(creates ? "cannot create" : "cannot open", path);
  HostState &s = state();
  // The class must already be registered, as the result of findClass is used without a check.
  // Until newInstance has returned, data still owns the record, so a throw there closes the file;
  // release() then leaves it to the instance.
  void *ref = s.newInstance(*s.findClass(cls), data.get());
  data.release();
  return Value::adoptObject(ref);
}

// Bytes still in the stdio buffer are not part of the size fstat gives, so they are flushed first.
// Without that, a new file would still show length 0 right after WriteLong.
long sizeOf(StreamData &s) {
  if (std::fflush(s.file) != 0) ioError("cannot write", s.path);
  struct stat st;
  if (::fstat(fileno(s.file), &st) != 0) ioError("cannot read the size of", s.path);
  // Where off_t is wider than long, a larger size is cut to LONG_MAX instead of wrapping to a
  // wrong or negative number.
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
  // fwrite may only fill the buffer, so a full disk can show up later, in Flush, Close or a size
  // query, and not here.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), s.file) != bytes.size()) ioError("cannot write", s.path);
}

std::string read(StreamData &s, size_t count) {
  turnTo(s, StreamData::Last::Read);
  // The whole count is allocated at once and then cut to what arrived: asking for 100 bytes with
  // 30 left returns 30. A short result is an error only when ferror says so.
  std::string out(count, '\0');
  const size_t got = std::fread(&out[0], 1, count, s.file);
  if (got < count && std::ferror(s.file)) ioError("cannot read", s.path);
  out.resize(got);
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
  // Fetches the record directly and not through open(), so closing a stream a second time does
  // nothing instead of throwing.
  StreamData &s = nativeData<StreamData>(self, cls);
  if (!s.file) return;
  std::FILE *f = s.file;
  // Cleared before fclose, because the FILE is gone afterwards even if fclose fails; otherwise the
  // destructor would close it again.
  s.file = nullptr;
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
  // The function keeps the pointer cls, not a copy of the text, so the name must outlive the
  // class; the callers pass static arrays.
  addNative(c, "Flush", [cls](const Value &self, const std::vector<Value> &) {
    StreamData &s = open(self, cls);
    if (std::fflush(s.file) != 0) ioError("cannot write", s.path);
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
    // Checked before the cast to size_t, which would turn -1 into an enormous count.
    if (a[0].toInt() < 0) throw Error("BinaryStream.Read of " + std::to_string(a[0].toInt()) + " bytes");
    return newText(read(forReading(self, kCls), static_cast<size_t>(a[0].toInt())), kEncodingUnknown);
  });
  addNative(c, "ReadByte as Integer", [](const Value &self, const std::vector<Value> &) {
    return Value::integer(static_cast<int32_t>(readUnsigned(forReading(self, kCls), 1, "ReadByte")));
  });
  addNative(c, "ReadShort as Integer", [](const Value &self, const std::vector<Value> &) {
    // The cast to int16_t carries the sign: 0xFFFE is returned as -2. ReadByte has no such step
    // and gives 0 to 255.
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
    // The fseek above already allows either direction next, so turnTo need not seek again.
    s.last = StreamData::Last::Nothing;
    return Value();
  });
  addNative(c, "Length as Integer", [](const Value &self, const std::vector<Value> &) {
    const long n = sizeOf(open(self, kCls));
    // A file longer than an Integer can express reports INT32_MAX.
    return Value::integer(n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n));
  });
  addNative(c, "EOF as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(atEnd(self, kCls)); });
  addNative(c, "LittleEndian as Boolean", [](const Value &self, const std::vector<Value> &) {
    return Value::boolean(nativeData<StreamData>(self, kCls).littleEndian);
  });
  addNative(c, "LittleEndian(Assigns value as Boolean)", [](const Value &self, const std::vector<Value> &a) {
    // This affects only the integers read or written from now on; bytes already in the file keep
    // their order.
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
  // A line ends at LF, CR LF or CR; the text is marked UTF-8.
  addNative(c, "ReadLine as String", [](const Value &self, const std::vector<Value> &) {
    StreamData &s = forReading(self, kCls);
    // This method takes characters straight from the file and not through read(), so it has to
    // announce the direction itself.
    turnTo(s, StreamData::Last::Read);
    std::string line;
    for (;;) {
      const int ch = std::fgetc(s.file);
      // EOF can mean an error or the end of the file. At the end, a last line without a line
      // ending is still returned. With nothing left the result is empty, just as for a blank line,
      // so a program tells them apart with EOF.
      if (ch == EOF) {
        if (std::ferror(s.file)) ioError("cannot read", s.path);
        break;
      }
      if (ch == '\n') break;
      if (ch == '\r') {
        const int after = std::fgetc(s.file);
        // After a CR the next character decides: an LF belongs to the same line end and is
        // dropped, anything else is put back to start the next line. So "a\rb" gives "a" and then
        // "b". C guarantees room for one such character.
        if (after != '\n' && after != EOF) std::ungetc(after, s.file);
        break;
      }
      line += static_cast<char>(ch);
    }
    return newText(line, kEncodingUTF8);
  });
  addNative(c, "ReadAll as String", [](const Value &self, const std::vector<Value> &) {
    StreamData &s = forReading(self, kCls);
    std::string all;
    for (;;) {
      // Reads in pieces until one comes back short. A file of exactly 65536 bytes therefore takes
      // a second read, which returns nothing.
      const std::string part = read(s, 65536);
      all += part;
      if (part.size() < 65536) break;
    }
    return newText(all, kEncodingUTF8);
  });
  addNative(c, "EOF as Boolean",
            [](const Value &self, const std::vector<Value> &) { return Value::boolean(atEnd(self, kCls)); });
  addClose(c, kCls);
}

}  // namespace

// The class names given to newStream below must match those registered here, since it finds the
// class by name when a method is called.
void registerFileClasses(HostState &s, ClassInfo &folder) {
  registerBinaryStream(s);
  registerTextInputStream(s);
  registerTextOutputStream(s);

  // Creating replaces a file that is there; the type names a file type, which this system has none of.
  for (const char *decl : {"CreateBinaryFile as BinaryStream", "CreateBinaryFile(fileType as String) as BinaryStream"})
    addNative(folder, decl, [](const Value &self, const std::vector<Value> &) {
      // "w+b" empties an existing file and opens it both ways, so a program can read back what it
      // has just written.
      return newStream("BinaryStream", pathOf(self), "w+b", true, true);
    });
  addNative(folder, "OpenAsBinaryFile as BinaryStream", [](const Value &self, const std::vector<Value> &) {
    return newStream("BinaryStream", pathOf(self), "rb", true, false);
  });
  addNative(folder, "OpenAsBinaryFile(readWrite as Boolean) as BinaryStream",
            [](const Value &self, const std::vector<Value> &a) {
              const bool rw = a[0].toBool();
              // "r+b" keeps the existing content and starts at position 0, so the first writes
              // replace bytes in place. Neither mode creates a missing file.
              return newStream("BinaryStream", pathOf(self), rw ? "r+b" : "rb", true, rw);
            });
  addNative(folder, "CreateTextFile as TextOutputStream", [](const Value &self, const std::vector<Value> &) {
    return newStream("TextOutputStream", pathOf(self), "wb", false, true);
  });
  addNative(folder, "AppendToTextFile as TextOutputStream", [](const Value &self, const std::vector<Value> &) {
    // In append mode each write goes to the end of the file, which is created if it is missing.
    return newStream("TextOutputStream", pathOf(self), "ab", false, true);
  });
  addNative(folder, "OpenAsTextFile as TextInputStream", [](const Value &self, const std::vector<Value> &) {
    return newStream("TextInputStream", pathOf(self), "rb", true, false);
  });
  addNative(folder, "CreateAsFolder", [](const Value &self, const std::vector<Value> &) {
    // The process's umask narrows the 0777. mkdir makes one level only and fails if the name is
    // already taken, so a missing parent or an existing folder raises an IOException.
    if (::mkdir(pathOf(self).c_str(), 0777) != 0) ioError("cannot create the folder", pathOf(self));
    return Value();
  });
  // A file, or a folder that is empty.
  addNative(folder, "Delete", [](const Value &self, const std::vector<Value> &) {
    const std::string &p = pathOf(self);
    struct stat st;
    // lstat does not follow a symbolic link, so a link to a folder is seen as a link and removed
    // with unlink, leaving the folder itself alone.
    if (::lstat(p.c_str(), &st) != 0) ioError("cannot delete", p);
    if ((S_ISDIR(st.st_mode) ? ::rmdir(p.c_str()) : ::unlink(p.c_str())) != 0) ioError("cannot delete", p);
    return Value();
  });
}

}  // namespace host
