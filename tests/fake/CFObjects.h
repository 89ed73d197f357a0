// The Core Foundation objects of the model: strings, data and URLs.
#ifndef XQV_FAKE_CF_OBJECTS_H
#define XQV_FAKE_CF_OBJECTS_H

#include <string>
#include <utility>

#include "CoreFoundation.h"
#include "Entity.h"

namespace fake {

class Registry;

class CFStringObject : public Entity {
 public:
  CFStringObject(std::u16string text, bool isMutable)
      : Entity(Kind::CFString), text(std::move(text)), isMutable(isMutable) {}
  CFStringRef ref() { return reinterpret_cast<CFStringRef>(&self); }

  std::u16string text;
  bool isMutable;
};

class CFDataObject : public Entity {
 public:
  explicit CFDataObject(std::string bytes) : Entity(Kind::CFData), bytes(std::move(bytes)) {}
  CFDataRef ref() { return reinterpret_cast<CFDataRef>(&self); }

  std::string bytes;
};

class CFUrlObject : public Entity {
 public:
  explicit CFUrlObject(std::string text) : Entity(Kind::Url), text(std::move(text)) {}
  CFURLRef ref() { return reinterpret_cast<CFURLRef>(&self); }
  void onFree() override;

  std::string text;
  // Made on first CFURLGetString and owned by the URL, which holds one reference of it.
  CFStringObject* string = nullptr;
};

// New objects, retain count 1: the caller releases them.
CFStringObject& newString(Registry& registry, std::u16string text, bool isMutable = false);
CFDataObject& newData(Registry& registry, std::string bytes);
CFUrlObject& newUrl(Registry& registry, std::string text);

}  // namespace fake

#endif
