// Writes to the game's store without end, as fast as it can, until it is killed.
//
// Each round adds score n (one above the best already stored, so it always enters
// the table at the top), then sets the integer "LAST" and the text "Writer\Last" to
// n, and only then writes "n\n" to standard output: a number read by the parent is
// a round whose writes had all returned.
//
// The name, level and setting of each score are made from the score, so that a
// reader can tell an entry written whole from one pieced together from two saves.

#include "store/User.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main()
{
    auto store = lang::make<User>();
    store->open("Sprongle");
    for (int n = store->getScore(0) + 1;; ++n) {
        const std::string name = "P" + std::to_string(n);
        store->addScore(name.c_str(), n % 100, n, n % 7);
        store->setInt("LAST", n);
        store->setString("Writer\\Last", std::to_string(n).c_str());
        const std::string line = std::to_string(n) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
}
