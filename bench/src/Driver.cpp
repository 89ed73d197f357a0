// bench_run: runs every benchmark, prints the results as Markdown tables and
// writes them to a file whose header names the machine's processor and the
// date. Every figure is the median of several runs with their spread; every
// comparison is of two things run side by side in the same rounds (in each
// round every contender runs once, the order turned by one from round to
// round), and its ratio is the median of the rounds' ratios.
//
//   bench_run --bin DIR --inputs DIR --work DIR --out FILE --xqv PROGRAM [--examples DIR]
//             [--runs N] [--quick] [--no-profiles] [--only GROUP]
//
// --xqv: the xqv program of the main build; --examples: tools/basic/examples,
// for the figures of the example programs (left out without it).
// DIR of --bin holds the bench_* programs, --inputs what bench_make_inputs
// made (and census.txt, its output), --work takes the drawn PNG files.
// --quick: three runs, and the dictionary of 100,000 entries left out; for
// trying the command, not for figures. --no-profiles: no callgrind profiles
// of the paths whose goals are missed. --only: one group of figures, one of
// tree (the walks and their scaling), drawing, opening (and its memory),
// memory (over whole walks), dispatch, objects, dictionaries, appends.
#include <sys/utsname.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Processes.h"
#include "Profile.h"
#include "Statistics.h"
#include "Table.h"

namespace {

using bench::Series;
using bench::describe;
using bench::number;
using Args = std::vector<std::string>;

struct Config {
  std::string bin, inputs, work, out;
  std::string xqv;       // the xqv program of the main build
  std::string examples;  // the example programs; "": their figures left out
  int runs = 5;
  bool quick = false;
  bool profiles = true;
  std::string only;  // one group of benchmarks (--only), or "" for all
  bool includes(const std::string &group) const { return only.empty() || only == group; }
};

// ---- reading what the programs print

// The number after "name=" in text; throws when there is none.
double field(const std::string &text, const std::string &name) {
  size_t at = 0;
  while ((at = text.find(name + "=", at)) != std::string::npos) {
    if (at == 0 || text[at - 1] == ' ' || text[at - 1] == '\n') return std::atof(text.c_str() + at + name.size() + 1);
    at += name.size();
  }
  throw std::runtime_error("no " + name + "= in: " + text);
}

std::string firstLine(const std::string &text) { return text.substr(0, text.find('\n')); }

// Every line starting with prefix, the prefix left out.
std::vector<std::string> linesStarting(const std::string &text, const std::string &prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

// ---- running side by side

using Figure = std::function<double(const bench::RunResult &)>;

double wallTime(const bench::RunResult &r) { return r.wall; }

struct Contender {
  Contender() = default;
  Contender(std::string l, Args a, bool keep = true, Figure f = wallTime)
      : label(std::move(l)), argv(std::move(a)), keepOutput(keep), figure(std::move(f)) {}

  std::string label;
  Args argv;
  bool keepOutput = true;
  Figure figure = wallTime;  // the figure of one run: the process's wall time unless said otherwise
  std::vector<double> values;  // one a round
  std::vector<std::string> outputs;
  Series series() const {
    Series s;
    for (double v : values) s.add(v);
    return s;
  }
};

void sideBySide(const std::string &what, std::vector<Contender *> contenders, int rounds) {
  const size_t n = contenders.size();
  for (int r = 0; r < rounds; ++r) {
    std::fprintf(stderr, "\r  %s: round %d of %d   ", what.c_str(), r + 1, rounds);
    std::fflush(stderr);
    for (size_t k = 0; k < n; ++k) {
      Contender &c = *contenders[(k + static_cast<size_t>(r)) % n];
      const bench::RunResult result = bench::runProcess(c.argv, c.keepOutput);
      c.values.push_back(c.figure(result));
      c.outputs.push_back(result.out);
    }
  }
  std::fprintf(stderr, "\r  %s: %d rounds done        \n", what.c_str(), rounds);
}

// The rounds' ratios a / b.
Series ratio(const Contender &a, const Contender &b) {
  Series s;
  for (size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) s.add(a.values[i] / b.values[i]);
  return s;
}

// Two walks count for each other only when they read the same.
void requireSameReading(const Contender &a, const Contender &b) {
  for (size_t i = 0; i < a.outputs.size() && i < b.outputs.size(); ++i)
    if (firstLine(a.outputs[i]) != firstLine(b.outputs[i]))
      throw std::runtime_error(a.label + " and " + b.label + " read different trees:\n  " + firstLine(a.outputs[i]) +
                               "\n  " + firstLine(b.outputs[i]));
}

// Growth of t with n between two sizes, as the exponent k of t ~ n^k.
std::string exponent(double n1, double t1, double n2, double t2) {
  if (!(t1 > 0 && t2 > 0)) return "-";
  return number(std::log(t2 / t1) / std::log(n2 / n1), 2);
}

// ---- the machine

std::string cpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string model = "unknown processor";
  int processors = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 10, "model name") == 0 && line.find(':') != std::string::npos) {
      model = line.substr(line.find(':') + 2);
    }
    if (line.compare(0, 9, "processor") == 0) ++processors;
  }
  return model + " (" + std::to_string(processors) + " logical processors)";
}

std::string utcNow() {
  const std::time_t t = std::time(nullptr);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&t));
  return text;
}

// ---- the benchmarks

struct Report {
  bench::Table goals{{"benchmark", "xqv (host + plugin)", "against", "ratio", "goal", "result"}};
  std::vector<std::string> sections;  // further tables, each with its heading
  std::vector<std::string> notes;
  // The paths of missed goals to profile: a heading and the command, a
  // smaller input where the full one would take callgrind too long.
  std::vector<std::pair<std::string, Args>> profiles;

  void profileIfMissed(bool met, const std::string &heading, const Args &command) {
    if (met) return;
    for (const auto &p : profiles)
      if (p.first == heading) return;
    profiles.emplace_back(heading, command);
  }
};

std::string verdict(bool met) { return met ? "met" : "**missed**"; }

struct WalkFigures {
  Contender host, quartz, direct, json;
};

WalkFigures walkLarge(const Config &c, const std::string &file, bool data, int runs) {
  WalkFigures w;
  w.host = {"host + plugin", {c.bin + "/bench_walk_host", file}};
  w.quartz = {"Quartz stand-in", {c.bin + "/bench_walk_quartz", file}};
  w.direct = {"direct qpdf", {c.bin + "/bench_walk_qpdf", file}};
  w.json = {"qpdf --json=2", {"qpdf", "--json=2", file}, false};
  if (data) {
    for (Contender *k : {&w.host, &w.quartz, &w.direct}) k->argv.push_back("--data");
    w.json.argv = {"qpdf", "--json=2", "--json-stream-data=inline", file};
    w.json.label = "qpdf --json=2 --json-stream-data=inline";
  }
  sideBySide(std::string("tree walk") + (data ? " with stream data" : ""), {&w.host, &w.quartz, &w.direct, &w.json},
             runs);
  requireSameReading(w.host, w.direct);
  requireSameReading(w.quartz, w.direct);
  return w;
}

// Where a walk's time goes: the phases each program times inside itself, and
// the rest of the process (starting, loading libraries, exiting).
void layers(const WalkFigures &w, bool data, Report &report) {
  bench::Table t({"walk", "process", "open", "walk", "close", "start and exit", "ratio to direct qpdf"});
  for (const Contender *k : {&w.host, &w.quartz, &w.direct}) {
    Series open, walk, close, rest;
    for (size_t i = 0; i < k->outputs.size(); ++i) {
      const std::string &out = k->outputs[i];
      open.add(field(out, "open"));
      walk.add(field(out, "walk"));
      close.add(field(out, "close"));
      rest.add(k->values[i] - field(out, "open") - field(out, "walk") - field(out, "close"));
    }
    t.row({k->label, describe(k->series(), "s"), describe(open, "s"), describe(walk, "s"), describe(close, "s"),
           describe(rest, "s"), describe(ratio(*k, w.direct), "x")});
  }
  report.sections.push_back(std::string("### The tree walk by layer") + (data ? ", every stream's data" : "") +
                            "\n\n"
                            "The same walk through the host and the plugin, straight on the Quartz stand-in's C "
                            "interface (no host, no plugin), and straight on qpdf; phases as each program times "
                            "them.\n\n" +
                            t.markdown());
}

void treeWalk(const Config &c, Report &report, WalkFigures &large) {
  const std::string file = c.inputs + "/pages-1000.pdf";
  for (bool data : {false, true}) {
    WalkFigures w = walkLarge(c, file, data, c.runs);
    const Series toDirect = ratio(w.host, w.direct), toJson = ratio(w.host, w.json);
    const std::string what = std::string("tree walk, 1,000 pages, ") + (data ? "every stream's data" : "no stream data");
    report.goals.row({what, describe(w.host.series(), "s"), "direct qpdf " + describe(w.direct.series(), "s"),
                      describe(toDirect, "x"), "≤ 1.3 ×", verdict(toDirect.median() <= 1.3)});
    report.goals.row({what, describe(w.host.series(), "s"), "`" + w.json.label + "` " + describe(w.json.series(), "s"),
                      describe(toJson, "x"), data ? "-" : "< 1.0 ×", data ? "" : verdict(toJson.median() < 1.0)});
    Args smaller = {c.bin + "/bench_walk_host", c.inputs + "/pages-100.pdf"};
    if (data) smaller.push_back("--data");
    report.profileIfMissed(toDirect.median() <= 1.3 && (data || toJson.median() < 1.0),
                           std::string("The tree walk") + (data ? " with every stream's data" : "") +
                               " (the 100-page document)",
                           smaller);
    report.notes.push_back(std::string("Tree walk") + (data ? " with data" : "") + ": the direct walk takes " +
                           describe(ratio(w.direct, w.json), "x") + " of `" + w.json.label + "`'s time, the walk on " +
                           "the Quartz stand-in " + describe(ratio(w.quartz, w.direct), "x") +
                           " of the direct walk's, the host and the plugin " + describe(ratio(w.host, w.quartz), "x") +
                           " of the walk on the stand-in. All three read `" + firstLine(w.host.outputs.front()) + "`.");
    layers(w, data, report);
    if (!data) large = std::move(w);
  }
}

// Width and height from a PNG file's header, or 0 x 0.
std::pair<int, int> pngSize(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char *>(h), sizeof h);
  if (!in || std::memcmp(h + 12, "IHDR", 4) != 0) return {0, 0};
  auto word = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {word(16), word(20)};
}

void drawing(const Config &c, Report &report, const std::string &sample) {
  struct Page {
    std::string label, file;
    int page;
  } pages[] = {{"the sample's page 2 (text, shapes, an image)", sample, 2},
               {"page 500 of the 1,000-page document", c.inputs + "/pages-1000.pdf", 500}};
  int k = 0;
  for (const Page &p : pages) {
    const std::string ours = c.work + "/draw-" + std::to_string(++k) + ".png";
    const std::string theirs = c.work + "/pdftocairo-" + std::to_string(k);
    Contender host{"host + plugin", {c.bin + "/bench_draw_host", p.file, std::to_string(p.page), "150", ours}};
    Contender cairo{"pdftocairo",
                    {"pdftocairo", "-png", "-r", "150", "-f", std::to_string(p.page), "-l", std::to_string(p.page),
                     "-singlefile", p.file, theirs}};
    sideBySide("drawing " + std::to_string(k), {&host, &cairo}, c.runs);
    const auto a = pngSize(ours), b = pngSize(theirs + ".png");
    if (a != b || a.first == 0)
      throw std::runtime_error("the drawn pages differ in size: " + std::to_string(a.first) + "x" +
                               std::to_string(a.second) + " and " + std::to_string(b.first) + "x" +
                               std::to_string(b.second));
    const Series r = ratio(host, cairo);
    report.profileIfMissed(r.median() <= 1.1, "Drawing " + p.label, host.argv);
    report.goals.row({"draw " + p.label + " at 150 dpi, " + std::to_string(a.first) + "×" + std::to_string(a.second) +
                          " PNG",
                      describe(host.series(), "s"), "`pdftocairo -png -r 150` " + describe(cairo.series(), "s"),
                      describe(r, "x"), "≤ 1.1 ×", verdict(r.median() <= 1.1)});
  }
}

// What a program printing "rss cycles=C kib=K" lines and a "peak kib=K" line
// says of its resident set, over every run: the table by cycles, the figure
// at the line numbered base (from 0) and the final one, the peak, and the
// growth from base to final.
struct ResidentFigures {
  bench::Table table{{"cycles", "resident set (median of runs)"}};
  Series first, final, peak, growth;
  bool flat() const { return growth.max() <= 0.02; }
  std::string growthText() const {
    return "+" + number(growth.median() * 100, 1) + "% (at most +" + number(growth.max() * 100, 1) + "%)";
  }
};

ResidentFigures residentOver(const Contender &rss, size_t base = 0) {
  ResidentFigures m;
  std::map<long, Series> byCycles;
  for (const std::string &out : rss.outputs) {
    const auto lines = linesStarting(out, "rss ");
    for (const std::string &line : lines) byCycles[static_cast<long>(field(line, "cycles"))].add(field(line, "kib"));
    if (lines.size() <= base) throw std::runtime_error(rss.label + ": fewer resident set lines than expected");
    const double first = field(lines[base], "kib"), last = field(lines.back(), "kib");
    m.first.add(first);
    m.final.add(last);
    m.growth.add((last - first) / first);
    m.peak.add(field(out, "peak kib"));
  }
  for (const auto &entry : byCycles) m.table.row({std::to_string(entry.first), describe(entry.second, "KiB")});
  m.table.row({"peak", describe(m.peak, "KiB")});
  return m;
}

// The "heap cycles=C anon=K file=K inuse=B free=B arena=B" lines of every run,
// median of the runs by cycles, in KiB.
bench::Table heapTable(const Contender &rss) {
  struct Field {
    const char *name;
    double perKiB;  // the kernel counts KiB, mallinfo2 bytes
  };
  const Field fields[] = {{"anon", 1}, {"file", 1}, {"inuse", 1024}, {"arena", 1024}};
  std::map<long, std::vector<Series>> byCycles;
  for (const std::string &out : rss.outputs)
    for (const std::string &line : linesStarting(out, "heap ")) {
      std::vector<Series> &row = byCycles[static_cast<long>(field(line, "cycles"))];
      row.resize(std::size(fields));
      for (size_t i = 0; i < std::size(fields); ++i) row[i].add(field(line, fields[i].name) / fields[i].perKiB);
    }
  bench::Table table{{"cycles", "anonymous", "mapped files", "heap in use", "heap arena"}};
  for (const auto &entry : byCycles) {
    std::vector<std::string> cells = {std::to_string(entry.first)};
    for (const Series &figure : entry.second) cells.push_back(describe(figure, "KiB"));
    table.row(cells);
  }
  return table;
}

void opening(const Config &c, Report &report, const std::string &sample) {
  auto inside = [](const bench::RunResult &r) { return field(r.out, "seconds"); };
  Contender host{"host + plugin", {c.bin + "/bench_open_host", sample, "1000"}, true, inside};
  Contender qpdf{"qpdf", {c.bin + "/bench_open_qpdf", sample, "1000"}, true, inside};
  sideBySide("opening", {&host, &qpdf}, c.runs);
  const Series r = ratio(host, qpdf);
  report.profileIfMissed(r.median() <= 1.2, "Opening and closing the sample (200 times)",
                         {c.bin + "/bench_open_host", sample, "200"});
  report.goals.row({"open and close the sample 1,000 times", describe(host.series(), "s"),
                    "qpdf's open of the same bytes " + describe(qpdf.series(), "s"), describe(r, "x"), "≤ 1.2 ×",
                    verdict(r.median() <= 1.2)});

  // Memory over 10,000 cycles: the resident set after 1,000 and after 10,000.
  Contender rss{"resident set", {c.bin + "/bench_open_host", sample, "10000", "1000"}};
  sideBySide("memory over 10,000 cycles", {&rss}, c.runs);
  const ResidentFigures m = residentOver(rss);
  report.goals.row({"resident set over 10,000 open/close cycles",
                    "final " + describe(m.final, "KiB") + ", peak " + describe(m.peak, "KiB"),
                    "after 1,000 cycles " + describe(m.first, "KiB"), m.growthText(), "flat (≤ +2%)",
                    verdict(m.flat())});
  // What the program's own memory does (a leak grows it), apart from the
  // libraries' pages the kernel counts in the resident set as they are first run.
  Series heapFirst, heapFinal, heapGrowth;
  for (const std::string &out : rss.outputs) {
    const auto lines = linesStarting(out, "heap ");
    if (lines.empty()) throw std::runtime_error(rss.label + ": no heap lines");
    const double first = field(lines.front(), "inuse"), last = field(lines.back(), "inuse");
    heapFirst.add(first / 1024);
    heapFinal.add(last / 1024);
    heapGrowth.add((last - first) / first);
  }
  report.goals.row({"heap in use (glibc's count) over 10,000 open/close cycles", "final " + describe(heapFinal, "KiB"),
                    "after 1,000 cycles " + describe(heapFirst, "KiB"),
                    "+" + number(heapGrowth.median() * 100, 1) + "% (at most +" + number(heapGrowth.max() * 100, 1) +
                        "%)",
                    "flat (≤ +2%)", verdict(heapGrowth.max() <= 0.02)});
  report.sections.push_back("### Resident set while opening and closing the sample\n\n" + m.table.markdown() +
                            "\nThe same split into anonymous pages and pages of mapped files, and the heap as glibc "
                            "counts it:\n\n" + heapTable(rss).markdown());

  // Where the resident set goes, and whether it levels off: ten times as
  // many cycles, with the kernel's split of the resident set and glibc's
  // count of the heap.
  Contender longer{"resident set, longer", {c.bin + "/bench_open_host", sample, "100000", "10000"}};
  sideBySide("memory over 100,000 cycles", {&longer}, c.runs);
  const ResidentFigures l = residentOver(longer);
  report.sections.push_back(
      "### Resident set over 100,000 open/close cycles, and what it holds\n\n"
      "The resident set's anonymous pages (the heap, the stacks) and pages of mapped files (the libraries' code "
      "and data) as the kernel counts them (`/proc/self/status`), and the heap as glibc counts it "
      "(`mallinfo2`): the bytes in use and the arena it took from the system. From 10,000 cycles to 100,000 the "
      "resident set grows " + l.growthText() + ".\n\n" + heapTable(longer).markdown());
}

// Memory over whole walks of the large document, each opening it, reading
// every object and closing it. The allocator keeps what the first walk
// freed, and the second walk, on a heap laid out by the first, grows it
// once more; from the second walk on, a walk that leaked would grow it.
void walkMemory(const Config &c, Report &report) {
  const int walks = 5;
  Contender rss{"resident set",
                {c.bin + "/bench_walk_host", c.inputs + "/pages-1000.pdf", "--cycles", std::to_string(walks)}};
  sideBySide("memory over " + std::to_string(walks) + " whole walks", {&rss}, c.runs);
  const ResidentFigures m = residentOver(rss, 1);
  report.goals.row({"resident set over " + std::to_string(walks) + " whole walks of the 1,000-page document",
                    "final " + describe(m.final, "KiB") + ", peak " + describe(m.peak, "KiB"),
                    "after the second walk " + describe(m.first, "KiB"), m.growthText(), "flat (≤ +2%)",
                    verdict(m.flat())});
  report.sections.push_back("### Resident set over whole walks of the 1,000-page document\n\n" +
                            m.table.markdown());
}

void dictionaries(const Config &c, Report &report) {
  std::vector<int> sizes = {10, 1000, 10000, 100000};
  if (c.quick) sizes.pop_back();
  bench::Table t({"entries", "List", "per entry", "growth", "Key(i) over all", "per key", "growth",
                  "qpdf: list (reference)", "growth"});
  double lastN = 0, lastList = 0, lastKeys = 0, lastQpdf = 0;
  for (int n : sizes) {
    const std::string file = c.inputs + "/dict-" + std::to_string(n) + ".pdf";
    auto list = [](const bench::RunResult &r) { return field(r.out, "list"); };
    Contender host{"host + plugin", {c.bin + "/bench_dictionary_host", file}, true, list};
    Contender qpdf{"qpdf", {c.bin + "/bench_dictionary_qpdf", file}, true, list};
    sideBySide("dictionary of " + std::to_string(n) + " entries", {&host, &qpdf}, c.runs);
    Series keys;
    for (const std::string &out : host.outputs) keys.add(field(out, "keys"));
    const double l = host.series().median(), k = keys.median(), q = qpdf.series().median();
    Series perEntry, perKey;
    for (double v : host.values) perEntry.add(v / n);
    for (const std::string &out : host.outputs) perKey.add(field(out, "keys") / n);
    t.row({std::to_string(n), describe(host.series(), "s"), describe(perEntry, "us"),
           lastN ? exponent(lastN, lastList, n, l) : "", describe(keys, "s"), describe(perKey, "us"),
           lastN ? exponent(lastN, lastKeys, n, k) : "", describe(qpdf.series(), "s"),
           lastN ? exponent(lastN, lastQpdf, n, q) : ""});
    lastN = n;
    lastList = l;
    lastKeys = k;
    lastQpdf = q;
  }
  report.sections.push_back(
      "### Scaling: the dictionary list\n\n"
      "The catalog's /Big dictionary of N integer entries: `List`, then `Key(i)` for every i. Growth is the "
      "exponent k of time ~ N^k from the size above; 1 is linear, 2 quadratic.\n\n" +
      t.markdown());
}

void pageScaling(const Config &c, Report &report, const WalkFigures &large) {
  bench::Table t({"pages", "host + plugin", "per page", "growth", "direct qpdf", "per page", "growth", "ratio"});
  double lastN = 0, lastHost = 0, lastDirect = 0;
  for (int n : {10, 100, 1000}) {
    WalkFigures w;
    const WalkFigures *f = &large;
    if (n != 1000) {
      const std::string file = c.inputs + "/pages-" + std::to_string(n) + ".pdf";
      w.host = {"host + plugin", {c.bin + "/bench_walk_host", file}};
      w.direct = {"direct qpdf", {c.bin + "/bench_walk_qpdf", file}};
      sideBySide("walk of " + std::to_string(n) + " pages", {&w.host, &w.direct}, c.runs);
      requireSameReading(w.host, w.direct);
      f = &w;
    }
    Series hostPerPage, directPerPage;
    for (double v : f->host.values) hostPerPage.add(v / n);
    for (double v : f->direct.values) directPerPage.add(v / n);
    const double h = f->host.series().median(), d = f->direct.series().median();
    t.row({std::to_string(n), describe(f->host.series(), "s"), describe(hostPerPage, "ms"),
           lastN ? exponent(lastN, lastHost, n, h) : "", describe(f->direct.series(), "s"),
           describe(directPerPage, "ms"), lastN ? exponent(lastN, lastDirect, n, d) : "",
           describe(ratio(f->host, f->direct), "x")});
    lastN = n;
    lastHost = h;
    lastDirect = d;
  }
  report.sections.push_back(
      "### Scaling: the tree walk by pages\n\n"
      "Whole processes, no stream data (the 1,000-page row is the tree walk above). Growth as above.\n\n" +
      t.markdown());
}

// The example objecttypes.rbs under xqv run: a Dictionary of handles makes
// counting the objects linear in their number, which the growth shows.
void objectTypes(const Config &c, Report &report) {
  if (c.examples.empty()) return;
  bench::Table t({"pages", "objects", "xqv run objecttypes.rbs", "per object", "growth"});
  double lastObjects = 0, lastTime = 0;
  for (int n : {10, 100, 1000}) {
    const std::string file = c.inputs + "/pages-" + std::to_string(n) + ".pdf";
    Contender run{"objecttypes", {c.xqv, "run", c.examples + "/objecttypes.rbs", file}};
    sideBySide("objects by type of " + std::to_string(n) + " pages", {&run}, c.runs);
    const std::vector<std::string> total = linesStarting(run.outputs.front(), "total ");
    if (total.empty()) throw std::runtime_error("objecttypes.rbs printed no total for " + file);
    const double objects = std::atof(total.front().c_str());
    Series perObject;
    for (double v : run.values) perObject.add(v / objects * 1e6);
    const double time = run.series().median();
    t.row({std::to_string(n), number(objects, 0), describe(run.series(), "s"), describe(perObject, "µs"),
           lastObjects ? exponent(lastObjects, lastTime, objects, time) : ""});
    lastObjects = objects;
    lastTime = time;
  }
  report.sections.push_back(
      "### Scaling: objects by type in the host language\n\n"
      "`xqv run tools/basic/examples/objecttypes.rbs` as a whole process: every object reached, each container "
      "once by its handle in a `Dictionary`. Growth is the exponent in time ∝ objects^k: 1 is linear.\n\n" +
      t.markdown());
}

void dispatch(const Config &c, Report &report, const std::string &sample) {
  Contender run{"dispatch", {c.bin + "/bench_dispatch", sample, "300000"}};
  sideBySide("dispatch", {&run}, c.runs);
  bench::Table t({"call", "through the host", "direct C++ call", "host cost a call", "ratio"});
  const struct {
    const char *key, *label;
  } calls[] = {{"property", "property read, getter function: `doc.PageCount`"},
               {"byref", "method with a byref argument: `pages.IntegerValue(\"Count\", n)`"},
               {"standard", "property the host serves from instance data: `doc.Handle`"},
               {"kept-property", "the property read through a kept `host::MethodRef`"},
               {"kept-byref", "the byref method through a kept `host::MethodRef`"}};
  for (const auto &k : calls) {
    Series hostNs, directNs, extra, r;
    for (const std::string &out : run.outputs) {
      const std::string line = linesStarting(out, std::string(k.key) + " ").front();
      const double h = field(line, "host"), d = field(line, "direct");
      hostNs.add(h);
      directNs.add(d);
      extra.add(h - d);
      r.add(h / d);
    }
    t.row({k.label, describe(hostNs, "ns"), describe(directNs, "ns"), describe(extra, "ns"), describe(r, "x")});
  }
  report.sections.push_back("### Dispatch: the host's cost per call\n\n"
                            "300,000 calls of each in one process, a plugin method through `host::Value` against "
                            "the same plugin function called directly.\n\n" +
                            t.markdown());
}

// A host-language program that builds a String of n pieces of 10 bytes by
// s = s + piece: linear in n, not quadratic, is the goal.
void stringAppends(const Config &c, Report &report) {
  std::vector<int> sizes = {10000, 40000, 160000, 640000};
  if (c.quick) sizes.pop_back();
  bench::Table t({"appends", "xqv run", "per append", "growth", "length"});
  double lastN = 0, lastTime = 0;
  for (int n : sizes) {
    const std::string program = c.work + "/appends-" + std::to_string(n) + ".rbs";
    std::ofstream(program) << "Dim s As String\nFor i As Integer = 1 To " << n
                           << "\n  s = s + \"0123456789\"\nNext\nPrint \"length=\" + Str(Len(s))\n";
    Contender run{"xqv run", {c.xqv, "run", program}};
    sideBySide(std::to_string(n) + " String appends", {&run}, c.runs);
    const double time = run.series().median();
    Series perAppend;
    for (double v : run.values) perAppend.add(v / n);
    t.row({std::to_string(n), describe(run.series(), "s"), describe(perAppend, "us"),
           lastN ? exponent(lastN, lastTime, n, time) : "", number(field(run.outputs.front(), "length"), 0)});
    lastN = n;
    lastTime = time;
  }
  report.sections.push_back(
      "### Scaling: String appends in `xqv run`\n\n"
      "A program that appends 10 bytes N times by `s = s + \"0123456789\"`, as a whole process. Growth is the "
      "exponent k of time ~ N^k from the size above; 1 is linear, 2 quadratic.\n\n" +
      t.markdown());
}

std::string header(const Config &c) {
  utsname u{};
  uname(&u);
  std::string h = "# xqv benchmarks\n\n";
  h += "- machine: " + cpuModel() + ", " + u.sysname + " " + u.release + " " + u.machine + "\n";
  h += "- date: " + utcNow() + "\n";
  // Other builds and tests share the machine; the load at the start tells how busy it was.
  std::ifstream loadavg("/proc/loadavg");
  std::string one, five, fifteen;
  if (loadavg >> one >> five >> fifteen)
    h += "- load: shared with other builds and tests while it ran; load average " + one + ", " + five + ", " +
         fifteen + " (1, 5, 15 minutes) at the start\n";
  h += "- tools: " + bench::firstLineOf({"qpdf", "--version"}) + ", " + bench::firstLineOf({"pdftocairo", "-v"}) +
       "\n";
  h += "- runs: " + std::to_string(c.runs) + " of every figure; a figure is their median, ±x% half their range" +
       std::string(c.quick ? " (quick: fewer runs and sizes; not for comparison)" : "") + "\n";
  std::ifstream census(c.inputs + "/census.txt");
  h += "- inputs, made from the sample with qpdf:\n";
  for (std::string line; std::getline(census, line);) {
    const size_t slash = line.rfind('/', line.find(' '));
    h += "  - " + (slash == std::string::npos ? line : line.substr(slash + 1)) + "\n";
  }
  return h + "\n";
}

Config parse(int argc, char **argv) {
  Config c;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " wants a value");
      return argv[++i];
    };
    if (a == "--bin") c.bin = value();
    else if (a == "--inputs") c.inputs = value();
    else if (a == "--work") c.work = value();
    else if (a == "--xqv") c.xqv = value();
    else if (a == "--out") c.out = value();
    else if (a == "--xqv") c.xqv = value();
    else if (a == "--examples") c.examples = value();
    else if (a == "--runs") c.runs = std::atoi(value().c_str());
    else if (a == "--quick") c.quick = true;
    else if (a == "--no-profiles") c.profiles = false;
    else if (a == "--only") c.only = value();
    else throw std::runtime_error("unknown argument " + a);
  }
  if (c.quick) c.runs = 3;
  if (c.bin.empty() || c.inputs.empty() || c.work.empty() || c.out.empty() || c.xqv.empty() || c.runs < 1)
    throw std::runtime_error(
        "usage: bench_run --bin DIR --inputs DIR --work DIR --out FILE --xqv PROGRAM [--examples DIR] [--runs N] "
        "[--quick] [--no-profiles] [--only GROUP]");
  return c;
}

}  // namespace

int main(int argc, char **argv) {
  try {
    const Config c = parse(argc, argv);
    const std::string sample = c.inputs + "/sample.pdf";
    std::filesystem::create_directories(c.work);
    Report report;
    WalkFigures large;
    std::string text = header(c);
    if (c.includes("tree")) treeWalk(c, report, large);
    if (c.includes("drawing")) drawing(c, report, sample);
    if (c.includes("opening")) opening(c, report, sample);
    if (c.includes("memory")) walkMemory(c, report);
    if (c.includes("dispatch")) dispatch(c, report, sample);
    if (c.includes("tree")) pageScaling(c, report, large);
    if (c.includes("objects")) objectTypes(c, report);
    if (c.includes("dictionaries")) dictionaries(c, report);
    if (c.includes("appends")) stringAppends(c, report);

    text += "## Goals\n\n" + report.goals.markdown() + "\n";
    for (const std::string &n : report.notes) text += "- " + n + "\n";
    if (c.profiles && !report.profiles.empty()) {
      text += "\n## Profiles of the missed goals\n\n"
              "callgrind's count of instructions (not time: cache misses do not show): each library's own, the "
              "hottest functions by their own, the heaviest with their callees (leaving out the benchmark "
              "program's frames and the host's dispatch, which hold every call).\n";
      int k = 0;
      for (const auto &p : report.profiles) {
        std::fprintf(stderr, "  profiling: %s\n", p.first.c_str());
        text += "\n### " + p.first + "\n\n" +
                bench::profile(p.second, c.work + "/profile-" + std::to_string(++k) + ".callgrind");
      }
    }
    text += "\n## Further figures\n\n";
    for (const std::string &s : report.sections) text += s + "\n";
    std::ofstream(c.out) << text;
    std::cout << text;
  } catch (const std::exception &e) {
    std::fprintf(stderr, "\nbench_run: %s\n", e.what());
    return 1;
  }
  return 0;
}
