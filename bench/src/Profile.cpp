/*
 * Profiles a command and turns callgrind's figures into Markdown. The command runs once under
 * valgrind; callgrind_annotate then reads the resulting file twice, for own costs and for costs
 * with callees. Own costs add up to the total against which the percentages are taken, and are
 * also summed by library. Both function tables pass through the same filter and name shortening,
 * and each looks up its second percentage in the other listing. Failures come back as a line of
 * text, not as exceptions from the run.
 */
#include "Profile.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "Processes.h"
#include "Statistics.h"
#include "Table.h"

namespace bench {

namespace {

constexpr size_t kTopFunctions = 12;
constexpr size_t kTopLibraries = 8;
constexpr size_t kLongestName = 90;

// One row of the listing: cost in instructions, function still with its file prefix and arguments,
// library without its folder.
struct Line {
  double cost = 0;
  std::string function, library;
};

// Runs the command through the shell. Its exit status is not looked at, so a tool that is not
// installed gives empty output, which annotate turns into no lines.
std::string outputOf(const std::string &command) {
  std::FILE *p = popen(command.c_str(), "r");
  if (!p) return "";
  std::string out;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, got);
  pclose(p);
  return out;
}

// The lines of callgrind_annotate: "  1,234 (12.5%)  file:function [library]".
std::vector<Line> annotate(const std::string &file, bool inclusive) {
  // A threshold of 100 asks for the small functions too; cutting them off would make the total,
  // and so every percentage, wrong.
  const std::string out = outputOf("callgrind_annotate --threshold=100 " +
                                   std::string(inclusive ? "--inclusive=yes " : "") + "'" + file + "' 2>/dev/null");
  std::vector<Line> lines;
  size_t at = out.find("file:function");
  if (at == std::string::npos) return lines;
  // Skips the heading line and the rule under it. From here on, at rests on the newline just
  // before the next row.
  at = out.find('\n', out.find('\n', at) + 1);
  while (at != std::string::npos && at < out.size()) {
    const size_t end = out.find('\n', at + 1);
    const std::string text = out.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    // Advanced before the checks below, so that a skipped line cannot hold up the loop; npos after
    // the last line ends it.
    at = end;
    // In "1,234 (12.5%)  a.c:run [/lib/libx.so]" these marks enclose the cost, the function and
    // the library. The library is searched from the right, since a function's text may hold
    // brackets too.
    const size_t open = text.find(" ("), close = text.find("%)  ");
    const size_t library = text.rfind(" [");
    if (open == std::string::npos || close == std::string::npos || library == std::string::npos) continue;
    std::string number;
    for (char c : text.substr(0, open))
      if (c >= '0' && c <= '9') number += c;
    if (number.empty()) continue;
    Line l;
    l.cost = std::stod(number);
    // The 4 steps over "%)  "; below, the 2 steps over " [" and the 3 also leaves out the closing
    // bracket.
    l.function = text.substr(close + 4, library - close - 4);
    l.library = text.substr(library + 2, text.size() - library - 3);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    l.library = l.library.substr(l.library.rfind('/') + 1);
    lines.push_back(l);
  }
  return lines;
}


// "???:quartz::Registry::add(void const*, ...)" as "quartz::Registry::add".
std::string shortName(std::string f) {
  const size_t file = f.find(':');
  // A first colon that begins "::" belongs to a qualified name, not to a file prefix, so nothing
  // is cut.
  if (file != std::string::npos && f.compare(file, 2, "::") != 0) f = f.substr(file + 1);
  const std::string anonymous = "(anonymous namespace)::";
  // Has to go before the arguments are cut, or its own parenthesis would be taken for the start of
  // them.
  for (size_t a; (a = f.find(anonymous)) != std::string::npos;) f.erase(a, anonymous.size());
  const size_t args = f.find('(');
  if (args != std::string::npos && args > 0) f = f.substr(0, args);
  // 89 bytes and the ellipsis make 90 columns for a plain ASCII name.
  if (f.size() > kLongestName) f = f.substr(0, kLongestName - 1) + "…";
  return f;
}

// Frames that hold everything and say nothing: the start of the program, the
// dynamic linker, recursion's second entries, unnamed addresses, and, with
// callees, the program's own frames and the host's dispatch, which hold
// every plugin call.
bool telling(const Line &l, const std::string &program, bool withCallees) {
  const std::string &f = l.function;
  for (const char *frame : {"below main", "libc_start", "'", "???:0x", "_dl_"})
    if (f.find(frame) != std::string::npos) return false;
  if (f == "???:main" || l.library.find("ld-linux") != std::string::npos) return false;
  if (!withCallees) return true;
  // Applies to the callees table alone: the program's own functions may still appear among the
  // hottest.
  if (l.library == program) return false;
  const std::string name = shortName(f);
  for (const char *frame : {"host::callWith", "host::invoke", "host::callMethod", "host::Value::call",
                            "host::Value::get", "host::Host::call", "_Function_handler"})
    if (name.find(frame) != std::string::npos) return false;
  return true;
}

// The whole must not be 0; profile returns early when the total is.
std::string percent(double part, double whole) { return number(100 * part / whole, 1) + "%"; }

}  // namespace

std::string profile(const std::vector<std::string> &argv, const std::string &outFile) {
  std::vector<std::string> command = {"valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=" + outFile};
  command.insert(command.end(), argv.begin(), argv.end());
  try {
    runProcess(command, false);
  } catch (const std::exception &e) {
    return std::string("No profile: ") + e.what() + "\n";
  }
  const std::vector<Line> self = annotate(outFile, false), inclusive = annotate(outFile, true);
  double total = 0;
  std::map<std::string, double> byLibrary;
  for (const Line &l : self) {
    // Own costs count each instruction once. Costs with callees would count it again in every
    // caller.
    total += l.cost;
    byLibrary[l.library] += l.cost;
  }
  if (total <= 0) return "No profile: callgrind_annotate read nothing from " + outFile + "\n";

  std::vector<std::pair<double, std::string>> libraries;
  for (const auto &entry : byLibrary) libraries.emplace_back(entry.second, entry.first);
  // Sorting through reverse iterators puts the largest cost first.
  std::sort(libraries.rbegin(), libraries.rend());
  Table byLib({"library", "own instructions"});
  for (size_t i = 0; i < libraries.size() && i < kTopLibraries; ++i)
    byLib.row({libraries[i].second, percent(libraries[i].first, total)});

  const std::string program = argv.front().substr(argv.front().rfind('/') + 1);
  std::map<std::string, double> ownCost, withCallees;
  // Keyed by the full function text, so both listings meet on the same name; a function absent
  // from the other one reads as 0.
  for (const Line &l : self) ownCost[l.function] = l.cost;
  for (const Line &l : inclusive) withCallees[l.function] = l.cost;
  Table hottest({"hottest functions", "library", "own", "with callees"});
  size_t shown = 0;
  for (const Line &l : self) {  // callgrind_annotate lists them by cost
    if (shown == kTopFunctions) break;
    if (!telling(l, program, false)) continue;
    hottest.row({"`" + shortName(l.function) + "`", l.library, percent(l.cost, total),
                 percent(withCallees[l.function], total)});
    ++shown;
  }
  Table heaviest({"heaviest functions, callees included", "library", "with callees", "own"});
  shown = 0;
  for (const Line &l : inclusive) {
    if (shown == kTopFunctions) break;
    // Costs above the total, as recursion can produce, would show as more than 100% and are left
    // out.
    if (!telling(l, program, true) || l.cost > total) continue;
    heaviest.row({"`" + shortName(l.function) + "`", l.library, percent(l.cost, total),
                  percent(ownCost[l.function], total)});
    ++shown;
  }
  std::string commandLine;
  for (const std::string &a : argv) commandLine += (commandLine.empty() ? "" : " ") + a;
  return "`" + commandLine + "`, " + number(total / 1e6, 0) + " million instructions:\n\n" + byLib.markdown() +
         "\n" + hottest.markdown() + "\n" + heaviest.markdown();
}

}  // namespace bench
