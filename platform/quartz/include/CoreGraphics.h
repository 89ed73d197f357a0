/* Quartz as this platform provides it: PDF reading (documents, pages, the object
 * tree), data providers, and bitmap contexts into which a PDF page is drawn.
 *
 * Ownership: Create, Copy and Retain results belong to the caller, who
 * releases them (CGPDFDocumentRelease, CGPDFPageRelease, CGDataProviderRelease,
 * CGContextRelease, CFRelease). Get results are borrowed from their document and
 * stay valid while it lives. Every function accepts null (and a reference it did
 * not hand out) and answers its null result: 0, false, null, the zero rectangle. */
#ifndef XQV_COREGRAPHICS_H
#define XQV_COREGRAPHICS_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef float CGFloat;

typedef struct CGPoint {
  CGFloat x;
  CGFloat y;
} CGPoint;

typedef struct CGSize {
  CGFloat width;
  CGFloat height;
} CGSize;

typedef struct CGRect {
  CGPoint origin;
  CGSize size;
} CGRect;

typedef struct CGPDFDocument *CGPDFDocumentRef;
typedef struct CGPDFPage *CGPDFPageRef;
typedef struct CGPDFDictionary *CGPDFDictionaryRef;
typedef struct CGPDFArray *CGPDFArrayRef;
typedef struct CGPDFObject *CGPDFObjectRef;
typedef struct CGPDFStream *CGPDFStreamRef;
typedef struct CGPDFString *CGPDFStringRef;
typedef struct CGDataProvider *CGDataProviderRef;
typedef struct CGContext *CGContextRef;
typedef struct CGColorSpace *CGColorSpaceRef;

typedef unsigned char CGPDFBoolean;
typedef int32_t CGPDFInteger;
typedef CGFloat CGPDFReal;

typedef enum CGPDFObjectType {
  kCGPDFObjectTypeNull = 1,
  kCGPDFObjectTypeBoolean,
  kCGPDFObjectTypeInteger,
  kCGPDFObjectTypeReal,
  kCGPDFObjectTypeName,
  kCGPDFObjectTypeString,
  kCGPDFObjectTypeArray,
  kCGPDFObjectTypeDictionary,
  kCGPDFObjectTypeStream
} CGPDFObjectType;

typedef enum CGPDFBox { kCGPDFMediaBox = 0, kCGPDFCropBox, kCGPDFBleedBox, kCGPDFTrimBox, kCGPDFArtBox } CGPDFBox;

typedef enum CGPDFDataFormat { CGPDFDataFormatRaw = 0, CGPDFDataFormatJPEGEncoded, CGPDFDataFormatJPEG2000 } CGPDFDataFormat;

typedef void (*CGPDFDictionaryApplierFunction)(const char *key, CGPDFObjectRef value, void *info);
typedef void (*CGDataProviderReleaseDataCallback)(void *info, const void *data, size_t size);

/* Documents. A file: URL (percent-decoded) or a provider's bytes; null when the
 * source is not a PDF or is damaged beyond repair. */
CGPDFDocumentRef CGPDFDocumentCreateWithURL(CFURLRef url);
CGPDFDocumentRef CGPDFDocumentCreateWithProvider(CGDataProviderRef provider);
CGPDFDocumentRef CGPDFDocumentRetain(CGPDFDocumentRef document);
void CGPDFDocumentRelease(CGPDFDocumentRef document);
void CGPDFDocumentGetVersion(CGPDFDocumentRef document, int *majorVersion, int *minorVersion);
bool CGPDFDocumentIsEncrypted(CGPDFDocumentRef document);
bool CGPDFDocumentUnlockWithPassword(CGPDFDocumentRef document, const char *password);
bool CGPDFDocumentIsUnlocked(CGPDFDocumentRef document);
bool CGPDFDocumentAllowsPrinting(CGPDFDocumentRef document);
bool CGPDFDocumentAllowsCopying(CGPDFDocumentRef document);
size_t CGPDFDocumentGetNumberOfPages(CGPDFDocumentRef document);
CGPDFPageRef CGPDFDocumentGetPage(CGPDFDocumentRef document, size_t pageNumber); /* 1-based; borrowed */
CGPDFDictionaryRef CGPDFDocumentGetCatalog(CGPDFDocumentRef document);
CGPDFDictionaryRef CGPDFDocumentGetInfo(CGPDFDocumentRef document);
CGPDFArrayRef CGPDFDocumentGetID(CGPDFDocumentRef document);
/* Document-level twins of the page calls; the zero rectangle and 0 for a number without a page. */
CGRect CGPDFDocumentGetMediaBox(CGPDFDocumentRef document, int page);
CGRect CGPDFDocumentGetCropBox(CGPDFDocumentRef document, int page);
CGRect CGPDFDocumentGetBleedBox(CGPDFDocumentRef document, int page);
CGRect CGPDFDocumentGetTrimBox(CGPDFDocumentRef document, int page);
CGRect CGPDFDocumentGetArtBox(CGPDFDocumentRef document, int page);
int CGPDFDocumentGetRotationAngle(CGPDFDocumentRef document, int page);

/* Pages. */
CGPDFPageRef CGPDFPageRetain(CGPDFPageRef page);
void CGPDFPageRelease(CGPDFPageRef page);
CGPDFDocumentRef CGPDFPageGetDocument(CGPDFPageRef page); /* borrowed */
size_t CGPDFPageGetPageNumber(CGPDFPageRef page);
CGRect CGPDFPageGetBoxRect(CGPDFPageRef page, CGPDFBox box);
int CGPDFPageGetRotationAngle(CGPDFPageRef page);
CGPDFDictionaryRef CGPDFPageGetDictionary(CGPDFPageRef page);

/* Objects. GetValue fills value (a CGPDFBoolean, CGPDFInteger, CGPDFReal,
 * const char * name, or a reference) and answers true when the object has the
 * type; an integer also answers as a real. */
CGPDFObjectType CGPDFObjectGetType(CGPDFObjectRef object);
bool CGPDFObjectGetValue(CGPDFObjectRef object, CGPDFObjectType type, void *value);

/* Dictionaries. Keys are C text; names are delivered decoded, without the slash. */
size_t CGPDFDictionaryGetCount(CGPDFDictionaryRef dict);
bool CGPDFDictionaryGetObject(CGPDFDictionaryRef dict, const char *key, CGPDFObjectRef *value);
bool CGPDFDictionaryGetBoolean(CGPDFDictionaryRef dict, const char *key, CGPDFBoolean *value);
bool CGPDFDictionaryGetInteger(CGPDFDictionaryRef dict, const char *key, CGPDFInteger *value);
bool CGPDFDictionaryGetNumber(CGPDFDictionaryRef dict, const char *key, CGPDFReal *value);
bool CGPDFDictionaryGetName(CGPDFDictionaryRef dict, const char *key, const char **value);
bool CGPDFDictionaryGetString(CGPDFDictionaryRef dict, const char *key, CGPDFStringRef *value);
bool CGPDFDictionaryGetArray(CGPDFDictionaryRef dict, const char *key, CGPDFArrayRef *value);
bool CGPDFDictionaryGetDictionary(CGPDFDictionaryRef dict, const char *key, CGPDFDictionaryRef *value);
bool CGPDFDictionaryGetStream(CGPDFDictionaryRef dict, const char *key, CGPDFStreamRef *value);
/* Calls function once per entry, in a deterministic order, before it returns. */
void CGPDFDictionaryApplyFunction(CGPDFDictionaryRef dict, CGPDFDictionaryApplierFunction function, void *info);

/* Arrays, 0-based. */
size_t CGPDFArrayGetCount(CGPDFArrayRef array);
bool CGPDFArrayGetNull(CGPDFArrayRef array, size_t index);
bool CGPDFArrayGetObject(CGPDFArrayRef array, size_t index, CGPDFObjectRef *value);
bool CGPDFArrayGetBoolean(CGPDFArrayRef array, size_t index, CGPDFBoolean *value);
bool CGPDFArrayGetInteger(CGPDFArrayRef array, size_t index, CGPDFInteger *value);
bool CGPDFArrayGetNumber(CGPDFArrayRef array, size_t index, CGPDFReal *value);
bool CGPDFArrayGetName(CGPDFArrayRef array, size_t index, const char **value);
bool CGPDFArrayGetString(CGPDFArrayRef array, size_t index, CGPDFStringRef *value);
bool CGPDFArrayGetArray(CGPDFArrayRef array, size_t index, CGPDFArrayRef *value);
bool CGPDFArrayGetDictionary(CGPDFArrayRef array, size_t index, CGPDFDictionaryRef *value);
bool CGPDFArrayGetStream(CGPDFArrayRef array, size_t index, CGPDFStreamRef *value);

/* Streams: data with every filter decoded but a final DCTDecode (JPEG) or
 * JPXDecode (JPEG 2000); null when the chain cannot be decoded. */
CGPDFDictionaryRef CGPDFStreamGetDictionary(CGPDFStreamRef stream);
CFDataRef CGPDFStreamCopyData(CGPDFStreamRef stream, CGPDFDataFormat *format);

/* Strings: raw bytes after decryption; text by the PDF text-string rules. */
size_t CGPDFStringGetLength(CGPDFStringRef string);
const unsigned char *CGPDFStringGetBytePtr(CGPDFStringRef string);
CFStringRef CGPDFStringCopyTextString(CGPDFStringRef string);

/* Data providers. */
CGDataProviderRef CGDataProviderCreateWithData(void *info, const void *data, size_t size,
                                               CGDataProviderReleaseDataCallback releaseData);
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data);
CGDataProviderRef CGDataProviderCreateWithFilename(const char *filename);
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url);
CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider);
void CGDataProviderRelease(CGDataProviderRef provider);
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider);

/* Bitmap contexts. The one pixel layout: 8 bits a component, 32 bits a pixel,
 * premultiplied alpha first, in the processor's byte order (what cairo calls
 * ARGB32). The origin is the bitmap's bottom-left corner, y up, one unit a pixel. */
enum {
  kCGImageAlphaPremultipliedFirst = 2,
  kCGBitmapByteOrder32Little = 2 << 12,
  kCGBitmapByteOrder32Big = 4 << 12
};
#if defined(__BIG_ENDIAN__) || (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
enum { kCGBitmapByteOrder32Host = kCGBitmapByteOrder32Big };
#else
enum { kCGBitmapByteOrder32Host = kCGBitmapByteOrder32Little };
#endif

CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void);
void CGColorSpaceRelease(CGColorSpaceRef space);
CGContextRef CGBitmapContextCreate(void *data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, uint32_t bitmapInfo);
CGContextRef CGContextRetain(CGContextRef c);
void CGContextRelease(CGContextRef c);
void CGContextFlush(CGContextRef c);
/* Draws the page's media box, turned by its rotation, into rect (each axis
 * scaled on its own), clipped to the crop box. Nothing for a null context or
 * document, a locked document, or a number without a page. */
void CGContextDrawPDFDocument(CGContextRef c, CGRect rect, CGPDFDocumentRef document, int page);

/* Stand-in extension: Quartz objects (documents, providers, contexts) alive in this process. */
size_t XQVQuartzLiveObjectCount(void);

#ifdef __cplusplus
}
#endif
#endif
