#include "app/ScriptReader.h"

#include <istream>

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
                in_.setstate(std::ios::eofbit);
                return line.empty() ? Status::End : Status::Line;
            }
            if (Traits::to_char_type(c) == '\n') return Status::Line;
            if (line.size() == kMaxLineBytes) return Status::TooLong;
            line.push_back(Traits::to_char_type(c));
        }
    } catch (...) {
        // The stream buffer's own failure to read.
        in_.setstate(std::ios::badbit);
        return Status::Failed;
    }
}

}  // namespace app
