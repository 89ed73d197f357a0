// The object tree on the fake platform: a document whose catalog holds one
// entry of every kind, the same values again in an array, and the typed
// getters described as data so that every test can run over all of them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "tests/support/HostTest.h"

namespace tree {

// Who answers a typed getter: a dictionary by key, an array by index, or an
// object wrapper for itself.
enum class Holder { Dictionary, Array, Object };
const char *holderName(Holder h);
void PrintTo(Holder h, std::ostream *os);

// One typed getter and the entries of the tree it reads.
struct GetterKind {
  const char *method;   // "StreamValue"
  const char *quartz;   // what follows CGPDFDictionaryGet / CGPDFArrayGet: "Stream"
  const char *varType;  // the byref variable's type
  const char *key;      // catalog entry of this kind
  int32_t index;        // the same value's position in "Items"
  const char *failKey;  // an entry the getter finds nothing of its kind in
  int32_t failIndex;
  bool isReference() const;  // a string or wrapper variable, as opposed to a scalar one
  bool isWrapper() const;    // a wrapper variable
};

// The nine getters, ObjectValue last; the object class has all but ObjectValue.
const std::vector<GetterKind> &getterKinds();
const GetterKind &getterKind(const std::string &method);  // throws for an unknown one
bool hasGetter(Holder h, const GetterKind &k);
// The one Quartz function a getter of kind k on h calls.
std::string quartzFunction(Holder h, const GetterKind &k);

// What the tree's values are, as the getters must deliver them.
constexpr uint8_t kBooleanByte = 7;  // neither 0 nor 1, so mapping would show
constexpr int32_t kInteger = -42;
constexpr float kReal = 0.1f;
const std::string &nameBytes();      // with a byte above 127 and a blank

// Built on the fake since its last reset(); references borrowed from the model.
struct Tree {
  CGPDFObjectRef boolean, integer, real, name, string, array, dict, stream, null, items, catalog;
  Tree();
  // The Quartz reference a successful getter of this kind wraps, as Handle reads it.
  int32_t handleFor(const GetterKind &k) const;
  int32_t itemCount() const { return 9; }
};

// A Quartz reference as the Handle property reads it.
int32_t handleOf(const void *quartzRef);

class TreeFake : public PluginTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new document object, the only owner of a fresh fake document, which
  // is released when the last wrapper of it goes. New: the Value owns it.
  host::Value openDocument(const fake::Document &answers);
  // A document whose catalog is the tree's.
  host::Value openTree(const Tree &t);

  // The catalog and its "Items" array as wrappers. New: the Value owns each.
  host::Value catalogOf(const host::Value &document);
  host::Value itemsOf(const host::Value &document);
  // The receiver of a getter of kind k: the catalog, the "Items" array, or an
  // object wrapper of the entry (found or not, as `found` says). New: the
  // Value owns it.
  host::Value holderFor(const host::Value &document, Holder h, const GetterKind &k, bool found);
  // Calls the getter, addressed at the entry that finds a value (or not).
  bool callGetter(const host::Value &holder, Holder h, const GetterKind &k, bool found, host::Var &variable);

  // The host's log without the look-ups of entry points.
  std::vector<std::string> hostCalls() const;
};

}  // namespace tree
