/*
 * Answers whether a string names one of the platform functions that a test may ask to fail. The
 * names sit in one constant table with internal linkage, and the lookup compares the given text
 * with its entries from front to back. Nothing here is changed at run time, so the lookup may be
 * called at any moment and in any order. The table has no stated size and no end marker: its
 * bounds come from the array itself, so a name can be added on any row without touching the
 * lookup.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include "Model.h"

namespace fake {
namespace {

// Every function of the four platform headers, so that failCall can
// refuse a misspelt name instead of silently failing nothing.
const char* const kFunctions[] = {
    "CFDataCreate", "CFDataGetBytePtr", "CFDataGetLength", "CFGetRetainCount", "CFRelease", "CFRetain",
    "CFStringCreateMutableCopy", "CFStringCreateWithBytes", "CFStringCreateWithCString",
    "CFStringCreateWithCharacters", "CFStringGetCString", "CFStringGetCharacterAtIndex",
    "CFStringGetCharacters", "CFStringGetLength", "CFStringNormalize", "CFURLCreateCopyAppendingPathComponent",
    "CFURLCreateFromFSRef", "CFURLCreateFromFileSystemRepresentation", "CFURLCreateWithString",
    "CFURLGetFileSystemRepresentation", "CFURLGetString", "CGBitmapContextCreate", "CGColorSpaceCreateDeviceRGB",
    "CGColorSpaceRelease", "CGContextDrawPDFDocument", "CGContextFlush", "CGContextRelease", "CGContextRetain",
    "CGDataProviderCopyData", "CGDataProviderCreateWithCFData", "CGDataProviderCreateWithData",
    "CGDataProviderCreateWithFilename", "CGDataProviderCreateWithURL", "CGDataProviderRelease",
    "CGDataProviderRetain", "CGPDFArrayGetArray", "CGPDFArrayGetBoolean", "CGPDFArrayGetCount",
    "CGPDFArrayGetDictionary", "CGPDFArrayGetInteger", "CGPDFArrayGetName", "CGPDFArrayGetNull",
    "CGPDFArrayGetNumber", "CGPDFArrayGetObject", "CGPDFArrayGetStream", "CGPDFArrayGetString",
    "CGPDFDictionaryApplyFunction", "CGPDFDictionaryGetArray", "CGPDFDictionaryGetBoolean",
    "CGPDFDictionaryGetCount", "CGPDFDictionaryGetDictionary", "CGPDFDictionaryGetInteger",
    "CGPDFDictionaryGetName", "CGPDFDictionaryGetNumber", "CGPDFDictionaryGetObject", "CGPDFDictionaryGetStream",
    "CGPDFDictionaryGetString", "CGPDFDocumentAllowsCopying", "CGPDFDocumentAllowsPrinting",
    "CGPDFDocumentCreateWithProvider", "CGPDFDocumentCreateWithURL", "CGPDFDocumentGetArtBox",
    "CGPDFDocumentGetBleedBox", "CGPDFDocumentGetCatalog", "CGPDFDocumentGetCropBox", "CGPDFDocumentGetID",
    "CGPDFDocumentGetInfo", "CGPDFDocumentGetMediaBox", "CGPDFDocumentGetNumberOfPages", "CGPDFDocumentGetPage",
    "CGPDFDocumentGetRotationAngle", "CGPDFDocumentGetTrimBox", "CGPDFDocumentGetVersion",
    "CGPDFDocumentIsEncrypted", "CGPDFDocumentIsUnlocked", "CGPDFDocumentRelease", "CGPDFDocumentRetain",
    "CGPDFDocumentUnlockWithPassword", "CGPDFObjectGetType", "CGPDFObjectGetValue", "CGPDFPageGetBoxRect",
    "CGPDFPageGetDictionary", "CGPDFPageGetDocument", "CGPDFPageGetPageNumber", "CGPDFPageGetRotationAngle",
    "CGPDFPageRelease", "CGPDFPageRetain", "CGPDFStreamCopyData", "CGPDFStreamGetDictionary",
    "CGPDFStringCopyTextString", "CGPDFStringGetBytePtr", "CGPDFStringGetLength", "DisposeGWorld",
    "FSPathMakeRef", "FSRefMakePath", "FSpMakeFSRef", "GetPort", "NewGWorldFromPtr", "QDBeginCGContext",
    "QDEndCGContext", "SetPort", "XQVCFLiveObjectCount", "XQVFSpecFromPath", "XQVQuartzLiveObjectCount",
};

}  // namespace

// The match is exact, with case and length both counting: "CGPDFDocumentGetPage" is found, while
// "CGPDFDocumentGetPages" and the empty string are not. A platform function missing from the table
// is refused just like a misspelt one, so a new function needs its row here too.
bool isPlatformFunction(const std::string& name) {
  // Each comparison is between a std::string and a C string, so it looks at the characters and not
  // at the pointers.
  return std::find(std::begin(kFunctions), std::end(kFunctions), name) != std::end(kFunctions);
}

}  // namespace fake
