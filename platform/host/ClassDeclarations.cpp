// The registry's declarations as host code reads them: one copy of each
// class's parsed records, made when first asked and kept with the class.
#include "HostState.h"

namespace host {
namespace {

// The registry's Param list goes through assign, which converts element by element, so the copy's
// vector need not hold the same type. The last member turns a missing native pointer into a flag.
MethodDeclaration declarationOf(const Method &m) {
  MethodDeclaration d{m.decl.text, m.decl.name, {}, m.decl.result, m.native == nullptr};
  d.params.assign(m.decl.params.begin(), m.decl.params.end());
  return d;
}

// Only the three counts are compared with the newest copy, so a copy stays current until a record
// is added or removed. Editing a record in place makes no new copy.
bool isCurrent(const std::vector<std::unique_ptr<ClassDeclarations>> &copies, const std::vector<Property> &properties,
               const std::vector<Method> &methods, const std::vector<Constant> &constants) {
  if (copies.empty()) return false;
  const ClassDeclarations &d = *copies.back();
  return d.properties.size() == properties.size() && d.methods.size() == methods.size() &&
         d.constants.size() == constants.size();
}

const ClassDeclarations &copyOf(std::vector<std::unique_ptr<ClassDeclarations>> &copies, const std::string &name,
                                bool hostClass, const std::vector<Property> &properties,
                                const std::vector<Method> &methods, const std::vector<Constant> &constants) {
  if (isCurrent(copies, properties, methods, constants)) return *copies.back();
  auto d = std::make_unique<ClassDeclarations>();
  d->name = name;
  d->hostClass = hostClass;
  for (const Property &p : properties) d->properties.push_back({p.name, p.type, p.getter != 0, p.setter != 0});
  for (const Method &m : methods) d->methods.push_back(declarationOf(m));
  d->constants = constants;
  // Older copies stay in the vector, so references handed out earlier remain valid. If a class
  // copied with two methods gains a third, the next call appends a second copy, and the first
  // still lists two.
  copies.push_back(std::move(d));
  return *copies.back();
}

}  // namespace

// The pointers lead into this object's own methods, in declaration order, and live as long as it
// does. An unknown name gives an empty vector.
std::vector<const MethodDeclaration *> ClassDeclarations::overloads(std::string_view method) const {
  std::vector<const MethodDeclaration *> out;
  for (const MethodDeclaration &m : methods)
    if (sameName(m.name, method)) out.push_back(&m);
  return out;
}

const PropertyDeclaration *ClassDeclarations::property(std::string_view name) const {
  for (const PropertyDeclaration &p : properties)
    if (sameName(p.name, name)) return &p;
  return nullptr;
}

const Constant *ClassDeclarations::constant(std::string_view name) const {
  for (const Constant &k : constants)
    if (sameName(k.name, name)) return &k;
  return nullptr;
}

const ClassDeclarations &declarationsOf(ClassInfo &c) {
  return copyOf(c.declared, c.name, c.record == nullptr, c.properties, c.methods, c.constants);
}

const ClassDeclarations &globalDeclarationsOf(HostState &s) {
  // Globals are methods only. These empty lists keep the other two counts at zero, so only a
  // change in the number of globals makes a new copy.
  static const std::vector<Property> kNoProperties;
  static const std::vector<Constant> kNoConstants;
  return copyOf(s.globalsDeclared, "", false, kNoProperties, s.globals, kNoConstants);
}

const ClassDeclarations &Host::declarations(std::string_view className) const {
  ClassInfo *c = state_->findClass(className);
  if (!c) throw Error("no class " + std::string(className));
  return declarationsOf(*c);
}

const ClassDeclarations &Host::globalDeclarations() const { return globalDeclarationsOf(*state_); }

}  // namespace host
