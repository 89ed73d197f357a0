/*
 * Walks the resources of the chosen pages and hands each usable font dictionary to a callback the
 * first time it is met. One scan object serves the whole page list, so a font met on one page is
 * not reported again on a later one, and the numbering runs on across pages. Page resources and
 * annotation appearances both go through the same recursive method, which lists the fonts of a
 * dictionary before it goes down into the forms and patterns named there.
 */
#include "FontList.h"

#include <set>

#include "ContainerEntries.h"

namespace xqv_tool {

namespace {

class FontScan {
 public:
  FontScan(const Document &document, const std::function<void(const FontUse &)> &onFont)
      : document_(document), onFont_(onFont) {}

  void page(int n) {
    const DocumentPage p = document_.page(n);
    if (p.dictionary.isNil()) return;
    page_ = n;
    const PageEntry resources = document_.inheritedDictionary(p, "Resources");
    resourcesOf(resources.dictionary, resources.path, 0);
    const host::Value annots = document_.arrayEntry(p.dictionary, "Annots");
    if (annots.isNil()) return;
    const int32_t count = document_.calls.array.count.call(annots).toInt();
    for (int32_t i = 0; i < count; ++i) {
      const host::Value annot = document_.dictionaryItem(annots, i);
      double rect[4];
      if (annot.isNil() || !document_.numbersEntry(annot, "Rect", rect, 4)) continue;
      std::string path;
      const host::Value appearance = document_.normalAppearance(annot, path);
      if (appearance.isNil()) continue;
      const host::Value dictionary = document_.calls.stream.dictionary.call(appearance);
      resourcesOf(document_.dictionaryEntry(dictionary, "Resources"),
                  p.path + "/Annots/" + std::to_string(i) + path + "/Resources", 0);
    }
  }

 private:
  // Depth is 0 for a page's or an appearance's own resources and grows by one for each form or
  // pattern entered. The path grows with it and becomes the path of the fonts found there.
  void resourcesOf(const host::Value &resources, const std::string &path, int depth) {
    if (resources.isNil()) return;
    NodeLabel label;
    const host::Value fonts = document_.dictionaryEntry(resources, "Font");
    const ContainerEntries entries(document_.calls, fonts, fonts.isNil() ? NodeType::Null : NodeType::Dictionary);
    for (int32_t i = 0; i < entries.count(); ++i) {
      host::Value font;
      if (readObject(document_.calls, entries.entry(i, label), font).type != NodeType::Dictionary) continue;
      // The handle is recorded before the font is described, so an unusable font is neither
      // described again nor given a number.
      if (!fonts_.insert(document_.calls.handle(NodeType::Dictionary, font)).second) continue;
      FontUse use;
      use.font = describeFont(document_, font);
      if (!use.font.usable) continue;
      use.resource = label.text;
      use.path = path + "/Font/" + pathComponent(label.text);
      use.page = page_;
      use.object = ++listed_;
      onFont_(use);
    }
    // The check comes after the fonts, so a dictionary at depth 32 still has its own fonts listed;
    // only its forms and patterns are left unread.
    if (depth >= kDeepestFontResources) return;
    const int32_t self = document_.calls.handle(NodeType::Dictionary, resources);
    for (const char *kind : {"XObject", "Pattern"}) {
      const host::Value named = document_.dictionaryEntry(resources, kind);
      const ContainerEntries objects(document_.calls, named, named.isNil() ? NodeType::Null : NodeType::Dictionary);
      for (int32_t i = 0; i < objects.count(); ++i) {
        host::Value stream;
        if (readObject(document_.calls, objects.entry(i, label), stream).type != NodeType::Stream) continue;
        // A stream is entered once per scan, which also ends the recursion when a form names
        // itself, directly or through others.
        if (!streams_.insert(document_.calls.handle(NodeType::Stream, stream)).second) continue;
        const host::Value inner =
            document_.dictionaryEntry(document_.calls.stream.dictionary.call(stream), "Resources");
        if (inner.isNil()) continue;
        const int32_t handle = document_.calls.handle(NodeType::Dictionary, inner);
        // Dictionaries passed in by page() are not recorded in resources_, so a form that shares
        // the resources of its direct parent has to be caught by comparing handles.
        if (handle == self || !resources_.insert(handle).second) continue;
        resourcesOf(inner, path + "/" + kind + "/" + pathComponent(label.text) + "/Resources", depth + 1);
      }
    }
  }

  const Document &document_;
  // Kept by reference: the callable has to outlive the scan, as the parameter of listFonts does.
  const std::function<void(const FontUse &)> &onFont_;
  int page_ = 0;
  int listed_ = 0;
  std::set<int32_t> fonts_, streams_, resources_;
};

}  // namespace

void listFonts(const Document &document, const std::vector<int> &pages,
               const std::function<void(const FontUse &)> &onFont) {
  FontScan scan(document, onFont);
  for (const int n : pages) scan.page(n);
}

}  // namespace xqv_tool
