// xqv attachments: the files a document carries, listed as pdfdetach -list
// lists them (or as JSON), or saved into a folder.
#include <sys/stat.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExitCode.h"
#include "OpenDocument.h"
#include "OutputFile.h"
#include "SafeFileName.h"
#include "TextForms.h"
#include "document/EmbeddedFiles.h"

namespace xqv_tool {

namespace {

void listAsText(const std::vector<EmbeddedFile> &files) {
  std::cout << files.size() << " embedded files\n";
  for (size_t i = 0; i < files.size(); ++i) std::cout << i + 1 << ": " << escapeForLine(files[i].name, false) << '\n';
}

// `has` alone decides: false gives the bare JSON word null, while a value that is present but
// empty is still quoted. Callers without such a flag, as for the dates and the type, pass !empty()
// and so treat empty as absent.
std::string jsonTextOrNull(bool has, const std::string &utf8) { return has ? jsonQuoted(utf8) : "null"; }

void listAsJson(const Document &doc, const std::vector<EmbeddedFile> &files) {
  std::cout << "{\n  \"file\": " << jsonQuoted(displayUtf8(doc.file())) << ",\n  \"attachments\": [";
  for (size_t i = 0; i < files.size(); ++i) {
    const EmbeddedFile &f = files[i];
    // The size the data decodes to, where it has data; /Params /Size says what the writer meant.
    const std::string length = f.stream.isNil() ? "null" : std::to_string(doc.data(f.stream).size());
    // The comma goes before each entry but the first, so none trails the last one. A nonzero
    // f.page prints the page and path and makes key null; page 0 prints the key and makes page and
    // path null. A negative f.size is printed as null.
    std::cout << (i ? ",\n" : "\n") << "    {\"number\": " << i + 1 << ", \"name\": " << jsonTextOrNull(f.hasName, f.name)
              << ", \"description\": " << jsonTextOrNull(f.hasDescription, f.description)
              << ", \"size\": " << (f.size >= 0 ? std::to_string(f.size) : "null") << ", \"length\": " << length
              << ", \"created\": " << jsonTextOrNull(!f.created.empty(), displayUtf8(f.created))
              << ", \"modified\": " << jsonTextOrNull(!f.modified.empty(), displayUtf8(f.modified))
              << ", \"mimeType\": " << jsonTextOrNull(!f.mimeType.empty(), displayUtf8(f.mimeType))
              << ", \"page\": " << (f.page ? std::to_string(f.page) : "null")
              << ", \"key\": " << (f.page ? "null" : jsonQuoted(displayUtf8(f.key)))
              << ", \"path\": " << (f.page ? jsonQuoted(displayUtf8(f.path)) : "null") << "}";
    checkStandardOutput();
  }
  // Without files the bracket closes at once as "[]"; otherwise it goes on a line of its own after
  // the last entry.
  std::cout << (files.empty() ? "]" : "\n  ]") << "\n}\n";
}

// The file `number` (from 1) of the document is saved as.
struct Saved {
  // Counted from 1, as the listings print it; the file itself is files[number - 1].
  size_t number;
  std::string target;
};

// Works in two passes: the first fixes every target path and refuses existing files, the second
// decodes and writes. A refusal in the first pass therefore leaves the folder untouched.
void save(const Document &doc, const std::vector<EmbeddedFile> &files, const AttachmentsOptions &options) {
  const std::string folder = options.output.empty() ? "." : options.output;
  std::vector<size_t> chosen;
  // Zero or less selects every file. The sign is tested before the cast to size_t, which would
  // turn a negative number into a huge one. With 2 files, 3 fails here and 2 selects files[1].
  if (options.save > 0) {
    if (static_cast<size_t>(options.save) > files.size())
      throw Failure(ExitCode::NoSuchObject, doc.file(),
                    "no attachment " + std::to_string(options.save) + " (it has " + std::to_string(files.size()) + ")");
    chosen.push_back(static_cast<size_t>(options.save));
  } else {
    for (size_t n = 1; n <= files.size(); ++n) chosen.push_back(n);
  }
  // Every name chosen, and every file that is there, before anything is written.
  std::set<std::string> taken;
  std::vector<Saved> saved;
  for (const size_t n : chosen) {
    const std::string name =
        distinctFileName(safeFileName(files[n - 1].name, "attachment-" + std::to_string(n)), taken);
    taken.insert(name);
    const std::string target = folder + "/" + name;
    struct stat st;
    // lstat looks at a link itself, so a symbolic link whose target is gone still counts as an
    // existing file. --force skips the test altogether.
    if (!options.force && ::lstat(target.c_str(), &st) == 0)
      throw Failure(ExitCode::Failed, "cannot write " + shown(target) + ": the file exists (--force replaces it)");
    saved.push_back(Saved{n, target});
  }
  std::string missing;  // the numbers of those without data, "3, 5"
  for (const Saved &s : saved) {
    const EmbeddedFile &f = files[s.number - 1];
    // A file without data does not stop the others; its number is kept for the one failure thrown
    // after the loop.
    if (f.stream.isNil()) {
      missing += (missing.empty() ? "" : ", ") + std::to_string(s.number);
      continue;
    }
    const std::string data = doc.data(f.stream);
    if (options.force)
      writeOutput(s.target, data);
    else
      writeNewOutput(s.target, data);
  }
  // A comma can only come from joining two numbers, so it picks the plural: "3" gives "attachment
  // 3", "3, 5" gives "attachments 3, 5". The files that have data are already written by now.
  if (!missing.empty())
    throw Failure(ExitCode::Failed, doc.file(),
                  (missing.find(',') == std::string::npos ? "attachment " : "attachments ") + missing +
                      ": no data in the document, not saved");
}

}  // namespace

// An output folder alone means saving everything, and saving takes precedence over the JSON
// listing. The folder is checked before the document is opened; the "/attachment" added there only
// makes a file path out of the folder.
void runAttachments(host::Host &host, const AttachmentsOptions &options) {
  const bool saving = !options.output.empty() || options.save > 0;
  if (saving) checkOutputFolder((options.output.empty() ? "." : options.output) + "/attachment");
  const Document doc(openDocument(host, options.file, options.password), options.file);
  const std::vector<EmbeddedFile> files = embeddedFiles(doc);
  if (saving)
    save(doc, files, options);
  else if (options.json)
    listAsJson(doc, files);
  else
    listAsText(files);
}

}  // namespace xqv_tool
