/*
 * Fills the placeholders in one pass over the UTF-8 text, so a "%1" inside an argument is never
 * expanded again.
 */
#include "message.h"

namespace dbf {

std::string message(const QString& text, std::initializer_list<std::string_view> args) {
    const std::string in = text.toStdString();
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '%' && i + 1 < in.size() && in[i + 1] >= '1' && in[i + 1] <= '9') {
            const std::size_t k = std::size_t(in[i + 1] - '1');
            // Without such an argument the placeholder stays as written: "%2" with one argument
            // remains "%2".
            if (k < args.size()) {
                out += *(args.begin() + k);
                // Steps onto the digit, which the loop then passes: "%10" gives argument 1 and
                // "0".
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace dbf
