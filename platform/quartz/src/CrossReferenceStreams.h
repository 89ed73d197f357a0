// Cross-reference streams that ask for more memory than any file holds.
//
// qpdf decodes the cross-reference streams while it opens a file, before a
// single object can be looked at: from the offset after `startxref`, along
// every `/Prev`, and at each table trailer's `/XRefStm`. A stream whose
// `/DecodeParms` give a predictor rows of gigabytes (a 200-byte file with an
// enormous `/Columns`) makes it allocate those rows and decode hundreds of
// megabytes of padding before it finds the data is no table: 1.5 GB for
// nothing, in a 32-bit process. The dictionaries of those streams are read
// here first, along the same path, with qpdf's own tokenizer and parser.
#ifndef XQV_QUARTZ_CROSS_REFERENCE_STREAMS_H
#define XQV_QUARTZ_CROSS_REFERENCE_STREAMS_H

#include <memory>

#include <qpdf/InputSource.hh>

namespace quartz {

// False when a cross-reference stream qpdf would read while opening `input`
// asks for more than the data of any other stream may take: predictor rows
// past 16 MiB, or more entries than 256 MiB of decoded data holds; or when
// its decode parameters are indirect, which no file should write and which
// qpdf would look up in the very table being read. True for everything else,
// damage included: what cannot be followed here, qpdf cannot follow either.
// Reads the dictionaries alone, never the streams' data; moves the input's
// position.
bool crossReferenceStreamsFit(const std::shared_ptr<InputSource> &input);

}  // namespace quartz

#endif
