/*
 * Takes lines byte by byte from a stream's buffer, and supplies a buffer over a file descriptor
 * that keeps checking for a termination request while it waits. With the two joined, an empty
 * buffer leads to underflow(), whose eof ends the script.
 */
#include "app/ScriptReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <istream>

#include "app/TerminationSignal.h"

namespace app {

ScriptReader::Status ScriptReader::next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    if (!buf || !in_.good()) return in_.bad() ? Status::Failed : Status::End;
    using Traits = std::char_traits<char>;
    try {
        for (;;) {
            Traits::int_type c = buf->sbumpc();
            if (Traits::eq_int_type(c, Traits::eof())) {
                // A last line without '\n' still counts as a Line; the eofbit makes the next call
                // return End.
                in_.setstate(std::ios::eofbit);
                return line.empty() ? Status::End : Status::Line;
            }
            if (Traits::to_char_type(c) == '\n') return Status::Line;
            // Tested before the append, so a line of exactly kMaxLineBytes still passes.
            if (line.size() == kMaxLineBytes) return Status::TooLong;
            line.push_back(Traits::to_char_type(c));
        }
    } catch (...) {
        // The stream buffer's own failure to read.
        in_.setstate(std::ios::badbit);
        return Status::Failed;
    }
}

TerminableInput::int_type TerminableInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (app::terminationRequested()) return traits_type::eof();
        pollfd p{fd_, POLLIN, 0};
        int ready = poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return traits_type::eof();
        // A timeout or an interrupted poll goes round again, so the flag is looked at about every
        // 100 ms.
        if (ready <= 0) continue;
        ssize_t n = read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace app
