#pragma once
// The one list of every loader's keyword tables, file by file: the authors'
// format reference (korva-tool reference) is printed from it, and the
// keyword tests check every row of it.
#include <vector>

#include "data/KeywordTable.h"

std::vector<KeywordTableDocs> AllKeywordTables();
