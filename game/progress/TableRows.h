#pragma once
// Quiet access to a data table for the progress code: a row by key without the "no such row"
// log line of Row::Get, and the row count. The tables may be empty when their file did not
// load; callers treat a missing row as "nothing there".
#include <cstdint>

template <class Row>
class TableRows {
 public:
  TableRows() = delete;

  // The row under key, or nullptr.
  static const Row* Find(int16_t key) {
    const auto& dictionary = Row::GetDictionary();
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : it->second.get();
  }

  // Rows in the table. The tables that are walked by key have keys 0 to Count() - 1.
  static int16_t Count() { return static_cast<int16_t>(Row::GetDictionary().size()); }
};
