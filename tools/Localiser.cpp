/*
 * Puts the string table and the data file's texts into a catalog's language, and writes the
 * template translators start from. Catalog texts are UTF-8; they are converted to the language's
 * code page before being written, and a character the page lacks stops the work with a BuildError.
 * stringTable and textsTemplate read the English table through the same tableLines, so the texts
 * offered for translation are the ones looked up later. In the same way dataFile and textsTemplate
 * share kDataFileContext, and changing it in one place only would lose those translations.
 */
#include "Localiser.h"

#include "platform/CodePage.h"
#include "resources/TextConventions.h"

#include <cctype>
#include <sstream>

namespace {

// Puts a backslash before quotes and backslashes, so that a text containing them does not end its
// quoted string early.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// A text of strings.txt keeps its escapes in the table's own form: "\n", "\t", "\\".
std::string escapedForTable(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// The reverse of escapedForTable. Both characters of an escape are consumed together, so two
// backslashes followed by n give a backslash and the letter n, not a line break. An unknown escape
// or a lone backslash at the end is kept as written.
std::string unescapedFromTable(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == 't' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : s[i + 1] == 't' ? '\t' : '\\';
            ++i;
        } else
            out += s[i];
    }
    return out;
}

// One entry of the table, its text already unescaped.
struct TableLine {
    std::string id, text;
};

// The first tab divides id from text, and later tabs belong to the text. Lines without a tab are
// dropped, and a carriage return at the end is removed, so both kinds of line ending read alike.
std::vector<TableLine> tableLines(const Bytes& table)
{
    std::vector<TableLine> lines;
    std::istringstream in(std::string(table.begin(), table.end()));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            lines.push_back({line.substr(0, tab), unescapedFromTable(line.substr(tab + 1))});
    }
    return lines;
}

// The context that keeps a data-file text apart from the same English elsewhere.
const char* kDataFileContext = "high-score panel";

} // namespace

std::string Localiser::folder(const std::string& language) { return "lang/" + language + "/"; }

int Localiser::codePage(const std::string& language)
{
    // The region or variant is cut off: "pl_PL" becomes "pl" and gets the central European page.
    // Without either mark find_first_of gives npos and the whole name is kept.
    const std::string base = language.substr(0, language.find_first_of("_@"));
    static const std::pair<const char*, int> pages[] = {
        {"pl", platform::CodePage::kCentral},  {"cs", platform::CodePage::kCentral},
        {"sk", platform::CodePage::kCentral},  {"sl", platform::CodePage::kCentral},
        {"hu", platform::CodePage::kCentral},  {"hr", platform::CodePage::kCentral},
        {"ro", platform::CodePage::kCentral},  {"bs", platform::CodePage::kCentral},
        {"sq", platform::CodePage::kCentral},  {"ru", platform::CodePage::kCyrillic},
        {"uk", platform::CodePage::kCyrillic}, {"be", platform::CodePage::kCyrillic},
        {"bg", platform::CodePage::kCyrillic}, {"mk", platform::CodePage::kCyrillic},
        {"el", platform::CodePage::kGreek},    {"tr", platform::CodePage::kTurkish},
        {"az", platform::CodePage::kTurkish}};
    // The whole code has to match, in lower case, so the test language "qps" falls through to the
    // Western page.
    for (const auto& [code, page] : pages)
        if (base == code)
            return page;
    return platform::CodePage::kWestern;
}

Bytes Localiser::stringTable(const Bytes& english, const Catalog& catalog)
{
    const int page = codePage(catalog.language());
    // Converts one text or throws; what says in the message which text it was.
    auto eightBit = [&](const std::string& what, const std::string& utf8) {
        std::string out, bad;
        if (!platform::CodePage::fromUtf8(utf8, page, out, bad))
            throw BuildError(catalog.language() + ": " + what + " \"" + utf8 + "\" holds \"" + bad +
                             "\", which code page " + std::to_string(page) + " cannot hold");
        return out;
    };
    std::string out;
    // Ids and order are those of the English table. Escaping comes last because catalog texts hold
    // real line breaks and tabs, which would otherwise split an entry.
    for (const TableLine& line : tableLines(english))
        out += line.id + "\t" + escapedForTable(eightBit("text " + line.id, catalog.text(line.text))) + "\n";
    const std::string separator = eightBit("the thousands separator", catalog.thousandsSeparator());
    // The length is tested after conversion: a no-break space is two bytes in UTF-8 but one in the
    // Western page, and so passes. An empty separator is refused too.
    if (separator.size() != 1)
        throw BuildError(catalog.language() + ": the thousands separator \"" + catalog.thousandsSeparator() +
                         "\" is not one character");
    out += std::to_string(TextConventions::kSeparatorText) + "\t" + separator + "\n";
    out += std::to_string(TextConventions::kCodePageText) + "\t" + std::to_string(page) + "\n";
    return Bytes(out.begin(), out.end());
}

Bytes Localiser::dataFile(const Bytes& englishSource, const std::vector<std::string>& englishTexts,
                          const Catalog& catalog)
{
    std::string source(englishSource.begin(), englishSource.end());
    // The texts are the file's last list, in order: each is found backwards from the end,
    // so that a name earlier in the file that reads the same is never touched.
    std::size_t before = source.size();
    // The index is tested and then lowered, which lets an unsigned counter run down to 0 and stop.
    for (std::size_t i = englishTexts.size(); i-- > 0;) {
        const std::string english = "\"" + englishTexts[i] + "\"";
        // The search accepts only a match that starts before the text handled last. At 0 nothing
        // can lie before it, and before - 1 would wrap round and search the whole file, so that
        // case counts as not found.
        const std::size_t at = before == 0 ? std::string::npos : source.rfind(english, before - 1);
        if (at == std::string::npos)
            throw BuildError("the data file's text " + std::to_string(i) + " is not written as \"" + englishTexts[i] +
                             "\" in its source");
        const std::string translated = catalog.text(englishTexts[i], kDataFileContext);
        std::string eightBit, bad;
        if (!platform::CodePage::fromUtf8(translated, codePage(catalog.language()), eightBit, bad))
            throw BuildError(catalog.language() + ": the data file's text \"" + translated + "\" holds \"" + bad +
                             "\", which code page " + std::to_string(codePage(catalog.language())) +
                             " cannot hold");
        // Tested on the converted bytes, since those are what the data file will hold.
        if (eightBit.find('"') != std::string::npos)
            throw BuildError(catalog.language() + ": the data file's text \"" + translated +
                             "\" holds a double quote, which ends a text there");
        // The translation may differ in length, but only positions from at onwards move. The texts
        // still to be found lie earlier, so before remains right.
        source.replace(at, english.size(), "\"" + eightBit + "\"");
        before = at;
    }
    return Bytes(source.begin(), source.end());
}

std::string Localiser::textsTemplate(const Bytes& strings, const std::vector<std::string>& dataFileTexts)
{
    std::string out;
    // The id goes into a translator's comment only; the English text itself is the key, and the
    // empty msgstr is for the translator to fill.
    for (const TableLine& line : tableLines(strings))
        out += "#. The string table's text " + line.id + ".\n#: content/strings.txt\nmsgid " + quoted(line.text) +
               "\nmsgstr \"\"\n\n";
    // The numbers count from 0, as positions in the list. The context is written with each of
    // these entries because dataFile looks them up with it.
    for (std::size_t i = 0; i < dataFileTexts.size(); ++i)
        out += "#. Text " + std::to_string(i) +
               " of the data file, drawn by the game in the high-score panel (1 to 3: the column headings, "
               "4 and 5: the two lines asking for a name). No double quotes.\n#: content/sprongy.dat\nmsgctxt " +
               quoted(kDataFileContext) + "\nmsgid " + quoted(dataFileTexts[i]) + "\nmsgstr \"\"\n\n";
    // The English comma is the key here, kept apart from other texts by its own context.
    out += "#. TRANSLATORS: the character between groups of three digits in large numbers, as your language "
           "writes them: \",\" in English (1,600), \".\" in German (1.600), a no-break space in French.\n"
           "msgctxt " +
           quoted(Catalog::kSeparatorContext) + "\nmsgid \",\"\nmsgstr \"\"\n";
    return out;
}

// Works byte by byte: letters in the table below are replaced by accented ones in UTF-8, and other
// bytes are copied. An empty text gives "[]".
std::string Localiser::pseudo(const std::string& english)
{
    static const std::pair<char, const char*> accents[] = {
        {'a', "\xC3\xA1"}, {'e', "\xC3\xA9"}, {'i', "\xC3\xAE"}, {'o', "\xC3\xB6"}, {'u', "\xC3\xBC"},
        {'c', "\xC3\xA7"}, {'n', "\xC3\xB1"}, {'y', "\xC3\xBD"}, {'A', "\xC3\x85"}, {'E', "\xC3\x89"},
        {'I', "\xC3\x8E"}, {'O', "\xC3\x96"}, {'U', "\xC3\x9C"}, {'C', "\xC3\x87"}, {'N', "\xC3\x91"},
        {'Y', "\xC3\x9D"}};
    auto accented = [&](char c) {
        for (const auto& [plain, withAccent] : accents)
            if (c == plain)
                return std::string(withAccent);
        return std::string(1, c);
    };
    // The bold mark of the instructions and the number in "%s" stay as they are.
    std::string head, body = english;
    // rfind with position 0 tests only the start of the text. The mark is set aside so that it
    // stays in front of the opening bracket: "* Play" becomes "* [Plláý]".
    if (body.rfind("* ", 0) == 0) {
        head = "* ";
        body.erase(0, 2);
    }
    // Every third letter of a word is written twice: a third longer, as the longer
    // languages are, and spread over the words, as theirs is.
    std::string out;
    int inWord = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        // Both characters are copied together, so the s is neither doubled nor counted as a
        // letter. A percent sign before anything else is handled like other characters.
        if (body[i] == '%' && i + 1 < body.size() && body[i + 1] == 's') {
            out += "%s";
            ++i;
            continue;
        }
        const bool letter = std::isalpha(static_cast<unsigned char>(body[i])) != 0;
        // Counts letters from the start of the word, and anything that is not a letter starts the
        // count again.
        inWord = letter ? inWord + 1 : 0;
        out += accented(body[i]);
        // The second, fifth and eighth letters are the doubled ones: "Sound" becomes "Sööüñdd",
        // seven letters for five. A word of one letter keeps its length.
        if (letter && inWord % 3 == 2)
            out += accented(body[i]);
    }
    return head + "[" + out + "]";
}
