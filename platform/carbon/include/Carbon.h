/* The Carbon File Manager as this platform provides it: FSRef names an existing
 * file-system object, FSSpec names an object (existing or not) by its volume,
 * parent directory and Mac Roman name. */
#ifndef XQV_CARBON_H
#define XQV_CARBON_H

#include <stdint.h>

#include "CoreFoundation.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int16_t OSErr;
typedef int32_t OSStatus;

enum {
  noErr = 0,
  paramErr = -50,
  fnfErr = -43, /* file or directory not found */
  dirNFErr = -120,
  bdNamErr = -37
};

typedef struct FSRef {
  uint8_t hidden[80];
} FSRef;

#pragma pack(push, 2)
typedef struct FSSpec {
  int16_t vRefNum;
  int32_t parID;
  unsigned char name[64]; /* Str63: length byte, then Mac Roman bytes */
} FSSpec;
#pragma pack(pop)

typedef struct HFSUniStr255 {
  uint16_t length; /* UTF-16 units, at most 255 */
  UniChar unicode[255];
} HFSUniStr255;

/* noErr when the object that spec names exists; its FSRef is then filled. */
OSErr FSpMakeFSRef(const FSSpec *source, FSRef *newRef);
/* The FSRef of an existing object named by a UTF-8 path; fnfErr when it does not exist. */
OSStatus FSPathMakeRef(const uint8_t *path, FSRef *ref, Boolean *isDirectory);
/* The UTF-8 path of the object an FSRef names, NUL-terminated. */
OSStatus FSRefMakePath(const FSRef *ref, uint8_t *path, uint32_t maxPathSize);

/* Stand-in extension: an FSSpec for a UTF-8 path whose parent directory exists;
 * the object itself need not exist. bdNamErr when the name has no Mac Roman
 * form or is longer than 63 bytes; dirNFErr when the parent is missing. */
OSErr XQVFSpecFromPath(const char *path, FSSpec *spec);

#ifdef __cplusplus
}
#endif
#endif
