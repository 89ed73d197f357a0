/*
 * Keeps one host current per process and forwards its public calls to the HostState it owns.
 * Construction publishes the host and its state through two globals and then registers the
 * classes; destruction clears both globals. Plugins come in through load, which hands their main
 * function the host's resolver, and loadLibrary ends in the same path after opening a shared
 * library. The remaining calls create values, look up members, report errors and counts, or set
 * switches in the state for faults, logging and the clock.
 */
#include <dlfcn.h>

#include "HostState.h"
#include "LibraryBinding.h"
#include "NativeClasses.h"

namespace host {
namespace {
Host *g_current = nullptr;
}  // namespace

HostState *g_currentState = nullptr;
// Kept outside HostState, so the count is not reset when one host is destroyed and another is
// built.
int64_t g_caughtAtEntryPoints = 0;

void noCurrentHost() { throw Error("no host is current"); }

// A second host throws before either global is touched, and a constructor that throws never runs
// its destructor, so the first host stays current.
Host::Host() : state_(std::make_unique<HostState>()) {
  if (g_current) throw Error("a host is already current");
  g_current = this;
  g_currentState = state_.get();
  registerHostClasses(*state_);
}

// The globals are cleared before state_ is destroyed, since members go after the body; during that
// teardown current() throws.
Host::~Host() {
  g_current = nullptr;
  g_currentState = nullptr;
}

Host &Host::current() {
  if (!g_current) throw Error("no host is current");
  return *g_current;
}

void Host::load(PluginMain main) { main(hostResolver()); }

void Host::loadLibrary(const std::string &path) {
  // A plugin that needs a function nothing provides is refused here with the
  // loader's words, never at its first call of it ("symbol lookup error"
  // ends the process).
  const LibraryFile file = readLibraryFile(path);
  if (!file.unmappable.empty()) throw Error("cannot load plugin " + path + ": " + file.unmappable);
  // RTLD_LOCAL keeps a plugin's symbols from satisfying references in libraries loaded later.
  void *lib = dlopen(path.c_str(), file.bindingMode | RTLD_LOCAL);
  if (!lib) throw Error("cannot load plugin " + path + ": " + dlerror());
  auto main = reinterpret_cast<PluginMain>(dlsym(lib, "REALPluginMain"));
  if (!main) throw Error("plugin " + path + " exports no REALPluginMain");
  // The handle is recorded before the plugin's main runs, so it stays listed even if main throws.
  state_->libraries.push_back(lib);
  load(main);
}

Value Host::call(std::string_view function, Args args) { return callMethod(nullptr, nullptr, function, args); }

Value Host::newObject(std::string_view className, Args args) {
  ClassInfo *c = state_->findClass(className);
  if (!c || (!c->record && !c->makeNative))
    throw Error("no class " + std::string(className) + " to create an instance of");
  Value self = Value::adoptObject(state_->newInstance(*c, c->record ? nullptr : c->makeNative()));
  if (self.isNil()) throw Error("out of memory for a " + std::string(className));
  const MemberIndex::Member *constructor = c->index.find("Constructor", c->properties, c->methods);
  // Without a constructor and without arguments there is nothing to call; arguments force the call
  // even when no constructor was found, so they are not silently dropped.
  if ((constructor && !constructor->methods.empty()) || !args.empty()) callMethod(&self, c, "Constructor", args);
  return self;
}

Value Host::string(std::string_view bytes, uint32_t encoding) {
  StringRecord *s = state_->newString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding);
  if (!s) throw Error("out of memory for a string");
  return Value::adoptString(s);
}

MethodRef Host::method(std::string_view className, std::string_view name) {
  ClassInfo *c = state_->findClass(className);
  if (!c) throw Error("no class " + std::string(className));
  if (!c->index.find(name, c->properties, c->methods))
    throw Error("no method or property " + c->name + "." + std::string(name));
  MethodRef m;
  m.class_ = c;
  m.name_ = std::string(name);
  // Needs class_ and name_ already set.
  m.find();
  return m;
}

int32_t Host::constant(const std::string &className, const std::string &name) const {
  ClassInfo *c = state_->findClass(className);
  if (c)
    for (const Constant &k : c->constants)
      if (sameName(k.name, name)) return k.value;
  throw Error("no constant " + className + "." + name);
}

bool Host::hasClass(const std::string &name) const { return state_->findClass(name) != nullptr; }

// Faults that were only counted become one line on the next read: with 3 pending, a single entry
// naming 3 is appended and the count returns to zero, so reading again adds nothing.
const std::vector<std::string> &Host::errors() const {
  if (state_->unreportedFaults) {
    state_->errors.push_back("entry points caught " + std::to_string(state_->unreportedFaults) +
                             " more exceptions they had no memory to report");
    state_->unreportedFaults = 0;
  }
  return state_->errors;
}

bool Host::hasLostWrites() const { return !state_->lostWrites.empty() || state_->lostWritesUntold != 0; }

// Hands over the list and empties it: two stored messages and an untold count of 5 give three
// entries, after which hasLostWrites() is false.
std::vector<std::string> Host::takeLostWrites() {
  std::vector<std::string> lost;
  lost.swap(state_->lostWrites);
  if (state_->lostWritesUntold)
    lost.push_back("IOException: " + std::to_string(state_->lostWritesUntold) +
                   " more files closed when their streams went could not be written");
  state_->lostWritesUntold = 0;
  return lost;
}

int64_t Host::caughtAtEntryPoints() { return g_caughtAtEntryPoints; }

Accounting Host::accounting() const {
  Accounting a = state_->counts;
  // Classes with no live instances are left out of the map.
  for (auto &c : state_->classes)
    if (c->live) a.liveByClass[c->name] = c->live;
  return a;
}
int64_t Host::liveObjects() const { return state_->counts.liveObjects; }
int64_t Host::liveStrings() const { return state_->counts.liveStrings; }

void Host::record(bool on) { state_->recording = on; }
const std::vector<std::string> &Host::log() const { return state_->log; }
void Host::clearLog() { state_->log.clear(); }

void Host::makeMissing(const std::string &entry) { state_->missingEntries.insert(entry); }
void Host::makeFailing(const std::string &entry) { state_->failingEntries.insert(entry); }
// Class names are stored in lower case, unlike the entry names above, which are kept as given.
void Host::failNewInstance(const std::string &className) { state_->nilClasses.insert(lower(className)); }
void Host::failAllocations(bool on) { state_->blocks.failAll(on); }
// Ends the simulated faults only; recording and a fixed clock stay as set.
void Host::clearFaults() {
  state_->blocks.failAll(false);
  state_->missingEntries.clear();
  state_->failingEntries.clear();
  state_->nilClasses.clear();
  state_->emptyNames = false;
}
void Host::giveEmptyNames(bool on) { state_->emptyNames = on; }
void Host::fixClock(double unixSeconds) {
  state_->clockFixed = true;
  state_->fixedClock = unixSeconds;
}
void Host::useSystemClock() { state_->clockFixed = false; }

}  // namespace host
