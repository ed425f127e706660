#pragma once

#include <memory>
#include <string>

// The plural rule of a translation, as its catalog's Plural-Forms header writes it: a C
// expression of n ("n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2")
// that says which of the translated forms goes with a number.
class PluralRule {
public:
    // English's rule: form 0 for one, form 1 for every other number.
    PluralRule();
    // Throws BuildError, saying where, when the expression cannot be read.
    explicit PluralRule(const std::string& expression);
    ~PluralRule();
    PluralRule(PluralRule&&) noexcept;
    PluralRule& operator=(PluralRule&&) noexcept;

    unsigned long form(unsigned long n) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};
