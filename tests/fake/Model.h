// The one model behind every platform function: what the test built, what the
// code under test made, and the log of its calls.
#ifndef XQV_FAKE_MODEL_H
#define XQV_FAKE_MODEL_H

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CallArg.h"
#include "FakePlatform.h"
#include "FileSystem.h"
#include "Registry.h"

namespace fake {

class Model {
 public:
  explicit Model(unsigned generation) : files(generation) {}

  void record(const char* name, std::initializer_list<CallArg> args);
  bool fails(const char* name) const { return failing.count(name) != 0; }
  // What a test served for this URL text or these bytes, or null.
  const Document* documentForURL(const std::string& urlText) const;
  const Document* documentForBytes(const std::string& bytes) const;

  Registry registry;
  std::vector<Call> log;
  std::function<void(const Call&)> observer;
  std::set<std::string> failing;
  // Served documents by percent-decoded URL text, and by provider bytes.
  std::vector<std::pair<std::string, Document>> servedURLs;
  std::vector<std::pair<std::string, Document>> servedBytes;
  FileSystem files;
  const void* currentPort = nullptr;  // a port reference, or null
};

// Borrowed: valid until reset().
Model& model();

bool isPlatformFunction(const std::string& name);

}  // namespace fake

#endif
