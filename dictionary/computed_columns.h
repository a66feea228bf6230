// dictionary/computed_columns.h: the expressions of computed columns, decoded from COMPCOLS.
// (Moved here from dictdoc/: the documenter looks one expression up per column line with
// computed_expression(); the dictionary model decodes every row with decode_computed().)
// A COMPCOLS row (16-bit words little-endian, positions counted in words from the row's start):
//   0-7 EXPREL, the table   8-15 EXPATT, the column   24-25 E: where the operand table starts
//   28-29 P: where the encoded expression starts; its word count N is the word before it
//   2P .. 2P+2N-1  the expression: text pieces (a count m, then m characters packed two to a
//                  word), each but the last followed by an operand piece (a one-based entry k of
//                  the operand table; k <= 1 means entry 1)
//   2E ..          the operand table, 14-byte entries: name 0-7, a word at 8-9 that writes the
//                  name as 'NAME' when positive and as .NAME otherwise
// Guarantees:
//   1. Decoding reads nothing outside the row; a piece that would leave the row ends the text.
//   2. An operand's name keeps its first character even when it is a blank (an empty name is
//      written as one blank); a NUL ends a name early, so the text never holds a NUL.
#ifndef VESPRA_DICTIONARY_COMPUTED_COLUMNS_H
#define VESPRA_DICTIONARY_COMPUTED_COLUMNS_H

#include <cstdint>
#include <string>
#include <vector>

#include "dblib/dblib.h"
#include "dictionary/name_rows.h"

// An operand of an expression: its name as written (the first character always kept) and how.
struct ComputedOperand {
  std::string name;
  bool quoted = false;  // written 'NAME'; otherwise .NAME
};

struct ComputedExpression {
  std::string text;                      // the whole expression as written
  std::vector<ComputedOperand> operands; // in the order they appear in text
};

// The encoded expression in a COMPCOLS row of row_bytes bytes, as text and operands.
ComputedExpression decode_computed(const uint8_t* row, int row_bytes);
// Its text alone.
std::string decode_computed_expression(const uint8_t* row, int row_bytes);

// The expression of column `column` of table `table` (names of at most 8 characters), or ""
// when COMPCOLS is missing or holds no row for exactly that table and column.
// With compcols (COMPCOLS read once by compcols_name_rows()), a pair of names it can answer is
// looked up in memory with the same result.
std::string computed_expression(DbHandle* db, const std::string& table, const std::string& column,
                                const NameRows* compcols = nullptr);
NameRows compcols_name_rows(DbHandle* db);

#endif  // VESPRA_DICTIONARY_COMPUTED_COLUMNS_H
