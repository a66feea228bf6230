// fuzz/fuzz_seeds.cpp: writes the starting corpus of every fuzz target.
// Usage: fuzz_seeds DIR. Makes DIR/<target>/ for each target and fills it with valid inputs:
// the seed databases built with the database builder and packed in every open mode
// (open_db_fuzz), the same databases behind clauses over their tables that search indexes, use IN
// lists and sub-selects, COUNT and LIMIT (corrupt_where_fuzz), the same clauses behind a control
// byte that picks the database, with and without small patches to File 2 and File 3
// (deep_rows_fuzz), clauses over their tables (where_fuzz), texts of every type with and without
// changed settings (text_to_value_fuzz), small message files (messages_fuzz) and small
// applications of command files (appxref_fuzz and analysis_fuzz); the open_db seeds serve caller_columns_fuzz and
// dictionary_fuzz too, and program_seeds() writes those of the other programs' targets.
// Exit code 0, or 1 when a database cannot be built or a file cannot be written.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_databases.h"
#include "fuzz/program_seeds.h"

namespace {

const char* const kClauses[] = {
    "WHERE ID EQ 2",
    "WHERE ID = 1 OR NAME CONTAINS ones",
    "WHERE NAME EQ Jones AND RATE GT 0",
    "WHERE NAME EQ Sm*",
    "WHERE NAME EQA NAME AND ID LT 4",
    "WHERE SINCE GT 1/1/89 AND AT LE 12:00:00",
    "WHERE CREDIT GE $100 OR WEIGHT NE -0-",
    "WHERE REMARKS CONTAINS tea",
    "WHERE ID BETWEEN 1 AND 3",
    "WHERE ID NOT BETWEEN 2 AND 3 AND COUNT LE 2",
    "WHERE (ID = 1 OR ID = 2) AND NOT NAME EXISTS",
    "WHERE RATE IS NULL OR SINCE IS NOT NULL",
    "WHERE ID IN (1, 2, 4)",
    "WHERE NAME IN ('Smith & Co' 'Jones' Brown)",
    "WHERE SINCE IN (1/2/88 12/25/90)",
    "WHERE ID IN (SELECT ID FROM SUB)",
    "WHERE ID IN (SELECT ID FROM SUB WHERE LABEL EQ two)",
    "WHERE ID IN (SELECT ID FROM SUB WHERE ID IN (SELECT ID FROM ALLTYPES WHERE RATE GT 0))",
    "WHERE LABEL IN (SELECT NAME FROM ALLTYPES) OR ID EQ 9",
    "WHERE ID GT 0 AND LIMIT = 2",
    "WHERE COUNT = LAST",
    "WHERE .#PI GT 3 AND .#DATE EXISTS",
};

// Clauses for corrupt_where_fuzz, by seed database label; each runs on every table of its database.
struct DatabaseClauses {
  const char* label;
  std::vector<const char*> clauses;
};
const DatabaseClauses kDatabaseClauses[] = {
    {"rich1",
     {"WHERE ID EQ 2", "WHERE NAME EQ Jones AND SINCE GT 1/1/89", "WHERE ID IN (1, 2, 4)",
      "WHERE NAME IN ('Smith & Co' Jones) OR REMARKS CONTAINS tea",
      "WHERE ID IN (SELECT ID FROM SUB WHERE LABEL EQ two)",
      "WHERE ID IN (SELECT ID FROM SUB WHERE ID IN (SELECT ID FROM ALLTYPES WHERE RATE GT 0))",
      "WHERE ID GT 0 AND COUNT LE 2", "WHERE ID BETWEEN 1 AND 4 AND LIMIT = 2",
      "WHERE COUNT = LAST"}},
    {"deep1",
     {"WHERE K EQ 5", "WHERE W EQ b OR W EQ k", "WHERE K IN (1, 5, 9, 11)",
      "WHERE K IN (SELECT K FROM U)", "WHERE W IN (SELECT W FROM T WHERE K GT 8)",
      "WHERE K GT 2 AND COUNT LE 3", "WHERE K BETWEEN 3 AND 9 AND LIMIT = 2",
      "WHERE N CONTAINS n AND D IS NOT NULL"}},
    {"rich2",
     {"WHERE ID EQ 4", "WHERE NAME EQ Jones", "WHERE ID IN (1, 4)",
      "WHERE ID IN (SELECT ID FROM SUB WHERE LABEL NE two)", "WHERE ID GT 0 AND COUNT LE 1",
      "WHERE ID GE 1 AND LIMIT = 1"}},
    {"deep2",
     {"WHERE K EQ 5", "WHERE W EQ j", "WHERE K IN (2, 5, 10)",
      "WHERE K IN (SELECT K FROM T WHERE W LT e)", "WHERE K LT 9 AND COUNT LE 4",
      "WHERE K GT 1 AND LIMIT = 3"}},
};

// Texts for text_to_value_fuzz: byte 0 = type << 2 | NUL bit, byte 1 = 255 (the text's length).
struct TextSeed {
  int type;
  const char* text;
};
const TextSeed kTexts[] = {
    {1, " -12345 "}, {2, "1,234.5e3"}, {3, "Smith & Co"}, {4, "12/25/1990"}, {4, "Feb 29, 92"},
    {5, "10:30PM"},  {5, "23:59:59"},  {6, "$1,234.56"},  {6, "-0.01"},      {7, "-1.5e-300"},
    {8, "a note  "}, {1, "-0-"},       {0, "x"},          {9, "y"},
};

bool write_seed(const std::string& dir, int n, const std::vector<uint8_t>& bytes) {
  std::string path = dir + "/seed-" + std::to_string(n);
  if (write_host_file(path, bytes.data(), bytes.size())) return true;
  std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
  return false;
}

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Writes the seeds of open_db_fuzz (also those of caller_columns_fuzz) and corrupt_where_fuzz
// under root.
bool database_seeds(const std::string& root) {
  const std::string out = root + "/open_db_fuzz";
  const std::string where_out = root + "/corrupt_where_fuzz";
  const std::string columns_out = root + "/caller_columns_fuzz";
  const std::string dictionary_out = root + "/dictionary_fuzz";
  std::string tmp = make_temp_dir("fuzz-seeds");
  if (tmp.empty()) return false;
  int n = 0;
  int where_n = 0;
  bool ok = true;
  for (const FuzzDatabase& d : fuzz_databases()) {
    std::string base = tmp + "/" + d.label;
    if (!build_fuzz_database(d, base)) {
      ok = false;
      break;
    }
    PackedFiles files;
    const char* extension = d.kind == 2 ? ".vqs" : ".vqf";
    for (int i = 0; i < 3; ++i) files.file[i] = read_host_file(base + std::to_string(i + 1) + extension);
    const uint8_t kind_bit = d.kind == 2 ? kPackKind2 : 0;
    const uint8_t controls[] = {0, 2, 4, 6, 6 | kPackRuleChecking, 2 | kPackMultiUser};
    for (uint8_t c : controls) {
      if (d.kind == 2 && (c & kPackMultiUser)) continue;  // refused for kind 2 anyway
      files.control = static_cast<uint8_t>(c | kind_bit);
      ok = ok && write_seed(columns_out, n, pack_files(files));
      ok = ok && write_seed(dictionary_out, n, pack_files(files));
      ok = ok && write_seed(out, n++, pack_files(files));
    }
    // Each clause behind the database in two of the open modes, in turn over all of them.
    for (const DatabaseClauses& dc : kDatabaseClauses) {
      if (std::string(dc.label) != d.label) continue;
      int turn = 0;
      for (const char* clause : dc.clauses) {
        for (int k = 0; k < 2; ++k, ++turn) {
          uint8_t c = controls[turn % 6];
          if (d.kind == 2) c &= static_cast<uint8_t>(~kPackMultiUser);
          files.control = static_cast<uint8_t>(c | kind_bit);
          std::vector<uint8_t> bytes(clause, clause + std::string(clause).size() + 1);
          std::vector<uint8_t> packed = pack_files(files);
          bytes.insert(bytes.end(), packed.begin(), packed.end());
          ok = ok && write_seed(where_out, where_n++, bytes);
        }
      }
    }
  }
  std::filesystem::remove_all(tmp);
  return ok;
}

// Writes the seeds of deep_rows_fuzz under root: every clause of a seed database behind its
// control byte, with the files intact (no patches) and with one small patch into each of File 2
// and File 3, in turn over the open modes and with rule checking on every other time.
bool deep_rows_seeds(const std::string& root) {
  const std::string out = root + "/deep_rows_fuzz";
  const std::vector<FuzzDatabase>& all = fuzz_databases();
  int n = 0;
  bool ok = true;
  for (size_t d = 0; d < all.size(); ++d) {
    for (const DatabaseClauses& dc : kDatabaseClauses) {
      if (std::string(dc.label) != all[d].label) continue;
      int turn = 0;
      for (const char* clause : dc.clauses) {
        for (int how = 1; how <= 3; ++how, ++turn) {
          const uint8_t control = static_cast<uint8_t>(d | how << 2 | (turn & 1) << 4 | (turn % 4) << 5);
          std::vector<uint8_t> bytes{control};
          bytes.insert(bytes.end(), clause, clause + std::string(clause).size() + 1);
          if (how != 1) {
            // A patch of two bytes at offset 40 into File 2, then one at offset 8 into File 3.
            for (uint8_t b : {0, 40, 0, 0, 2, 0xff, 0x7f, 1, 8, 0, 0, 2, 0x01, 0x80}) bytes.push_back(b);
          }
          ok = ok && write_seed(out, n++, bytes);
        }
      }
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 1;
  }
  const std::string root = argv[1];
  for (const char* target :
       {"open_db_fuzz", "corrupt_where_fuzz", "deep_rows_fuzz", "where_fuzz", "text_to_value_fuzz",
        "messages_fuzz", "appxref_fuzz", "analysis_fuzz", "caller_columns_fuzz",
        "dictionary_fuzz"})
    std::filesystem::create_directories(root + "/" + target);
  bool ok = database_seeds(root);
  ok = deep_rows_seeds(root) && ok;
  ok = program_seeds(root) && ok;

  int n = 0;
  for (const char* clause : kClauses) {
    std::string text(clause);
    if (text == "WHERE ID EQ 2") text = std::string("WHERE ID EQ 1") + '\0' + clause;  // a replacement
    for (uint8_t pick = 0; pick < 8; pick += 3) {
      std::vector<uint8_t> bytes{pick};
      bytes.insert(bytes.end(), text.begin(), text.end());
      ok = ok && write_seed(root + "/where_fuzz", n++, bytes);
    }
  }

  n = 0;
  for (const TextSeed& t : kTexts) {
    for (int kind = 0; kind < 2; ++kind) {
      std::vector<uint8_t> bytes{static_cast<uint8_t>(((t.type + 10) << 2) | 2 | kind), 255, 0};
      std::string text = t.text;
      bytes.insert(bytes.end(), text.begin(), text.end());
      ok = ok && write_seed(root + "/text_to_value_fuzz", n++, bytes);
    }
  }
  // Changed settings: ',' as decimal point, '.' for thousands, a day-first four-digit picture.
  std::vector<uint8_t> settings{static_cast<uint8_t>(((4 + 10) << 2) | 2), 255, 1, ',', '.', 1, 2, 13, 1, 2, 3};
  for (uint8_t c : bytes_of("DD.MM.YYYY\nHH.MM.SS\n31.12.1999")) settings.push_back(c);
  ok = ok && write_seed(root + "/text_to_value_fuzz", n++, settings);

  const char* const kMessageFiles[] = {
      "0001Cannot open the file\r\n0002Done\r\nq\r\n",
      "abcdfirst\nxy\n\nsecond line\r\nthird\rline\nlast without end",
  };
  n = 0;
  for (const char* file : kMessageFiles) {
    std::vector<uint8_t> bytes{20};
    for (uint8_t c : bytes_of(file)) bytes.push_back(c);
    ok = ok && write_seed(root + "/messages_fuzz", n++, bytes);
  }
  // Small applications for appxref_fuzz and analysis_fuzz: a control byte, the length and bytes
  // of "TAVO.CFG" (255 for none), then main.cmd, sub.cmd and procs.cmd separated by NUL bytes.
  // Each runs with the usual record (indentation 2, .app files read as .cmd), with a whole
  // 174-byte record of three extension pairs, and without the file.
  struct Application {
    uint8_t mode;
    const char* main;
    const char* sub;
    const char* procs;
  };
  const Application kApplications[] = {
      {0x13, "RUN sub.cmd\nCHOOSE v FROM menu1 IN procs.cmd AT 2 3\nCOPY a.dat b.dat\nQUIT\n",
       "DISPLAY x\nRUN gone.cmd USING a b\nLOAD t\n1 2\nEND\n", "$COMMAND\nmain\nQUIT\n"},
      {0x1b, "RUN p IN procs.cmd;RUN sub.app\n", "DEFINE m\nRUN x +\n IN y\nEND\n",
       "$COMMAND\nmain\nRUN q IN procs.cmd\nOUTPUT lpt1\n$COMMAND\nq\nRECORD OFF\n"},
      {0x0b, "$COMMAND\nmain\nRUN sub.cmd", "*( comment (nested) ) x*(y) \"a b\" ;RUN",
       "$COMMAND\nmain\nENTER f FROM d.dat\nRENAME a.cmd b.cmd\nPRINTER ON\nRUN\n"},
  };
  std::string full_config = std::string("10    CMDAPPAPXCMDCMDPRG");
  full_config.resize(174, '\0');
  const std::string kConfigs[] = {"2     CMDAPP", full_config, std::string("\xff", 1)};
  n = 0;
  for (const Application& a : kApplications) for (const std::string& config : kConfigs) {
    std::vector<uint8_t> bytes{a.mode};
    if (config == "\xff") {
      bytes.push_back(255);
    } else {
      bytes.push_back(static_cast<uint8_t>(config.size()));
      for (uint8_t c : bytes_of(config)) bytes.push_back(c);
    }
    for (const char* part : {a.main, a.sub, a.procs}) {
      if (part != a.main) bytes.push_back(0);
      for (uint8_t c : bytes_of(part)) bytes.push_back(c);
    }
    ok = ok && write_seed(root + "/appxref_fuzz", n, bytes);
    ok = ok && write_seed(root + "/analysis_fuzz", n++, bytes);
  }
  return ok ? 0 : 1;
}
