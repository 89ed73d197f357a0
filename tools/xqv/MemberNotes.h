// One sentence for each member of the classes in the host's registry, the
// host's own and the plugins': what it gives, and what it gives or raises
// when it cannot. xqv classes shows each under the member's declarations.
#pragma once

#include <string>

namespace xqv_tool {

// The note on a class's member by name, overloads alike (className "" for a
// global method); null for a member the table does not know.
const char *memberNote(const std::string &className, const std::string &member);

}  // namespace xqv_tool
