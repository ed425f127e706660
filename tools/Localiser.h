#pragma once

#include "Bytes.h"
#include "Catalog.h"

#include <string>
#include <vector>

// The texts of the archive that are not pictures, in another language: the string table
// and the data file's texts; and the translators' template for them.
namespace Localiser {

// The test language, made from the template: its texts that do not fit are listed in
// the build tree (qps-overflows.txt) for people to look at, where any other language's
// stop the build.
constexpr const char* kTestLanguage = "qps";

// The archive folder of a language's own entries ("lang/de/").
std::string folder(const std::string& language);

// The code page the game draws a language's data-file texts in: Windows-1250 for the
// central European languages, 1251 for those written in Cyrillic, 1253 for Greek, 1254
// for Turkish, Windows-1252 for the rest.
int codePage(const std::string& language);

// strings.txt in the catalog's language, in its code page (the game draws some of
// these texts itself), with its thousands separator (901) and the code page (902)
// added. Throws BuildError naming a text the code page cannot hold.
Bytes stringTable(const Bytes& english, const Catalog& catalog);

// The data file with its fourth list (the texts) translated into the language's code
// page, and every other byte as it was. `englishTexts` is the list as read.
Bytes dataFile(const Bytes& englishSource, const std::vector<std::string>& englishTexts, const Catalog& catalog);

// The template entries (POT text, without a header) for the string table's texts, the
// data file's texts and the thousands separator.
std::string textsTemplate(const Bytes& strings, const std::vector<std::string>& dataFileTexts);

// A text as the test language writes it: its letters accented, its words about a third
// longer, in brackets, so that a cut-off end and a text left untranslated both show.
std::string pseudo(const std::string& english);

} // namespace Localiser
