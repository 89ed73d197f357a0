// What a wrapper whose Handle names nothing alive must answer: the null
// result of every method and property of its class.
#pragma once

#include <string>

#include "Carriers.h"
#include "Host.h"

namespace robust {

// Calls every method and property of the wrapper's class and expects each
// null result: nil, 0, false; for a box nil or the zero rectangle (the box
// methods wrap Quartz's null rectangle), for a dictionary's List nil or a list
// without entries (the snapshot of an enumeration that found none). Byref variables start out holding a
// live reference (one of `presets`) or a string, so each call also shows the
// variable giving it up. The document class also draws nothing. `what` names
// the case in failures.
void expectNullAnswers(host::Host &host, const host::Value &wrapper, const Carriers &presets,
                       const std::string &what);

}  // namespace robust
