/* Core Foundation as this platform provides it: reference counting, strings
 * (UTF-16 inside), data and URLs. Every function accepts null where it takes a
 * reference and then answers its null result (0, false, null). */
#ifndef XQV_COREFOUNDATION_H
#define XQV_COREFOUNDATION_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef int32_t CFIndex;
typedef uint16_t UniChar;
typedef uint32_t CFStringEncoding;
typedef const void *CFTypeRef;
typedef const struct __CFAllocator *CFAllocatorRef; /* only null, the default, is used */
typedef const struct __CFString *CFStringRef;
typedef struct __CFString *CFMutableStringRef;
typedef const struct __CFData *CFDataRef;
typedef const struct __CFURL *CFURLRef;

typedef struct CFRange {
  CFIndex location;
  CFIndex length;
} CFRange;

enum {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingUnicode = 0x0100, /* UTF-16 in the processor's byte order */
  kCFStringEncodingISOLatin1 = 0x0201,
  kCFStringEncodingWindowsLatin1 = 0x0500,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUTF8 = 0x08000100
};

typedef enum {
  kCFStringNormalizationFormD = 0,
  kCFStringNormalizationFormKD = 1,
  kCFStringNormalizationFormC = 2,
  kCFStringNormalizationFormKC = 3
} CFStringNormalizationForm;

/* Retain adds a reference and answers its argument; release drops one and
 * frees the object with the last. */
CFTypeRef CFRetain(CFTypeRef cf);
void CFRelease(CFTypeRef cf);
CFIndex CFGetRetainCount(CFTypeRef cf);

/* Strings. Each Create function answers a new string that the caller releases,
 * or null: text that is not valid in the encoding, or an encoding that is not
 * one of the five above (UTF-16 only through CreateWithCharacters). */
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char *cStr, CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar *chars, CFIndex numChars);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const uint8_t *bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef alloc, CFIndex maxLength, CFStringRef theString);
void CFStringNormalize(CFMutableStringRef theString, CFStringNormalizationForm theForm);
CFIndex CFStringGetLength(CFStringRef theString); /* in UTF-16 units */
UniChar CFStringGetCharacterAtIndex(CFStringRef theString, CFIndex idx);
void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar *buffer);
/* The text and its NUL into buffer; false when they do not fit in bufferSize
 * bytes or a character has no form in the encoding. */
Boolean CFStringGetCString(CFStringRef theString, char *buffer, CFIndex bufferSize, CFStringEncoding encoding);

/* Data: an immutable copy of bytes. */
CFDataRef CFDataCreate(CFAllocatorRef alloc, const uint8_t *bytes, CFIndex length);
const uint8_t *CFDataGetBytePtr(CFDataRef theData); /* borrowed; valid while the data lives */
CFIndex CFDataGetLength(CFDataRef theData);

/* URLs. CreateWithString answers null for text that is no valid URL (RFC 3986).
 * CreateFromFSRef answers the file: URL of the object the FSRef names. */
struct FSRef;
CFURLRef CFURLCreateWithString(CFAllocatorRef alloc, CFStringRef urlString, CFURLRef baseURL);
CFURLRef CFURLCreateFromFSRef(CFAllocatorRef alloc, const struct FSRef *fsRef);
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const uint8_t *buffer, CFIndex bufLen,
                                                 Boolean isDirectory);
/* The last path component is percent-encoded and appended; a directory URL ends in '/'. */
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory);
CFStringRef CFURLGetString(CFURLRef anURL); /* borrowed from the URL */
/* The percent-decoded path of a file: URL, NUL-terminated; false for other schemes or when it does not fit. */
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t *buffer, CFIndex maxBufLen);

/* Stand-in extension: Core Foundation objects alive in this process. */
CFIndex XQVCFLiveObjectCount(void);

#ifdef __cplusplus
}
#endif
#endif
