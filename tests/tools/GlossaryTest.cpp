// Each language's glossary (po/<language>.glossary) against its translation: the names
// of buttons, labels and displays read the same in the glossary, on the button and in
// running text, where they stand between the language's own quotes; and no two of them
// share one translation, so that the player can tell which button a text means.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPoDir = SPRONGLE_PO_DIR;

std::vector<std::string> lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::vector<std::string> languages()
{
    std::vector<std::string> out;
    for (const std::string& line : lines(kPoDir + "/LINGUAS"))
        if (!line.empty() && line[0] != '#')
            out.push_back(line);
    return out;
}

// A PO file's translations, keyed as the glossary names them: "context|text" or "text".
// Plural forms are all kept, one after the other.
std::map<std::string, std::vector<std::string>> translations(const std::string& path)
{
    std::map<std::string, std::vector<std::string>> out;
    std::string context, id, *into = nullptr;
    std::vector<std::string> forms;
    auto flush = [&] {
        if (!id.empty())
            out[context.empty() ? id : context + "|" + id] = forms;
        context.clear();
        id.clear();
        forms.clear();
        into = nullptr;
    };
    auto unquoted = [](const std::string& s) {
        std::string text;
        for (std::size_t i = s.find('"') + 1; i + 1 < s.size(); ++i) {
            if (s[i] == '\\' && i + 2 < s.size()) {
                const char c = s[++i];
                text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else
                text += s[i];
        }
        return text;
    };
    std::string ignored;
    for (const std::string& line : lines(path)) {
        if (line.rfind("msgctxt ", 0) == 0) {
            flush();
            into = &context;
        } else if (line.rfind("msgid_plural ", 0) == 0)
            into = &ignored;
        else if (line.rfind("msgid ", 0) == 0) {
            if (!id.empty() || !forms.empty())
                flush();
            into = &id;
        } else if (line.rfind("msgstr", 0) == 0) {
            forms.emplace_back();
            into = &forms.back();
        } else if (line.empty() || line[0] != '"')
            continue;
        if (into != nullptr)
            *into += unquoted(line);
    }
    flush();
    return out;
}

struct Glossary {
    std::string open, close;
    std::map<std::string, std::string> names; // English (with context) -> translation
};

Glossary glossary(const std::string& language)
{
    Glossary g;
    for (const std::string& line : lines(kPoDir + "/" + language + ".glossary")) {
        std::istringstream fields(line);
        std::string kind, english, translation;
        std::getline(fields, kind, '\t');
        if (kind == "quotes") {
            std::getline(fields, english);
            const std::size_t space = english.find(' ');
            g.open = english.substr(0, space);
            g.close = space == std::string::npos ? "" : english.substr(space + 1);
        } else if (kind == "name") {
            std::getline(fields, english, '\t');
            std::getline(fields, translation);
            g.names[english] = translation;
        }
    }
    return g;
}

TEST(Glossary, EachNameReadsTheSameOnItsButtonAndInRunningText)
{
    for (const std::string& language : languages()) {
        SCOPED_TRACE(language);
        const Glossary g = glossary(language);
        ASSERT_FALSE(g.open.empty() || g.close.empty()) << "po/" << language << ".glossary has no quotes";
        ASSERT_FALSE(g.names.empty());
        const auto po = translations(kPoDir + "/" + language + ".po");
        std::map<std::string, std::string> named; // translation -> English
        for (const auto& [english, translation] : g.names) {
            const auto found = po.find(english);
            ASSERT_NE(found, po.end()) << "\"" << english << "\" is not a text of the game";
            EXPECT_EQ(found->second.at(0), translation) << english;
            const auto [other, fresh] = named.emplace(translation, english);
            EXPECT_TRUE(fresh) << "\"" << english << "\" and \"" << other->second << "\" are both \"" << translation
                               << "\"";
        }
        // Whatever stands between the quotes names a button, a label or a display.
        for (const auto& [english, forms] : po)
            for (const std::string& text : forms)
                for (std::size_t at = text.find(g.open); at != std::string::npos; at = text.find(g.open, at + 1)) {
                    const std::size_t start = at + g.open.size(), end = text.find(g.close, start);
                    ASSERT_NE(end, std::string::npos) << "an unclosed quote in " << text;
                    const std::string quoted = text.substr(start, end - start);
                    EXPECT_TRUE(named.count(quoted)) << "\"" << quoted << "\" in the translation of \"" << english
                                                     << "\" is not a name of the glossary";
                    at = end;
                }
    }
}

} // namespace
