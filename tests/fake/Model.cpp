/*
 * Owns the one current model and offers the functions through which it is prepared and inspected.
 * The model is made on first use, and reset replaces it whole, so log, registry, served documents
 * and paths go together. Each new model takes the next generation number, which is how an FSRef
 * from an earlier one is told apart.
 */
#include "Model.h"

#include <memory>
#include <stdexcept>

#include "UrlText.h"

namespace fake {
namespace {

unsigned generation = 0;

std::unique_ptr<Model>& current() {
  static std::unique_ptr<Model> model;
  return model;
}

}  // namespace

Model& model() {
  auto& m = current();
  if (!m) m = std::make_unique<Model>(++generation);
  return *m;
}

void Model::record(const char* name, std::initializer_list<CallArg> args) {
  Call call{name, {}};
  call.args.reserve(args.size());
  for (const CallArg& arg : args) call.args.push_back(arg.format(registry));
  log.push_back(std::move(call));
  // The call is logged before the observer runs, so the observer finds it last in the log. The
  // reference it gets holds only until the log grows or is cleared.
  if (observer) observer(log.back());
}

const Document* Model::documentForURL(const std::string& urlText) const {
  // Told apart as resources, so "a%20b" and "a b" name the same file.
  std::string wanted = url::percentDecoded(urlText).value_or(urlText);
  // Documents are tried in the order they are stored, so the first match wins. Text that cannot be
  // decoded is compared as it stands.
  for (const auto& [served, document] : servedURLs)
    if (url::percentDecoded(served).value_or(served) == wanted) return &document;
  return nullptr;
}

const Document* Model::documentForBytes(const std::string& bytes) const {
  for (const auto& [served, document] : servedBytes)
    if (served == bytes) return &document;
  return nullptr;
}

const std::vector<Call>& calls() { return model().log; }

std::vector<std::string> callNames() {
  std::vector<std::string> names;
  for (const Call& call : model().log) names.push_back(call.name);
  return names;
}

void clearCalls() { model().log.clear(); }

void observeCalls(std::function<void(const Call&)> observer) { model().observer = std::move(observer); }

void reset() { current() = std::make_unique<Model>(++generation); }

size_t liveObjects() { return model().registry.heldCount(); }

std::vector<std::string> misuses() { return model().registry.misuses(); }

std::string label(const void* reference) { return model().registry.label(reference); }

void failCall(const std::string& functionName) {
  // An unknown name would sit in the set without ever matching a call, so it is rejected at once.
  if (!isPlatformFunction(functionName))
    throw std::invalid_argument("failCall: no platform function is called " + functionName);
  model().failing.insert(functionName);
}

void addPath(const std::string& path, bool isDirectory) {
  // exists refuses relative paths, so an entry for one could never be found.
  if (path.empty() || path[0] != '/') throw std::invalid_argument("addPath: not an absolute path: " + path);
  model().files.add(path, isDirectory);
}

GrafPtr currentPort() { return static_cast<GrafPtr>(const_cast<void*>(model().currentPort)); }

}  // namespace fake
