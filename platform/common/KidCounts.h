// Which kid of a page tree node holds the node's page `index`, by the pages
// its kids hold, read only as far as needed: from the first kid on for a
// page in the first half of the node's /Count, from the last kid back for
// one in the second half. What was read is kept, so a later page of the same
// node costs a binary search. A page of the second half is found by the
// node's /Count (readers that go forward only find it by the kids before
// it): on a sound node the same page; where they differ, the node is found
// out once its kids are all read, from either end. A node of more kids than
// its /Count is read forward only, as such readers read it. Header only: the
// stand-in reads qpdf's objects with it, xqv the plugin's.
#ifndef XQV_COMMON_KID_COUNTS_H
#define XQV_COMMON_KID_COUNTS_H

#include <algorithm>
#include <cstddef>
#include <vector>

namespace xqv_common {

class KidCounts {
 public:
  // A node of `kids` kids that says (by its /Count) it holds `count` pages.
  KidCounts(std::size_t kids, long long count) : kids_(kids), count_(count) {}

  long long count() const { return count_; }
  std::size_t kids() const { return kids_; }

  // Sets `kid` and `within` (the page's index in that kid) for page `index`
  // of 0..count()-1. `pagesOf(k)` gives the pages of kid k, or a negative
  // number when kid k holds no pages as a node of a page tree does. False
  // when the kids do not come to the node's count, or one is no such node.
  template <typename PagesOf>
  bool locate(long long index, PagesOf pagesOf, std::size_t &kid, long long &within) {
    // The side is the page's alone, not what earlier lookups read: a page
    // is the same page whichever pages were asked for before it. A node of
    // more kids than pages is read forward only: its count is likely wrong.
    const bool forward = kids_ > static_cast<unsigned long long>(count_) || index <= count_ - 1 - index;
    const long long fromEnd = count_ - 1 - index;
    for (;;) {
      const long long frontPages = front_.back(), backPages = back_.back();
      // Every kid read: they come to the count, or the node is unsound.
      const bool allRead = (front_.size() - 1) + (back_.size() - 1) == kids_;
      if (allRead && frontPages + backPages != count_) return false;
      if (forward && index < frontPages) {
        const std::size_t k = found(front_, index);
        kid = k;
        within = index - front_[k];
        return true;
      }
      if (!forward && fromEnd < backPages) {
        const std::size_t k = found(back_, fromEnd);
        kid = kids_ - 1 - k;
        within = (back_[k + 1] - back_[k]) - 1 - (fromEnd - back_[k]);
        return true;
      }
      if (allRead) return false;
      const long long pages = pagesOf(forward ? front_.size() - 1 : kids_ - back_.size());
      if (pages < 0) return false;
      std::vector<long long> &side = forward ? front_ : back_;
      side.push_back(side.back() + pages);
      if (front_.back() + back_.back() > count_) return false;
    }
  }

 private:
  // The k with sums[k] <= at < sums[k + 1].
  static std::size_t found(const std::vector<long long> &sums, long long at) {
    return static_cast<std::size_t>(std::upper_bound(sums.begin(), sums.end(), at) - sums.begin()) - 1;
  }

  std::size_t kids_;
  long long count_;
  // front_[k]: the pages of kids 0..k-1; back_[k]: of the last k kids.
  std::vector<long long> front_{0};
  std::vector<long long> back_{0};
};

}  // namespace xqv_common

#endif
