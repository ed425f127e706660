/*
 * Compiles a plural expression into a tree of nodes once, at construction, and evaluates that tree
 * for each number asked about. The parser walks the text with a single position: choice() handles
 * ?:, level() the binary operators from loosest to tightest, and unary() the operands, going back
 * to choice() inside parentheses. Text that does not parse raises a BuildError, so a constructed
 * rule has a whole tree.
 */
#include "PluralRule.h"

#include "Bytes.h"

#include <cctype>

// One operation of the expression: a number, n itself, or an operator over its operands.
struct PluralRule::Node {
    enum class Kind { Number, N, Not, Binary, Choice } kind = Kind::Number;
    unsigned long value = 0;
    std::string op;
    // Not uses a, Binary uses a and b, and Choice uses a as its condition, b when it holds and c
    // when it does not. The others stay null.
    std::unique_ptr<Node> a, b, c;

    // Works in unsigned long as n does, so a subtraction below zero wraps to a large value.
    // Comparisons give 0 or 1, which lets "n != 1" serve directly as a form number.
    unsigned long eval(unsigned long n) const
    {
        switch (kind) {
        case Kind::Number: return value;
        case Kind::N: return n;
        case Kind::Not: return !a->eval(n);
        case Kind::Choice: return a->eval(n) ? b->eval(n) : c->eval(n);
        case Kind::Binary: break;
        }
        const unsigned long x = a->eval(n);
        // The logical operators come before b is evaluated, so the right side is skipped when the
        // left one settles the answer.
        if (op == "&&")
            return x && b->eval(n);
        if (op == "||")
            return x || b->eval(n);
        const unsigned long y = b->eval(n);
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == ">") return x > y;
        if (op == "<=") return x <= y;
        if (op == ">=") return x >= y;
        if (op == "+") return x + y;
        if (op == "-") return x - y;
        if (op == "*") return x * y;
        // A rule that divides by zero is the translator's slip; form 0 is shown.
        if (op == "/") return y ? x / y : 0;
        return y ? x % y : 0;
    }
};

namespace {

using Node = PluralRule::Node;

// Recursive descent in C's precedence: ?: below ||, &&, equality, comparison, sums,
// products, then !, parentheses, n and numbers.
class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    std::unique_ptr<Node> whole()
    {
        auto node = choice();
        skipSpace();
        // Anything left over is an error: "n 1" reads n and then stops at the 1.
        if (at_ != s_.size())
            fail("unexpected \"" + s_.substr(at_, 1) + "\"");
        return node;
    }

private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw BuildError("plural rule \"" + s_ + "\", at character " + std::to_string(at_ + 1) + ": " + why);
    }

    void skipSpace()
    {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_])))
            ++at_;
    }

    // Moves past the token only when it matches, so callers can try one after another. Leading
    // space is skipped either way.
    bool take(const std::string& token)
    {
        skipSpace();
        // The position never passes the end of the text, where compare() sees an empty string and
        // just does not match.
        if (s_.compare(at_, token.size(), token) != 0)
            return false;
        // "<" must not take the first half of "<=", nor "!" of "!=".
        if (token.size() == 1 && at_ + 1 < s_.size() && s_[at_ + 1] == '=' && std::string("<>!=").find(token) != std::string::npos)
            return false;
        at_ += token.size();
        return true;
    }

    static std::unique_ptr<Node> binary(const std::string& op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Binary;
        node->op = op;
        node->a = std::move(a);
        node->b = std::move(b);
        return node;
    }

    std::unique_ptr<Node> choice()
    {
        auto condition = level(0);
        if (!take("?"))
            return condition;
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Choice;
        node->a = std::move(condition);
        node->b = choice();
        if (!take(":"))
            fail("\"?\" without its \":\"");
        // Reading the last operand as a whole choice makes ?: group to the right: "a ? 0 : b ? 1 :
        // 2" is "a ? 0 : (b ? 1 : 2)".
        node->c = choice();
        return node;
    }

    // Reads one precedence level, taking its operands from the next tighter one. Each further
    // operator wraps what was read so far as its left operand, so "n-1-1" becomes "(n-1)-1". In
    // "n%10>=2" the comparison level receives "n%10" already built.
    std::unique_ptr<Node> level(int depth)
    {
        static const std::vector<std::vector<std::string>> levels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        if (depth == static_cast<int>(levels.size()))
            return unary();
        auto left = level(depth + 1);
        for (;;) {
            bool found = false;
            for (const std::string& op : levels[static_cast<std::size_t>(depth)])
                if (take(op)) {
                    left = binary(op, std::move(left), level(depth + 1));
                    found = true;
                    break;
                }
            if (!found)
                return left;
        }
    }

    std::unique_ptr<Node> unary()
    {
        if (take("!")) {
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            node->a = unary();
            return node;
        }
        if (take("(")) {
            auto inner = choice();
            if (!take(")"))
                fail("\"(\" without its \")\"");
            // Parentheses need no node, as the shape of the tree already holds the grouping.
            return inner;
        }
        skipSpace();
        auto node = std::make_unique<Node>();
        if (take("n")) {
            node->kind = Node::Kind::N;
            return node;
        }
        if (at_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[at_])))
            fail("a number, n or \"(\" was expected");
        while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_])))
            node->value = node->value * 10 + static_cast<unsigned long>(s_[at_++] - '0');
        return node;
    }

    std::string s_;
    std::size_t at_ = 0;
};

} // namespace

PluralRule::PluralRule() : PluralRule("n != 1") {}
PluralRule::PluralRule(const std::string& expression) : root_(Parser(expression).whole()) {}
// Defined here because destroying or moving the unique_ptr may need the complete Node, which the
// header only declares.
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

// Must not be called on a rule that has been moved from, as its tree is gone. The result is not
// checked against the number of forms a translation has.
unsigned long PluralRule::form(unsigned long n) const { return root_->eval(n); }
