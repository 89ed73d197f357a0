// Drawing a page into a host Picture's Graphics: the port selected, the
// bridge opened and closed around one draw call that gets the rectangle, the
// document and the page number as given.
#include <functional>

#include "DocumentFake.h"
#include "pdf/Classes.h"

namespace docfake {
namespace {

using host::Value;

// Holds two Graphics with ports of their own: the one drawn into, and another that is made current
// beforehand so that a change of port shows.
class DocumentFakeDrawing : public DocumentFake {
 protected:
  void SetUp() override {
    DocumentFake::SetUp();
    // With a single page in the document, the page numbers 0, -3 and 2 used below all lie outside
    // it.
    doc = openServed("one.pdf", pagedDocument(1));
    picture = host.picture(20, 10);
    graphics = picture.call("Graphics");
    other = host.picture(4, 4);
    otherGraphics = other.call("Graphics");
  }
  void TearDown() override {
    // The members would otherwise live until the fixture is destroyed, which is after the base
    // TearDown has looked for leftovers and reset the fake. Dropping them first lets their
    // destructors run while the fake still knows their references.
    doc = picture = graphics = other = otherGraphics = Value();
    DocumentFake::TearDown();
  }
  // Another port is current before each drawing, so that the one the drawing
  // leaves current tells.
  void makeOtherPortCurrent() {
    // This SetPort goes into the fake's call log like the plugin's calls, so a test clears the log
    // after calling this helper and before the drawing it measures.
    SetPort(static_cast<GrafPtr>(host::Host::port(otherGraphics)));
    ASSERT_EQ(fake::currentPort(), host::Host::port(otherGraphics));
  }
  Value doc, picture, graphics, other, otherGraphics;
};

TEST_F(DocumentFakeDrawing, OneDrawCallBetweenOneBeginAndOneEndOnTheGraphicsPort) {
  const std::string port = fake::label(host::Host::port(graphics));
  const struct {
    const char *what;
    std::function<Value()> pdf;
    std::function<Value()> r;
    int page;
    // Runs after the document and the rectangle have been made, so the fault meets the drawing
    // alone.
    std::function<void()> fault;
    // The host rectangle holds doubles and the draw call takes floats: 1e40 is beyond the largest
    // float, about 3.4e38, and arrives as inf, while -2.5 fits exactly.
    const char *rect;      // as the draw call receives it
    const char *document;  // "" for this document's reference
    bool bridged;          // whether QDBeginCGContext gives a context
  } cases[] = {
      {"page 1 into (0, 0, 200, 100)", [&] { return doc; },
       [&] { return host.newObject("CGRectXQV", {0.0, 0.0, 200.0, 100.0}); }, 1, [] {}, "(0, 0, 200, 100)", "", true},
      {"a nil rectangle, drawn into the zero one", [&] { return doc; }, [] { return Value(); }, 1, [] {},
       "(0, 0, 0, 0)", "", true},
      {"doubles no float holds, rounded", [&] { return doc; },
       [&] { return host.newObject("CGRectXQV", {0.1, -2.5, 1e40, -1e40}); }, 1, [] {}, "(0.1, -2.5, inf, -inf)", "",
       true},
      {"page 0, passed on", [&] { return doc; }, [&] { return host.newObject("CGRectXQV", {1.0, 2.0, 3.0, 4.0}); }, 0,
       [] {}, "(1, 2, 3, 4)", "", true},
      {"a negative page, passed on", [&] { return doc; },
       [&] { return host.newObject("CGRectXQV", {1.0, 2.0, 3.0, 4.0}); }, -3, [] {}, "(1, 2, 3, 4)", "", true},
      {"one page past the end, passed on", [&] { return doc; },
       [&] { return host.newObject("CGRectXQV", {1.0, 2.0, 3.0, 4.0}); }, 2, [] {}, "(1, 2, 3, 4)", "", true},
      {"a document without a reference", [&] { return host.newObject("CGPDFDocumentXQV", {0}); },
       [&] { return host.newObject("CGRectXQV", {1.0, 2.0, 3.0, 4.0}); }, 1, [] {}, "(1, 2, 3, 4)", "null", true},
      {"a bridge that gives no context, still closed", [&] { return doc; },
       [&] { return host.newObject("CGRectXQV", {1.0, 2.0, 3.0, 4.0}); }, 1,
       [] { fake::failCall("QDBeginCGContext"); }, "(1, 2, 3, 4)", "", false},
  };
  host.record(true);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Both arguments are made before the logs are cleared, which keeps their own calls out of the
    // five expected lines.
    Value pdf = c.pdf(), r = c.r();
    c.fault();
    makeOtherPortCurrent();
    fake::clearCalls();
    host.clearLog();
    graphics.call("DrawCGPDFDocumentXQV", {pdf, r, c.page});
    const std::vector<std::string> lines = callLines();
    // Stops the test on a wrong count, because the next line indexes the fourth call.
    ASSERT_EQ(lines.size(), 5u);
    // The context's label is read from the draw call itself, so the full comparison below cannot
    // tell a real context from null. The prefix check that follows does that.
    const std::string context = fake::calls()[3].args[0];
    EXPECT_EQ(context.rfind(c.bridged ? "context" : "null", 0), 0u) << context;
    const std::string document = *c.document ? c.document : labelOf(pdf);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "SetPort(" + port + ")",  // made by the host's SelectGraphics
                         "GetPort(&)",
                         "QDBeginCGContext(" + port + ", &)",
                         "CGContextDrawPDFDocument(" + context + ", " + c.rect + ", " + document + ", " +
                             std::to_string(c.page) + ")",
                         "QDEndCGContext(" + port + ", &)",
                     }));
    // The single host line is the selection of the port; a lock or unlock of the document or
    // rectangle would add another.
    EXPECT_EQ(hostEvents(), std::vector<std::string>{"SelectGraphics(Graphics)"}) << "nothing is locked or unlocked";
    EXPECT_EQ(fake::currentPort(), host::Host::port(graphics)) << "the Graphics' port is left current";
  }
}

TEST_F(DocumentFakeDrawing, ANilDocumentOrGraphicsDrawsNothingAndLeavesThePort) {
  using DrawFn = void(xqv::REALobject, xqv::REALobject, xqv::REALobject, int32_t);
  // The look-up compares declarations with strcmp, so this text has to match the registered one
  // letter for letter; otherwise it gives nullptr and the ASSERT ends the test.
  DrawFn *draw = registeredFunction<DrawFn>(
      xqv::GraphicsExtension, "DrawCGPDFDocumentXQV(pdf as CGPDFDocumentXQV, r as CGRectXQV, page as integer)");
  ASSERT_NE(draw, nullptr);
  Value r = host.newObject("CGRectXQV", {0.0, 0.0, 200.0, 100.0});
  host.record(true);
  for (bool withRect : {true, false}) {
    makeOtherPortCurrent();
    fake::clearCalls();
    host.clearLog();
    // The document is nil here, with and without a rectangle, so a given rectangle alone brings
    // about no drawing.
    graphics.call("DrawCGPDFDocumentXQV", {nullptr, withRect ? r : Value(), 1});
    // Here the Graphics is nil while document and rectangle are real. The function is called
    // directly because a call through the host needs a Graphics object to be made on.
    draw(nullptr, static_cast<xqv::REALobject>(doc.ref()), static_cast<xqv::REALobject>(r.ref()), 1);
    EXPECT_EQ(callLines(), std::vector<std::string>{});
    EXPECT_EQ(hostEvents(), std::vector<std::string>{});
    // The other port is still current and no SelectGraphics was logged, so both nil checks come
    // before the port is selected.
    EXPECT_EQ(fake::currentPort(), host::Host::port(otherGraphics));
  }
}

}  // namespace
}  // namespace docfake
