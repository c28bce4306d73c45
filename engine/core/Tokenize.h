#ifndef MW_TOKENIZE_H
#define MW_TOKENIZE_H

#include <string>
#include <vector>

namespace mw {

// Splits text at every occurrence of delimiter. Empty pieces are kept and the piece after
// the last delimiter is always added, so "a;;b;" gives a, "", b, "" and "" gives one empty
// piece. A delimiter of several characters is one string and is removed whole; an empty
// delimiter gives the text as its only piece.
std::vector<std::string> Tokenize(std::string text, std::string delimiter);

} // namespace mw

#endif
