// Reads a console script one line at a time, never holding more than a bounded line: a line
// longer than kMaxLineBytes is reported as such (a bad line) instead of growing until memory
// runs out. Standard input is read as it arrives, so each line runs as soon as it is complete.
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

namespace app {

class ScriptReader {
public:
    // Longer lines are bad lines. Far above any real command (a `type` of a whole page of
    // text is a few kilobytes).
    static constexpr size_t kMaxLineBytes = 1 << 20;

    enum class Status { Line, TooLong, End, Failed };

    explicit ScriptReader(std::istream& in) : in_(in) {}

    // The next line, without its '\n'. TooLong leaves `line` holding its first
    // kMaxLineBytes bytes; Failed is a read error of the stream itself.
    Status next(std::string& line);

private:
    std::istream& in_;
};

// Standard input for a script read as it arrives, waiting in short slices so that a
// termination signal is noticed while no line comes (the signal handler restarts reads): the
// stream then ends as if the input had.
class TerminableInput : public std::streambuf {
public:
    explicit TerminableInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override;

private:
    int fd_;
    char buffer_[4096];
};

}  // namespace app
