// The streams of a file's structure, which qpdf decodes on its own: the
// cross-reference streams while it opens the file, before a single object
// can be looked at (from the offset after `startxref`, along every `/Prev`,
// and at each table trailer's `/XRefStm`), and an object stream when an
// object in it is first read. A stream whose `/DecodeParms` give a predictor
// rows of gigabytes (a 200-byte file with an enormous `/Columns`) makes qpdf
// allocate those rows and decode hundreds of megabytes of padding before it
// finds the data is no table: 1.5 GB for nothing, in a 32-bit process. Their
// dictionaries are read here first, with qpdf's own tokenizer and parser,
// never their data.
//
// A stream fits when decoding it stays within the bounds of any stream's
// data: predictor rows up to 16 MiB, and for a cross-reference stream no
// more entries than 256 MiB hold. Its decode parameters must be direct: qpdf
// would look them up in the very table it is reading, and no writer makes
// them indirect.
#ifndef XQV_QUARTZ_STRUCTURE_STREAMS_H
#define XQV_QUARTZ_STRUCTURE_STREAMS_H

#include <memory>

#include <qpdf/InputSource.hh>
#include <qpdf/QPDF.hh>

namespace quartz {

// What the cross-reference sections qpdf reads while opening a file are.
enum class CrossReference {
  Tables,          // tables alone, or sections qpdf cannot follow: damage it rebuilds from
  FittingStreams,  // streams among them, every one fitting
  UnfitStream,     // a stream that does not fit
};

// The sections qpdf would read opening `input`, following them as it does.
// Moves the input's position.
CrossReference readCrossReference(const std::shared_ptr<InputSource> &input);

// Makes every object stream of the session that does not fit a null object,
// before anything reads it: the objects in it read as null, as they do in a
// stream qpdf cannot decode. `input` is the one qpdf opened; the streams'
// dictionaries are read from it at the offsets of qpdf's table.
void setAsideUnfitObjectStreams(QPDF &qpdf, const std::shared_ptr<InputSource> &input);

}  // namespace quartz

#endif
