/*
 * Registers the plugin's classes, extensions and global methods with the host. XQVPluginMain
 * passes the static table from pluginRecords to pluginMain, which binds the resolver, announces
 * the version and then walks the table. The registration calls reach the host through hostBinding,
 * so its start has to run before them.
 */
#include "Registration.h"

#include "pdf/Classes.h"

namespace xqv {

void registerRecords(const RecordSet &r) {
  for (size_t i = 0; i < r.classCount; ++i) {
    r.classes[i]->dataSize = roundedDataSize(r.classes[i]->dataSize);
    rb::RegisterClass(r.classes[i]);
  }
  for (size_t i = 0; i < r.extensionCount; ++i) rb::RegisterClassExtension(r.extensions[i]);
  for (size_t i = 0; i < r.globalCount; ++i) rb::RegisterMethod(&r.globals[i]);
}

void pluginMain(Resolver given, const RecordSet &records) {
  // A host without these answers gets nothing rather than a call through null.
  Resolver resolver = lastingResolver(given);
  // Runs before the null test, so that even a failed start forgets the addresses cached by an
  // earlier one.
  hostBinding::start(resolver);
  if (!resolver) return;
  announceVersion(resolver);
  registerRecords(records);
}

const RecordSet &pluginRecords() {
  static ClassDefinition *const classes[] = {
      &DocumentClass, &PageClass, &DictionaryClass, &StringClass,
      &ObjectClass, &DictionaryListClass, &ArrayClass, &StreamClass,
  };
  static ClassDefinition *const extensions[] = {&GraphicsExtension, &FolderItemExtension};
  static const RecordSet records = {classes, countOf(classes), extensions, countOf(extensions),
                                    GlobalMethods, GlobalMethodCount};
  return records;
}

}  // namespace xqv

extern "C" void XQVPluginMain(xqv::Resolver resolver) { xqv::pluginMain(resolver, xqv::pluginRecords()); }
