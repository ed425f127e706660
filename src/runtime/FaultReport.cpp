/*
 * Turns a failure into one line of text and writes it the first time it is seen, flushing at once.
 */
#include "runtime/FaultReport.h"

#include "runtime/Exception.h"

namespace lang {

FaultReport::FaultReport(std::FILE* sink) : out(sink) {}

FaultReport& FaultReport::standard()
{
    static FaultReport report(stderr);
    return report;
}

bool FaultReport::report(const char* what, const Exception* fault)
{
    const String message = fault ? fault->toString() : String();
    std::string line = std::string("sprongle: ") + what + " failed: " +
                       (message.length() > 0 ? message.c_str() : "(no message)");
    // Held from the lookup through the write, so two threads reporting the same fault produce one
    // line.
    std::lock_guard<std::mutex> hold(lock);
    if (full || written.count(line) > 0)
        return false;
    // With 64 lines stored, the 65th distinct one writes the note instead and silences all later
    // calls.
    if (written.size() == kMaxDistinct) {
        full = true;
        std::fprintf(out, "sprongle: more faults than can be told apart; no more are written\n");
    } else {
        written.insert(line);
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fflush(out);
    return true;
}

} // namespace lang
