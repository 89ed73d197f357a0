// CGPDFDictionaryListXQV: a snapshot of a dictionary's keys (host strings
// marked ASCII) and values (CGPDFObjectXQV wrappers), read by index.
//
// References per entry: each key and value enters its list with the reference
// its creation gave plus the lock the append takes. The creation's reference is
// given back as soon as the entry is in its list, so the list holds exactly one
// per entry, which Close gives back; a refused entry is released once.
#include "pdf/DictionaryList.h"

#include <cstring>

#include "convert/Text.h"
#include "pdf/Classes.h"
#include "pdf/RefList.h"
#include "pdf/Wrapper.h"

namespace xqv {
namespace {

struct DictionaryListData {
  RefNode *keys;
  RefNode *values;
  REALobject document;  // locked once, or nil
};
static_assert(sizeof(DictionaryListData) == 12, "DictionaryListData is 12 bytes");

RefNode *PendingKeys = nullptr;
RefNode *PendingValues = nullptr;
CGPDFDictionaryApplierFunction g_applier = nullptr;

DictionaryListData &dataOfList(REALobject self) { return *dataOf<DictionaryListData>(self, DictionaryListClass); }

void CollectEntry(const char *key, CGPDFObjectRef value, void *info) {
  REALstring keyString = key ? StringFromBytes(key, static_cast<int32_t>(std::strlen(key)), kEncodingASCII) : nullptr;
  REALobject valueObject = NewObject(value, static_cast<REALobject>(info));
  if (valueObject) {
    ValueList::Append(PendingValues, valueObject);  // on success the list holds its own lock
    rb::UnlockObject(valueObject);
  }
  if (keyString) {
    KeyList::Append(PendingKeys, keyString);
    rb::UnlockString(keyString);
  }
}

int32_t Count(REALobject self) {
  const DictionaryListData &d = dataOfList(self);
  const int32_t keys = KeyList::Count(d.keys), values = ValueList::Count(d.values);
  return values < keys ? values : keys;
}

REALstring Key(REALobject self, int32_t index) { return KeyList::At(dataOfList(self).keys, index); }
REALobject Value(REALobject self, int32_t index) { return ValueList::At(dataOfList(self).values, index); }

// Also the destructor: after it the list has no entries and no document.
void Close(REALobject self) {
  DictionaryListData &d = dataOfList(self);
  ValueList::Free(d.values);
  KeyList::Free(d.keys);
  if (d.document) {
    REALobject document = d.document;
    d.document = nullptr;
    rb::UnlockObject(document);
  }
}

PropertyDefinition properties[] = {
    getterProperty("Count", "Integer", fn(Count)),
    standardProperty("Document", "CGPDFDocumentXQV", 8, false),
};

MethodDefinition methods[] = {
    methodRecord(fn(Close), "Close"),
    methodRecord(fn(Key), "Key(index as integer) as string"),
    methodRecord(fn(Value), "Value(index as integer) as CGPDFObjectXQV"),
};

}  // namespace

ClassDefinition DictionaryListClass =
    classRecord("CGPDFDictionaryListXQV", sizeof(DictionaryListData), fn(Close), properties, countOf(properties),
                methods, countOf(methods), nullptr, 0);

REALobject ListDictionary(CGPDFDictionaryRef dict, REALobject document) {
  if (!g_applier) g_applier = CollectEntry;
  // The lists of the previous call belong to the list object that received them.
  PendingKeys = nullptr;
  PendingValues = nullptr;
  if (dict) {
    CGPDFDictionaryApplyFunction(dict, g_applier, document);
    if (ValueList::Count(PendingValues) == KeyList::Count(PendingKeys)) {
      if (REALobject list = rb::NewInstance("CGPDFDictionaryListXQV")) {
        DictionaryListData &d = dataOfList(list);
        d.keys = PendingKeys;
        d.values = PendingValues;
        d.document = document;
        if (document) rb::LockObject(document);
        return list;
      }
    }
  }
  KeyList::Free(PendingKeys);
  ValueList::Free(PendingValues);
  return nullptr;
}

}  // namespace xqv
