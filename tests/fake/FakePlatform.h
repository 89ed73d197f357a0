// The fake platform: an in-memory model behind the Core Foundation, Carbon,
// Quartz and QuickDraw C interfaces, built by a test, with a log of every call.
//
// A test links this library instead of the real platform. It builds the answers
// it wants (documents, pages, PDF objects, paths), runs the code under test, then
// reads the log and the live counts. The model is one per process and is not
// thread-safe: a test drives it from one thread.
//
// References in the log are named by kind and a number that one counter hands
// out, in the order things are made since the last reset(): a built PDF object,
// a document reference (its pages take the next numbers, in page order), a CF
// object, a provider, a context, a port, a colour space. A PDF object keeps its
// number under both of its references: "object3" as a CGPDFObjectRef, "dict3" as
// the CGPDFDictionaryRef of the same dictionary. A reference that was freed keeps
// its name with " (freed)" after it; a pointer the model never handed out is
// written in hexadecimal ("0x1234").
#ifndef XQV_FAKE_PLATFORM_H
#define XQV_FAKE_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Carbon.h"
#include "CoreFoundation.h"
#include "CoreGraphics.h"
#include "QuickDraw.h"

namespace fake {

// One platform call: its C name and its arguments, formatted as the header
// above says; integers in decimal, C text quoted ("\"text\""), rectangles
// "(x, y, w, h)" with %g, booleans true/false, any other caller address
// (out-parameters, buffers, callbacks, info pointers) "&", null as "null".
struct Call {
  std::string name;
  std::vector<std::string> args;
  bool operator==(const Call& other) const { return name == other.name && args == other.args; }
};

// GoogleTest shows a call as the log line it is: CGPDFDocumentGetPage(doc1, 2).
inline void PrintTo(const Call& call, std::ostream* os) {
  *os << call.name << "(";
  for (size_t i = 0; i < call.args.size(); ++i) *os << (i ? ", " : "") << call.args[i];
  *os << ")";
}

// The log since the last reset() or clearCalls(), in call order. Borrowed:
// valid until the next platform call, clearCalls() or reset().
const std::vector<Call>& calls();
std::vector<std::string> callNames();
void clearCalls();

// Called with each call as it is logged, until replaced (null stops it) or
// reset(): what a test needs to put the platform's calls in one order with
// another log of its own, such as the host's.
void observeCalls(std::function<void(const Call&)> observer);

// Drops the whole model and the log: every reference handed out becomes
// unknown, numbering restarts at 1, failing calls and paths are forgotten.
void reset();

// Objects the code under test holds: documents, providers, contexts, colour
// spaces and CF objects alive, and pages retained beyond their document's own
// reference. Ports and built PDF objects are not counted.
size_t liveObjects();

// What the model noticed going wrong, one line each, since the last reset():
// a release below zero, a borrowed reference released by its borrower, a freed
// reference used again, a reference of one kind passed as another.
std::vector<std::string> misuses();

// The log name of a reference ("doc1", "object3", "null", "0x1234").
std::string label(const void* reference);

// PDF objects. Each builder makes a new object, owned by the model until
// reset(), and answers the reference Quartz hands out for it. Builders throw
// std::invalid_argument for a reference this model did not build.
CGPDFObjectRef null();
CGPDFObjectRef boolean(uint8_t byteValue);  // delivered as this very byte, not mapped to 0/1
CGPDFObjectRef integer(int32_t value);
CGPDFObjectRef real(float value);
CGPDFObjectRef name(const std::string& bytes);  // "" is the empty name
// bytes: what GetBytePtr/GetLength answer; text: what CopyTextString answers.
CGPDFObjectRef string(const std::string& bytes, const std::u16string& text);
CGPDFObjectRef array(std::vector<CGPDFObjectRef> items);
// Entries keep their order, which the applier follows; "" is a valid key; the
// first entry with a key is the one the getters find.
CGPDFObjectRef dictionary(std::vector<std::pair<std::string, CGPDFObjectRef>> entries);
// dictionary: a built dictionary or null. CopyData answers data and format, or
// null when decodable is false.
CGPDFObjectRef stream(CGPDFObjectRef dictionary, const std::string& data, CGPDFDataFormat format,
                      bool decodable = true);
// The typed reference of a built object, null when it has another type.
// Borrowed from the model, like the object, until reset().
CGPDFDictionaryRef asDictionary(CGPDFObjectRef object);
CGPDFArrayRef asArray(CGPDFObjectRef object);
CGPDFStreamRef asStream(CGPDFObjectRef object);
CGPDFStringRef asString(CGPDFObjectRef object);

struct Page {
  CGRect boxes[5] = {};  // indexed by CGPDFBox
  int rotation = 0;
  CGPDFObjectRef dictionary = nullptr;
};

struct Document {
  int major = 1, minor = 4;
  bool encrypted = false, unlocked = true, allowsPrinting = true, allowsCopying = true;
  std::string password;  // UnlockWithPassword(password) answers true and unlocks
  std::vector<Page> pages;
  CGPDFObjectRef catalog = nullptr, info = nullptr, id = nullptr;  // dictionary, dictionary, array
  CGRect documentBoxes[5] = {};  // what CGPDFDocumentGet*Box answers for every page number that has a page
  int documentRotation = 0;      // what CGPDFDocumentGetRotationAngle answers for those numbers
};

// CGPDFDocumentCreateWithURL answers a new document of this model for a URL
// whose text equals urlText once both are percent-decoded; each call makes a
// new reference, retain count 1, with a lock state of its own.
void serveURL(const std::string& urlText, const Document& document);
// CGPDFDocumentCreateWithProvider does the same for a provider whose bytes equal
// bytes (or whose file or URL was served with serveURL).
void serveBytes(const std::string& bytes, const Document& document);
// A new document reference, retain count 1, not logged. New: the caller releases it.
CGPDFDocumentRef openDocument(const Document& document);
// Current retain counts; 0 for a freed reference. A page's count includes the one its document holds.
int retainCount(CGPDFDocumentRef document);
int retainCount(CGPDFPageRef page);

// Core Foundation inspection, not logged. Each throws std::invalid_argument
// for a reference that is null, unknown or freed.
std::u16string text(CFStringRef string);
std::string urlText(CFURLRef url);
std::string bytes(CFDataRef data);

// Carbon: the absolute paths that exist. Every folder above an added path
// exists too, and so does "/". FSPathMakeRef succeeds for existing paths;
// XQVFSpecFromPath for any path whose parent folder exists.
void addPath(const std::string& path, bool isDirectory = false);

// Makes the named platform function answer its null result (or its error
// code) until reset(); the call is still logged. Throws std::invalid_argument
// for a name that is no function of the platform.
void failCall(const std::string& functionName);

// QuickDraw: the current port (null until one is set). Borrowed: valid until DisposeGWorld.
GrafPtr currentPort();

}  // namespace fake

#endif
