// The query's terms: what an entry found through the index must also contain
// in its name, path or description for it to be shown. A phrase in double
// quotes is one term; other words are terms of their own.
#pragma once

#include <string>
#include <string_view>

#include "AAWordParse.h"

namespace tarvolin {

// Fills the list with the query's terms in upper case, sorted, without
// duplicates and without empty terms. A term's length is its size().
void ParseTerms(std::string_view query, TWordList& terms);

// 1-based position of the first place in text where the whole term matches,
// "?" in the term matching any one character; 0 when there is none or the
// term is empty. Without caseSensitive both are compared in upper case.
int FindTerm(std::string_view term, std::string_view text, bool caseSensitive);

}  // namespace tarvolin
