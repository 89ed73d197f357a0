// The records of the eight classes, the two class extensions and the two global
// methods, in the order the entry point registers them. Each lives in the file
// of its class.
#pragma once

#include <cstddef>

#include "plugin/HostBinding.h"

namespace xqv {

extern ClassDefinition DocumentClass;        // Document.cpp
extern ClassDefinition PageClass;            // Page.cpp
extern ClassDefinition DictionaryClass;      // Dictionary.cpp
extern ClassDefinition StringClass;          // String.cpp
extern ClassDefinition ObjectClass;          // Object.cpp
extern ClassDefinition DictionaryListClass;  // DictionaryList.cpp
extern ClassDefinition ArrayClass;           // Array.cpp
extern ClassDefinition StreamClass;          // Stream.cpp

extern ClassDefinition GraphicsExtension;    // pdf/GraphicsExtension.cpp
extern ClassDefinition FolderItemExtension;  // Document.cpp
extern MethodDefinition GlobalMethods[];     // Document.cpp
extern const size_t GlobalMethodCount;

}  // namespace xqv
