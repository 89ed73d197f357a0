/*
 * Gives a short English description of a class member, or of a global method, from a table built
 * into the program. A lookup passes the caller's two names to one scan of the table, which
 * compares them with each row through a helper that ignores case and returns the text of the first
 * row where both agree. The table is constant and built from string literals, so there is nothing
 * to set up before the first call, nothing to release after the last, and no state that one lookup
 * leaves for the next. A name pair without a row is an ordinary outcome, answered with a null
 * pointer and not with an error.
 */
#include "MemberNotes.h"

#include <cctype>

namespace xqv_tool {

namespace {

// One row of the table, filled by position from a braced list. All three fields have the same
// type, so the compiler accepts a row whose strings are swapped; such a row simply stops matching
// the names it was meant for. A comma lost between the first two strings joins them into one
// literal, moves the note into the member's place and leaves the last field null, which also
// compiles. The fields point at string literals, which live as long as the program, so a row owns
// nothing and copying one copies three pointers.
struct Note {
  // Half of the lookup key, needed because member names repeat across classes: Count stands under
  // FolderItem, CGPDFDictionaryXQV, CGPDFDictionaryListXQV and CGPDFArrayXQV, with a different
  // note each time. A global method takes an empty string here and not a null pointer, since the
  // comparison reads the first character without testing the pointer. The empty string is no
  // wildcard: it equals an empty class name alone, so a global method's row is not found under a
  // class, nor a class's member under the empty name.
  const char *className;  // "" for the global methods
  // The other half of the key, the bare name without parameters or a class prefix. The key has no
  // place for a signature, so the forms of an overloaded member share one row and its note has to
  // cover them together: the Constructor row of Date describes the current time, the copy and the
  // date made from fields in a single text. A second row with the same class and member would
  // compile but would not be reached, because the scan stops at the first match.
  const char *member;
  // The text handed back exactly as it is written here, with nothing escaped or wrapped: the notes
  // for Pixel and ForeColor, for example, contain the ampersand of &hRRGGBB. It must not be null,
  // because a null note would come back from the lookup looking the same as a name pair that has
  // no row. An empty string would be different again, a row found with nothing to say.
  const char *note;
};

// By class, in the order the registry lists them.
const Note kNotes[] = {
    // class                member                note
    {"Date", "Constructor", "Now, in the process's time zone; a copy of another Date; or a local time from year, month, day[, hour, minute, second[, GMT offset]], fields past their range carried over; past the dates a Date holds, an OutOfBoundsException."},
    {"Date", "TotalSeconds", "Seconds since 1904-01-01 00:00 in the Date's offset (negative before); setting it past 2^53 seconds is an OutOfBoundsException."},
    {"Date", "Year", "The year; setting a field carries a value past its range into the next larger field."},
    {"Date", "Month", "The month, 1 to 12; Month = 13 is January of the next year, Month = 0 December of the year before."},
    {"Date", "Day", "The day of the month; Day = 0 is the last day of the month before."},
    {"Date", "Hour", "The hour, 0 to 23; Hour = 24 is midnight of the next day."},
    {"Date", "Minute", "The minute, 0 to 59, carried over as Hour."},
    {"Date", "Second", "The second, 0 to 59, carried over as Hour."},
    {"Date", "GMTOffset", "Hours east of GMT the fields are read in; setting it keeps the moment and moves the fields; past 24 hours either way, an OutOfBoundsException."},
    {"Date", "DayOfWeek", "1 for Sunday to 7 for Saturday."},
    {"Date", "DayOfYear", "1 to 366."},
    {"Date", "SQLDate", "YYYY-MM-DD; setting it gives that day at midnight, and other text is an UnsupportedFormatException."},
    {"Date", "SQLDateTime", "YYYY-MM-DD HH:MM:SS; setting it takes that or the date alone, and other text is an UnsupportedFormatException."},
    {"Date", "ShortDate", "The en_US short date, 1/4/27."},
    {"Date", "AbbreviatedDate", "The en_US abbreviated date, Jan 4, 2027."},
    {"Date", "LongDate", "The en_US long date, Monday, January 4, 2027."},
    {"Date", "ShortTime", "The en_US time, 11:05 PM."},
    {"Date", "LongTime", "The en_US time with seconds, 11:05:09 PM."},

    {"FolderItem", "Path", "The absolute POSIX path, whether anything is there or not."},
    {"FolderItem", "AbsolutePath", "The absolute POSIX path, as Path."},
    {"FolderItem", "ShellPath", "The absolute POSIX path, as Path."},
    {"FolderItem", "Name", "The last part of the path."},
    {"FolderItem", "Exists", "True when something is at the path; False for nothing there."},
    {"FolderItem", "Directory", "True for a folder; False for a file or nothing there."},
    {"FolderItem", "IsFolder", "True for a folder, as Directory."},
    {"FolderItem", "ModificationDate", "When the item last changed, as a new Date; Nil for nothing there."},
    {"FolderItem", "CreationDate", "When the item was made (the modification date where the file system keeps no birth time); Nil for nothing there."},
    {"FolderItem", "Length", "A file's size in bytes; 0 for a folder or nothing there."},
    {"FolderItem", "Child", "The item of that name inside the folder, there or not; a name with a slash, . or .. is refused."},
    {"FolderItem", "Parent", "The folder that holds the item; Nil for the root."},
    {"FolderItem", "Count", "The number of items in the folder, read afresh; 0 for a file or nothing there."},
    {"FolderItem", "Item", "The index-th item, from 1 and sorted by name, a symbolic link followed; Nil past either end."},
    {"FolderItem", "TrueItem", "The index-th item as Item, a symbolic link itself; Nil past either end."},
    {"FolderItem", "Visible", "False for a name that begins with a dot."},
    {"FolderItem", "CreateBinaryFile", "A new BinaryStream on the file, made or emptied; anything but a regular file there is an IOException."},
    {"FolderItem", "OpenAsBinaryFile", "A BinaryStream reading (or, given True, reading and writing) the regular file; an IOException when it cannot be opened."},
    {"FolderItem", "CreateTextFile", "A new TextOutputStream on the file, made or emptied; an IOException when it cannot be."},
    {"FolderItem", "AppendToTextFile", "A TextOutputStream writing after the file's end, the file made when missing; an IOException when it cannot be opened."},
    {"FolderItem", "OpenAsTextFile", "A TextInputStream on the regular file; an IOException when it cannot be opened."},
    {"FolderItem", "CreateAsFolder", "Makes the folder; an IOException when it cannot (it is there already, or its parent is missing)."},
    {"FolderItem", "Delete", "Removes the file or the empty folder; an IOException when it cannot."},
    {"FolderItem", "OpenAsCGPDFDocumentXQV", "The document in the file, as CGOpenPDFDocumentXQV opens it; Nil when it is no PDF."},

    {"BinaryStream", "Read", "Up to count bytes from the position, fewer at the end; a String past 64 MiB is refused."},
    {"BinaryStream", "ReadByte", "The next byte, 0 to 255; past the end, an IOException."},
    {"BinaryStream", "ReadShort", "The next two bytes as a signed number in the stream's byte order; past the end, an IOException."},
    {"BinaryStream", "ReadLong", "The next four bytes as a signed number in the stream's byte order; past the end, an IOException."},
    {"BinaryStream", "Write", "Writes the bytes at the position; an IOException when they cannot be written."},
    {"BinaryStream", "WriteByte", "Writes the lowest byte; an IOException when it cannot be written."},
    {"BinaryStream", "WriteShort", "Writes the two lowest bytes in the stream's byte order; an IOException when they cannot be written."},
    {"BinaryStream", "WriteLong", "Writes four bytes in the stream's byte order; an IOException when they cannot be written."},
    {"BinaryStream", "Position", "The offset of the next byte read or written; setting a negative one is an IOException."},
    {"BinaryStream", "Length", "The file's size in bytes."},
    {"BinaryStream", "EOF", "True when the position is at or past the end."},
    {"BinaryStream", "LittleEndian", "Whether numbers are kept least significant byte first; the processor's order unless set."},
    {"BinaryStream", "Flush", "Hands what was written to the file; an IOException when it cannot be written."},
    {"BinaryStream", "Close", "Closes the file; a closed stream refuses every other call with an IOException."},

    {"TextInputStream", "ReadLine", "The next line without its end (LF, CR LF or CR), marked UTF-8; empty at the end."},
    {"TextInputStream", "ReadAll", "The rest of the file, marked UTF-8; more than 64 MiB is refused."},
    {"TextInputStream", "EOF", "True when nothing is left to read."},
    {"TextInputStream", "Close", "Closes the file; a closed stream refuses every other call with an IOException."},

    {"TextOutputStream", "Write", "Writes the text as its bytes; an IOException when it cannot be written."},
    {"TextOutputStream", "WriteLine", "Writes the text and a line feed; an IOException when they cannot be written."},
    {"TextOutputStream", "Flush", "Hands what was written to the file; an IOException when it cannot be written."},
    {"TextOutputStream", "Close", "Closes the file; a closed stream refuses every other call with an IOException."},

    {"MemoryBlock", "Size", "The number of bytes; a new size keeps the bytes that fit and zero-fills the rest, and a negative one or one past 64 MiB is refused."},
    {"MemoryBlock", "LittleEndian", "Whether numbers are kept least significant byte first; the processor's order unless set."},
    {"MemoryBlock", "Byte", "The byte at the offset, 0 to 255; outside the block, an OutOfBoundsException."},
    {"MemoryBlock", "UShort", "The two bytes at the offset, unsigned; outside the block, an OutOfBoundsException."},
    {"MemoryBlock", "Short", "The two bytes at the offset, signed; outside the block, an OutOfBoundsException."},
    {"MemoryBlock", "Long", "The four bytes at the offset, signed; outside the block, an OutOfBoundsException."},
    {"MemoryBlock", "DoubleValue", "The eight bytes at the offset as a Double; outside the block, an OutOfBoundsException."},
    {"MemoryBlock", "StringValue", "length bytes from the offset as a String of no known encoding (setting writes at most length bytes of the text); outside the block, an OutOfBoundsException."},

    {"Picture", "Width", "The width in pixels."},
    {"Picture", "Height", "The height in pixels."},
    {"Picture", "Graphics", "A new Graphics that draws on the picture's pixels."},
    {"Picture", "Save", "Writes the picture as PNG, or as format (SaveAsPNG, SaveAsJPEG) at quality 0 to 100; another format is an UnsupportedFormatException, a file that cannot be written an IOException."},

    {"Graphics", "Width", "The width in pixels of the picture drawn on."},
    {"Graphics", "Height", "The height in pixels of the picture drawn on."},
    {"Graphics", "Pixel", "The colour at the pixel as it shows over white, &hRRGGBB; outside the picture, an OutOfBoundsException."},
    {"Graphics", "DrawPicture", "Draws the picture (or its part sourceX, sourceY, sourceWidth, sourceHeight) at x, y, scaled to destWidth by destHeight; a Nil picture is a NilObjectException, a negative size refused."},
    {"Graphics", "ForeColor", "The colour shapes and text are drawn in, &hRRGGBB; black at first."},
    {"Graphics", "TextSize", "The text's size in points, one a pixel; 0 sets the default, 12; a negative size is refused."},
    {"Graphics", "TextFont", "The font's name; empty sets the default, Sans."},
    {"Graphics", "Bold", "Whether text is drawn bold."},
    {"Graphics", "Italic", "Whether text is drawn italic."},
    {"Graphics", "FillRect", "Fills the box in the colour; a negative size is refused."},
    {"Graphics", "DrawRect", "Draws the box's edge in the colour; a negative size is refused."},
    {"Graphics", "FillOval", "Fills the ellipse in the box; a negative size is refused."},
    {"Graphics", "DrawOval", "Draws the ellipse's edge in the box; a negative size is refused."},
    {"Graphics", "DrawLine", "Draws the line, both end points included."},
    {"Graphics", "DrawString", "Draws the text with its baseline at y; text that is no UTF-8 shows byte by byte."},
    {"Graphics", "StringWidth", "The text's width in pixels in the current font, rounded up."},
    {"Graphics", "TextHeight", "The current font's line height in pixels, rounded up."},
    {"Graphics", "TextAscent", "The current font's height above the baseline in pixels, rounded up."},
    {"Graphics", "DrawCGPDFDocumentXQV", "Draws the page of the document fitted into the rectangle (in points from the bottom left); nothing for a Nil document or a page past its end."},

    {"CGPDFDocumentXQV", "Handle", "The Quartz document the object holds; 0 when it holds none (a file that is no PDF)."},
    {"CGPDFDocumentXQV", "IsEncrypted", "True when the document is encrypted; False without a document."},
    {"CGPDFDocumentXQV", "IsUnlocked", "True when the document can be read; False without a document."},
    {"CGPDFDocumentXQV", "AllowsPrinting", "True when the document lets itself be printed; False without a document."},
    {"CGPDFDocumentXQV", "AllowsCopying", "True when the document lets its content be copied; False without a document."},
    {"CGPDFDocumentXQV", "MinorVersion", "The minor PDF version (4 of 1.4); 0 without a document."},
    {"CGPDFDocumentXQV", "MajorVersion", "The major PDF version (1 of 1.4); 0 without a document."},
    {"CGPDFDocumentXQV", "PageCount", "The number of pages; 0 without a document."},
    {"CGPDFDocumentXQV", "Constructor", "Opens the document of a data provider, a file, a URL or a handle; when it cannot, the object is still made and its Handle is 0."},
    {"CGPDFDocumentXQV", "GetID", "The trailer's ID as a new array; Nil when it has none."},
    {"CGPDFDocumentXQV", "GetInfo", "The information dictionary; Nil when it has none."},
    {"CGPDFDocumentXQV", "RotationAngle", "The page's rotation, 0, 90, 180 or 270; 0 for a page past the end."},
    {"CGPDFDocumentXQV", "ArtBox", "The page's art box as a new CGRectXQV; 0 0 0 0 for a page past the end, Nil without a document."},
    {"CGPDFDocumentXQV", "BleedBox", "The page's bleed box as a new CGRectXQV; 0 0 0 0 for a page past the end, Nil without a document."},
    {"CGPDFDocumentXQV", "CropBox", "The page's crop box as a new CGRectXQV; 0 0 0 0 for a page past the end, Nil without a document."},
    {"CGPDFDocumentXQV", "MediaBox", "The page's media box as a new CGRectXQV (MediaBox(99) of three pages is 0 0 0 0); Nil without a document."},
    {"CGPDFDocumentXQV", "TrimBox", "The page's trim box as a new CGRectXQV; 0 0 0 0 for a page past the end, Nil without a document."},
    {"CGPDFDocumentXQV", "UnlockWithPassword", "True when the password opens the document; False for a wrong one or without a document."},
    {"CGPDFDocumentXQV", "Page", "The page, from 1, as a new CGPDFPageXQV; Nil past either end (Page(99) of three pages)."},
    {"CGPDFDocumentXQV", "Catalog", "The document's catalog dictionary; Nil without a document."},

    {"CGPDFPageXQV", "Handle", "The Quartz page the object holds; 0 for none."},
    {"CGPDFPageXQV", "Document", "The document the page belongs to; Nil for none."},
    {"CGPDFPageXQV", "RotationAngle", "The page's rotation, 0, 90, 180 or 270 (the argument is not used); 0 without a page."},
    {"CGPDFPageXQV", "ArtBox", "The page's art box as a new CGRectXQV; Nil without a page."},
    {"CGPDFPageXQV", "BleedBox", "The page's bleed box as a new CGRectXQV; Nil without a page."},
    {"CGPDFPageXQV", "CropBox", "The page's crop box as a new CGRectXQV; Nil without a page."},
    {"CGPDFPageXQV", "MediaBox", "The page's media box as a new CGRectXQV; Nil without a page."},
    {"CGPDFPageXQV", "TrimBox", "The page's trim box as a new CGRectXQV; Nil without a page."},
    {"CGPDFPageXQV", "PageNumber", "The page's number, from 1; 0 without a page."},
    {"CGPDFPageXQV", "Dictionary", "The page's dictionary; Nil without a page."},

    {"CGPDFDictionaryXQV", "Handle", "The Quartz dictionary the object holds; 0 for none."},
    {"CGPDFDictionaryXQV", "Document", "The document the dictionary belongs to; Nil for none."},
    {"CGPDFDictionaryXQV", "Count", "The number of entries; 0 without a dictionary."},
    {"CGPDFDictionaryXQV", "List", "Its keys and values as a new CGPDFDictionaryListXQV; Nil without a dictionary."},
    {"CGPDFDictionaryXQV", "ObjectValue", "True and the key's value as a new CGPDFObjectXQV in value; False and Nil for a missing key."},
    {"CGPDFDictionaryXQV", "BooleanValue", "True and the key's Boolean in value; False and False for a missing key or another type."},
    {"CGPDFDictionaryXQV", "IntegerValue", "True and the key's integer in value; False and 0 for a missing key or another type."},
    {"CGPDFDictionaryXQV", "SingleValue", "True and the key's number (an integer too) in value; False and 0 for a missing key or another type."},
    {"CGPDFDictionaryXQV", "NameValue", "True and the key's name in value; False and an empty String for a missing key or another type."},
    {"CGPDFDictionaryXQV", "StringValue", "True and the key's string as a new CGPDFStringXQV in value; False and Nil for a missing key or another type."},
    {"CGPDFDictionaryXQV", "ArrayValue", "True and the key's array as a new CGPDFArrayXQV in value; False and Nil for a missing key or another type."},
    {"CGPDFDictionaryXQV", "DictionaryValue", "True and the key's dictionary in value; False and Nil for a missing key or another type."},
    {"CGPDFDictionaryXQV", "StreamValue", "True and the key's stream as a new CGPDFStreamXQV in value; False and Nil for a missing key or another type."},

    {"CGPDFStringXQV", "Handle", "The Quartz string the object holds; 0 for none."},
    {"CGPDFStringXQV", "Document", "The document the string belongs to; Nil for none."},
    {"CGPDFStringXQV", "Text", "The string decoded as text (PDFDocEncoding or UTF-16); empty when it cannot be."},
    {"CGPDFStringXQV", "Bytes", "The string's bytes as they are, in a new MemoryBlock; Nil for an empty string."},
    {"CGPDFStringXQV", "Length", "The number of bytes; 0 without a string."},

    {"CGPDFObjectXQV", "Handle", "The Quartz object the object holds; 0 for none."},
    {"CGPDFObjectXQV", "Document", "The document the object belongs to; Nil for none."},
    {"CGPDFObjectXQV", "Type", "The object's type, one of the kCGPDFObjectType constants; 0 without an object."},
    {"CGPDFObjectXQV", "BooleanValue", "True and the Boolean in value; False and False for another type."},
    {"CGPDFObjectXQV", "IntegerValue", "True and the integer in value; False and 0 for another type."},
    {"CGPDFObjectXQV", "SingleValue", "True and the number (an integer too) in value; False and 0 for another type."},
    {"CGPDFObjectXQV", "NameValue", "True and the name in value; False and an empty String for another type."},
    {"CGPDFObjectXQV", "StringValue", "True and the string as a new CGPDFStringXQV in value; False and Nil for another type."},
    {"CGPDFObjectXQV", "ArrayValue", "True and the array as a new CGPDFArrayXQV in value; False and Nil for another type."},
    {"CGPDFObjectXQV", "DictionaryValue", "True and the dictionary in value; False and Nil for another type."},
    {"CGPDFObjectXQV", "StreamValue", "True and the stream as a new CGPDFStreamXQV in value; False and Nil for another type."},

    {"CGPDFDictionaryListXQV", "Count", "The number of entries listed; 0 once closed."},
    {"CGPDFDictionaryListXQV", "Document", "The document of the listed dictionary; Nil for none."},
    {"CGPDFDictionaryListXQV", "Close", "Lets the list go; it lists nothing after."},
    {"CGPDFDictionaryListXQV", "Key", "The index-th key, from 0; an empty String past the end or once closed."},
    {"CGPDFDictionaryListXQV", "Value", "The index-th value, from 0, as a new CGPDFObjectXQV; Nil past the end or once closed."},

    {"CGPDFArrayXQV", "Handle", "The Quartz array the object holds; 0 for none."},
    {"CGPDFArrayXQV", "Document", "The document the array belongs to; Nil for none."},
    {"CGPDFArrayXQV", "Count", "The number of elements; 0 without an array."},
    {"CGPDFArrayXQV", "NullValue", "True when the index-th element, from 0, is null; False past the end."},
    {"CGPDFArrayXQV", "ObjectValue", "True and the index-th element as a new CGPDFObjectXQV in value; False and Nil past the end."},
    {"CGPDFArrayXQV", "BooleanValue", "True and the element's Boolean in value; False and False past the end or for another type."},
    {"CGPDFArrayXQV", "IntegerValue", "True and the element's integer in value; False and 0 past the end or for another type."},
    {"CGPDFArrayXQV", "SingleValue", "True and the element's number (an integer too) in value; False and 0 past the end or for another type."},
    {"CGPDFArrayXQV", "NameValue", "True and the element's name in value; False and an empty String past the end or for another type."},
    {"CGPDFArrayXQV", "StringValue", "True and the element's string as a new CGPDFStringXQV in value; False and Nil past the end or for another type."},
    {"CGPDFArrayXQV", "ArrayValue", "True and the element's array in value; False and Nil past the end or for another type."},
    {"CGPDFArrayXQV", "DictionaryValue", "True and the element's dictionary in value; False and Nil past the end or for another type."},
    {"CGPDFArrayXQV", "StreamValue", "True and the element's stream in value; False and Nil past the end or for another type."},

    {"CGPDFStreamXQV", "Handle", "The Quartz stream the object holds; 0 for none."},
    {"CGPDFStreamXQV", "Document", "The document the stream belongs to; Nil for none."},
    {"CGPDFStreamXQV", "Dictionary", "The stream's dictionary; Nil without a stream."},
    {"CGPDFStreamXQV", "Data", "The stream's data, decoded where its filters allow, its format (raw, JPEG encoded, JPEG 2000) in format; empty without a stream."},

    {"CGRectXQV", "X", "The left edge, in points."},
    {"CGRectXQV", "Y", "The bottom edge, in points."},
    {"CGRectXQV", "Width", "The width, in points."},
    {"CGRectXQV", "Height", "The height, in points."},
    {"CGRectXQV", "Constructor", "A rectangle of those numbers."},

    {"CGDataProviderXQV", "Handle", "The Quartz data provider the object holds; 0 when the file cannot be read."},
    {"CGDataProviderXQV", "Constructor", "A provider of the file's bytes or of the String's; when the file cannot be read, the object is made and its Handle is 0."},

    {"", "CGOpenPDFDocumentXQV", "The document of the file or the data provider as a new CGPDFDocumentXQV; Nil when it is no PDF or cannot be read (where New CGPDFDocumentXQV gives a Handle of 0)."},
};

// Whether two names are equal when case is ignored, the first a C string from the table and the
// second a std::string from the caller. Both are walked in step, one byte at a time, so neither is
// copied or lowered as a whole. The first must be a valid terminated string; the second carries
// its own length. As an example, "Date" and "dATE" agree at all four positions and both end at
// index 4, so they are equal, and two empty names are equal without a single step of the loop.
bool sameName(const char *a, const std::string &b) {
  // Declared outside the loop because the return statement needs the place where the walk stopped
  // to tell a full match from a mere shared beginning.
  size_t i = 0;
  // Tests for the table name's terminator before anything else, so the index does not run past it,
  // and tests the other name's length before its byte is read. The casts to unsigned char matter:
  // std::tolower is defined for EOF and the values an unsigned char can hold, and where char is
  // signed a byte above 127, as in UTF-8 text, would arrive negative. The folding is per byte and
  // follows the C locale in force; in the default "C" locale it changes A to Z alone, so other
  // bytes have to match exactly.
  for (; a[i] && i < b.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  // Both names must have ended at the same index, otherwise one is just the beginning of the
  // other. "Read" from the table against "ReadLong" stops at 4 with the terminator reached but 4
  // short of the length 8, so it is no match; "ReadLong" against "Read" also stops at 4, where the
  // table name still has its L. A caller's name with a zero byte inside fails here too, since the
  // table name ends at or before that byte while the std::string's length counts it.
  return a[i] == '\0' && i == b.size();
}

}  // namespace

// Finds the note for a member, with an empty class name for a global method, in whatever case the
// two names are written. For "cgpdfpagexqv" and "mediabox" the MediaBox row of CGPDFDocumentXQV is
// passed over, because the class names part at their sixth letter, and the later row of
// CGPDFPageXQV gives its text. The pointer returned is to a string literal: it stays valid for the
// whole run, does not depend on the arguments, and must not be freed or written through. Test it
// for null before building a std::string from it or printing it.
const char *memberNote(const std::string &className, const std::string &member) {
  // A plain scan from the first row, so a lookup costs time in proportion to the table, and the
  // most when there is no match. The class is compared first and the member name is looked at only
  // in rows where the class agreed; a row of another class usually drops out within its first few
  // letters. The grouping by class serves the reader: the search does not rely on sorted rows, so
  // a new one may go anywhere as long as its name pair is not there already.
  for (const Note &n : kNotes)
    if (sameName(n.className, className) && sameName(n.member, member)) return n.note;
  // Reached when no row has both names, which includes a known member asked for under the wrong
  // class, such as PageCount under CGPDFPageXQV, and an empty member name, since every row names a
  // member. Null keeps this apart from a note that happens to be empty.
  return nullptr;
}

}  // namespace xqv_tool
