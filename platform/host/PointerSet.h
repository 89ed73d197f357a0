// The addresses of the host's live instances or strings. Every lock, unlock,
// call and result asks whether an address is one the host handed out, so
// membership is one probe into a flat table, and adding or removing a member
// allocates nothing.
#pragma once

#include "AddressTable.h"

namespace host {

using PointerSet = xqv::AddressSet;

}  // namespace host
