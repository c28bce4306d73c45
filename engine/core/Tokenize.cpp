#include "engine/core/Tokenize.h"

namespace mw {

std::vector<std::string> Tokenize(std::string text, std::string delimiter) {
    std::vector<std::string> pieces;
    // An empty delimiter is found everywhere and would never consume any text.
    if (!delimiter.empty()) {
        std::string::size_type start = 0;
        for (std::string::size_type at = text.find(delimiter); at != std::string::npos;
             at = text.find(delimiter, start)) {
            pieces.push_back(text.substr(start, at - start));
            start = at + delimiter.size();
        }
        text.erase(0, start);
    }
    pieces.push_back(text);
    return pieces;
}

} // namespace mw
