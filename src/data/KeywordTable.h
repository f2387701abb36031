#pragma once
// Keyword tables of the text data files. A loader declares one row per
// keyword it reads: the keyword as written in the file, the form of its
// values, one line of meaning for scenario authors, and the handler that
// reads it. The loader finds a keyword's row with Find; the same rows, in
// the order they are declared, describe the file for the authors' format
// reference (Describe).
//
// Rows are declared as a constant array at namespace scope, the table once
// over them (a function-local static):
//   constexpr KeywordRow<ItemLine> kItemRows[] = {
//       {"MAX:", "<count>", "most of the item one stack may hold", &ReadMax},
//   };
//   const KeywordTable<ItemLine>& ItemKeywords() {
//     static const KeywordTable<ItemLine> table("objdefs.dat", "item records (I:)", kItemRows);
//     return table;
//   }
#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

// The value form of a keyword that takes no values.
inline constexpr std::string_view kNoValues = "(no values)";

// What the authors' reference shows of one keyword.
struct KeywordDoc {
  std::string_view keyword;  // as written in the file, colon included
  std::string_view form;     // its values, e.g. "<reflex> <fortitude> <will>"
  std::string_view meaning;  // one line, e.g. "the creature's three saving throws"
};

// One table's rows for the reference: the file and the part of it they
// belong to.
struct KeywordTableDocs {
  std::string_view file;
  std::string_view section;
  std::span<const KeywordDoc> rows;
};

// A row of a loader's table. `Context` is the loader's state for one line;
// `Result` is what its handlers report (nothing, or e.g. whether loading
// goes on).
template <class Context, class Result = void>
struct KeywordRow {
  std::string_view keyword;
  std::string_view form;
  std::string_view meaning;
  Result (*read)(Context&);
};

template <class Context, class Result = void>
class KeywordTable {
 public:
  using Row = KeywordRow<Context, Result>;

  // The rows must outlive the table (a constant array does).
  KeywordTable(std::string_view file, std::string_view section, std::span<const Row> rows)
      : file_(file), section_(section) {
    docs_.reserve(rows.size());
    sorted_.reserve(rows.size());
    for (const Row& row : rows) {
      docs_.push_back({row.keyword, row.form, row.meaning});
      sorted_.push_back(&row);
    }
    // Stable: of two rows with one keyword the first declared is found.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Row* a, const Row* b) { return a->keyword < b->keyword; });
  }
  KeywordTable(const KeywordTable&) = delete;
  KeywordTable& operator=(const KeywordTable&) = delete;

  // The row of a keyword (compared exactly, case included); none for a
  // keyword the table does not know.
  const Row* Find(std::string_view keyword) const {
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), keyword,
                               [](const Row* row, std::string_view k) { return row->keyword < k; });
    return it != sorted_.end() && (*it)->keyword == keyword ? *it : nullptr;
  }

  std::string_view File() const { return file_; }
  std::string_view Section() const { return section_; }
  // The rows' descriptions in the order they were declared.
  std::span<const KeywordDoc> Docs() const { return docs_; }
  KeywordTableDocs Describe() const { return {file_, section_, docs_}; }

 private:
  std::string_view file_;
  std::string_view section_;
  std::vector<KeywordDoc> docs_;
  std::vector<const Row*> sorted_;
};
