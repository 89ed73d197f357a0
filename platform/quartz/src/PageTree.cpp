#include "PageTree.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <set>

#include "PageBoxes.h"

namespace quartz {

namespace {

// The most pages a /Count may claim: what the host's Integer holds.
constexpr long long kMostPages = std::numeric_limits<std::int32_t>::max();

// A node's /Count when it is one: an integer within 0..kMostPages.
long long countOf(QPDFObjectHandle node) {
  QPDFObjectHandle count = node.getKey("/Count");
  if (!count.isInteger()) return -1;
  const long long value = count.getIntValue();
  return value >= 0 && value <= kMostPages ? value : -1;
}

}  // namespace

template <typename Reading>
bool PageTree::guarded(Reading reading) {
  try {
    return reading();
  } catch (const std::exception &) {
    return false;
  }
}

bool PageTree::open() {
  QPDFObjectHandle top = qpdf_.getRoot().getKey("/Pages");
  // qpdf reads a root with a /Parent as a node inside the tree, and climbs.
  if (top.isDictionary() && !top.hasKey("/Parent")) {
    if (Node *n = node(top)) {
      root_ = top;
      count_ = static_cast<std::size_t>(n->counts.count());
      QPDFObjectHandle first;
      if (count_ == 0 ? n->counts.kids() == 0 : descend(0, first)) return true;
    }
  }
  nodes_.clear();
  return walk();
}

QPDFObjectHandle PageTree::page(std::size_t number) {
  if (number < 1 || number > count()) return QPDFObjectHandle();
  if (!walked_) {
    QPDFObjectHandle found;
    if (guarded([&] { return descend(number - 1, found); })) return found;
    // What qpdf cannot read ends the walk: the pages before it stay.
    guarded([&] { return walk(); });
    nodes_.clear();
    if (number > pages_.size()) return QPDFObjectHandle();
  }
  return pages_[number - 1];
}

PageTree::Node *PageTree::node(QPDFObjectHandle object) {
  if (!object.isIndirect()) return nullptr;
  const QPDFObjGen id = object.getObjGen();
  auto found = nodes_.find(id);
  if (found != nodes_.end()) return &found->second;
  if (!object.isDictionaryOfType("/Pages")) return nullptr;
  QPDFObjectHandle kids = object.getKey("/Kids");
  const long long count = countOf(object);
  if (!kids.isArray() || count < 0) return nullptr;
  return &nodes_.emplace(id, Node{kids, xqv_common::KidCounts(static_cast<std::size_t>(kids.getArrayNItems()), count)})
              .first->second;
}

long long PageTree::pagesOf(QPDFObjectHandle kid) {
  if (!kid.isIndirect() || !kid.isDictionary()) return -1;
  if (!kid.hasKey("/Kids")) return kid.isDictionaryOfType("/Page") ? 1 : -1;
  return kid.isDictionaryOfType("/Pages") && kid.getKey("/Kids").isArray() ? countOf(kid) : -1;
}

bool PageTree::descend(std::size_t index, QPDFObjectHandle &page) {
  QPDFObjectHandle at = root_;
  long long i = static_cast<long long>(index);
  std::set<QPDFObjGen> path;
  for (std::size_t level = 1; level <= kMaxPageTreeDepth; ++level) {
    Node *n = node(at);
    if (!n || !path.insert(at.getObjGen()).second || i >= n->counts.count()) return false;
    std::size_t kid;
    long long within;
    auto pagesOfKid = [n](std::size_t k) { return pagesOf(n->kids.getArrayItem(static_cast<int>(k))); };
    if (!n->counts.locate(i, pagesOfKid, kid, within)) return false;
    QPDFObjectHandle next = n->kids.getArrayItem(static_cast<int>(kid));
    if (!next.hasKey("/Kids")) {
      page = next;
      return within == 0;
    }
    at = next;
    i = within;
  }
  return false;
}

bool PageTree::walk() {
  walked_ = true;
  pages_.clear();
  QPDFObjectHandle catalog = qpdf_.getRoot();
  QPDFObjectHandle top = catalog.getKey("/Pages");
  // Up /Parent from the catalog's /Pages to the top, as qpdf goes, which then
  // names the top in the catalog.
  {
    std::set<QPDFObjGen> climbed;
    bool climbing = false;
    while (top.isDictionary() && top.hasKey("/Parent")) {
      if (!climbed.insert(top.getObjGen()).second) break;
      climbing = true;
      top = top.getKey("/Parent");
    }
    if (climbing) catalog.replaceKey("/Pages", top);
  }
  if (!top.hasKey("/Kids")) return true;
  struct Level {
    QPDFObjectHandle kids;
    int next;
    int count;
  };
  std::vector<Level> path;
  std::set<QPDFObjGen> entered;
  auto enter = [&](QPDFObjectHandle node) {
    if (node.isIndirect()) entered.insert(node.getObjGen());
    QPDFObjectHandle kids = node.getKey("/Kids");
    path.push_back({kids, 0, kids.isArray() ? kids.getArrayNItems() : 0});
  };
  bool withinDepth = true;
  enter(top);
  while (!path.empty()) {
    if (path.back().next == path.back().count) {
      path.pop_back();
      continue;
    }
    QPDFObjectHandle kids = path.back().kids;
    const int i = path.back().next++;
    QPDFObjectHandle kid = kids.getArrayItem(i);
    if (kid.hasKey("/Kids")) {
      // A node that lists itself or one met before is not entered again.
      if (kid.isIndirect() && entered.count(kid.getObjGen())) continue;
      if (path.size() == kMaxPageTreeDepth) {
        withinDepth = false;
        continue;
      }
      enter(kid);
      continue;
    }
    // A direct page becomes an object of its own, as qpdf makes it: a page's
    // dictionary is one node however often it is asked for.
    if (!kid.isIndirect()) {
      kid = qpdf_.makeIndirectObject(kid);
      kids.setArrayItem(i, kid);
    }
    pages_.push_back(kid);
  }
  return withinDepth;
}

}  // namespace quartz
