/*
 * Makes Core Foundation objects in the registry and drops a freed URL's share of its string.
 */
#include "CFObjects.h"

#include "Model.h"

namespace fake {

// The string exists only if CFURLGetString was called, which also set the share given up here.
void CFUrlObject::onFree() {
  if (string) model().registry.releaseShare(*string);
}

CFStringObject& newString(Registry& registry, std::u16string text, bool isMutable) {
  return registry.make<CFStringObject>(std::move(text), isMutable);
}

CFDataObject& newData(Registry& registry, std::string bytes) { return registry.make<CFDataObject>(std::move(bytes)); }

CFUrlObject& newUrl(Registry& registry, std::string text) { return registry.make<CFUrlObject>(std::move(text)); }

}  // namespace fake
