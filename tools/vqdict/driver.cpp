// tools/vqdict/driver.cpp: vqdict's command line and its four commands.
// Each command: open its database(s) with the user's name, read the dictionary (a failure ends
// the run with the library's status), make its document, write it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/checked_output.h"
#include "tools/vqdict/diagram.h"
#include "dictionary/dictionary.h"
#include "tools/vqdict/dictionary_diff.h"
#include "tools/vqdict/dictionary_json.h"
#include "tools/vqdict/export.h"
#include "tools/vqdict/open_db.h"
#include "tools/vqdict/vqdict.h"
#include "platform/platform.h"

namespace {

// Turns the command line into a VqdictArgs, runs the chosen command and delivers its result.
// vqdict_main parses first and stops on a usage error; run_vqdict then starts the library and
// calls one command, which collects its text in run->document and its messages in run->errors.
// Commands return exit codes and do not print, apart from progress shown through a callback. The
// document goes to the --output file inside run_vqdict, or to standard output in vqdict_main when
// no file was named.
constexpr size_t kMaxNameChars = 8;
// The usage message for --depth spells this limit out as 1000, so the two must change together.
constexpr int kMaxDepth = 1000;

// Accepts a whole decimal number between low and high, both included. "2x" fails because strtol
// stops at the x, and a number too large for long is clamped by strtol and then fails the range
// check. A missing text is refused too, so callers may pass a null value, and *out is left alone
// on failure.
bool read_number(const char* text, int low, int high, int* out) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

// Returns the usage code itself, so the parser can store the reason and leave in a single
// statement.
int usage_error(std::string* why, const std::string& text) {
  *why = text;
  return kVqdictUsage;
}

// Opens a database, reads its dictionary and closes it again (so that a diff may name the same
// files twice); kVqdictOk or kVqdictDatabase (the reason in errors).
int load(const VqdictArgs& args, const std::string& base, VqdictRun* run, Dictionary* dict) {
  std::string why;
  DbHandle* db = open_database(base, args.kind, args.user, &why);
  if (db == nullptr) {
    run->errors += "vqdict: " + why + "\n";
    return kVqdictDatabase;
  }
  add_database_inputs(db, &run->inputs);
  int code = kVqdictOk;
  if (!read_dictionary(db, dict)) {
    run->errors += "vqdict: " + base + ": " + library_status_text() + "\n";
    code = kVqdictDatabase;
  } else if (const std::vector<std::string> damaged = damaged_tables(*dict); !damaged.empty()) {
    for (const std::string& d : damaged) run->errors += "vqdict: " + base + ": " + d + "\n";
    code = kVqdictDatabase;
  }
  Vqclosedb(db);
  return code;
}

// A note naming the system tables the user may not read: what is missing from the document.
void note_unreadable(const std::string& base, const Dictionary& dict, VqdictRun* run) {
  const std::vector<std::string> unreadable = refused_tables(dict);
  if (unreadable.empty()) return;
  std::string names;
  for (const std::string& t : unreadable) names += " " + t;
  run->errors += "vqdict: " + base + ": note: left out, as this user may not read them:" + names + "\n";
}

int run_json(const VqdictArgs& args, VqdictRun* run) {
  Dictionary dict;
  if (int code = load(args, args.databases[0], run, &dict); code != kVqdictOk) return code;
  note_unreadable(args.databases[0], dict, run);
  run->document = json_text(dictionary_json(dict));
  return kVqdictOk;
}

int run_diff(const VqdictArgs& args, VqdictRun* run) {
  Dictionary before, after;
  if (int code = load(args, args.databases[0], run, &before); code != kVqdictOk) return code;
  // The first database is already closed at this point, and a failure in either one ends the
  // command before any comparison or note.
  if (int code = load(args, args.databases[1], run, &after); code != kVqdictOk) return code;
  note_unreadable(args.databases[0], before, run);
  note_unreadable(args.databases[1], after, run);
  std::vector<DictChange> changes = diff_dictionaries(before, after);
  run->document = args.json ? json_text(changes_json(changes)) : changes_text(changes);
  // Differences are reported through the exit code as well, so a script can test for them without
  // reading the document.
  return changes.empty() ? kVqdictOk : kVqdictChanged;
}

int run_diagram(const VqdictArgs& args, VqdictRun* run) {
  Dictionary dict;
  if (int code = load(args, args.databases[0], run, &dict); code != kVqdictOk) return code;
  note_unreadable(args.databases[0], dict, run);
  DiagramOptions options;
  options.start_table = args.table;
  options.depth = args.depth;
  options.dictionary_links = args.links;
  Diagram diagram;
  std::string why;
  // A refused diagram counts as a usage error, since the database has already been read
  // successfully by now.
  if (!build_diagram(dict, options, &diagram, &why)) {
    run->errors += "vqdict: " + why + "\n";
    return kVqdictUsage;
  }
  std::string dot = diagram_dot(diagram, options);
  if (!args.svg) {
    run->document = dot;
    return kVqdictOk;
  }
  const char* argv[] = {"dot", "-Tsvg", nullptr};
  // Checked before running the filter, so a missing program gets its own message instead of a bare
  // failure status.
  if (!plat_program_exists("dot")) {
    run->errors += "vqdict: --svg needs Graphviz (the program dot), which is not installed\n";
    return kVqdictOutput;
  }
  std::string svg, errors;
  int status = plat_run_filter(argv, dot, &svg, &errors);
  // On failure the document stays empty, so whatever dot wrote to svg is not passed on as a
  // result.
  if (status != 0) {
    run->errors += "vqdict: dot failed (status " + std::to_string(status) + "): " + errors + "\n";
    return kVqdictOutput;
  }
  run->document = svg;
  return kVqdictOk;
}

}  // namespace

namespace {

constexpr const char* kSynopsis[] = {
    "vqdict json DB [USER] [--output FILE]",
    "vqdict diff DB1 DB2 [--json] [--output FILE]",
    "vqdict diagram DB [--table NAME [--depth N]] [--svg] [--links] [--output FILE]",
    "vqdict export DB (--sqlite FILE | --csv DIR [--force]) [USER]"};
constexpr HelpItem kArguments[] = {
    {"json", "the dictionary as JSON"},
    {"diff", "what differs between two databases' dictionaries (--json: as JSON)"},
    {"diagram", "the tables' relationships as a Graphviz DOT graph (--svg: drawn; --links: each"},
    {"", "table linked to its entry of lstview's page; --table, --depth: around one table)"},
    {"export", "the rows into an SQLite database or a directory of CSV files (--force: replace"},
    {"", "an earlier export's files)"},
    {"DB", "a database's base name (SHOP for SHOP1.vqf, SHOP2.vqf, SHOP3.vqf)"},
    {"USER, --user NAME", "read as this user (at most 8 characters)"},
    {"--kind 1|2", "1: .vqf files (the default), 2: .vqs files"},
    {"--output FILE", "write to FILE (never one of the database's files) instead of standard output"},
};
constexpr ExitCodeItem kExitCodes[] = {
    {kVqdictOk, "done (diff: no changes)"},
    {kVqdictChanged, "diff: the dictionaries differ"},
    {kVqdictDatabase, "a database cannot be opened or read"},
    {kVqdictOutput, "the output cannot be written, or Graphviz failed"},
    {kVqdictUsage, "a wrong command line"},
    {kVqdictCounts, "export: the rows written do not match the rows read"},
};

}  // namespace

const ProgramHelp kVqdictHelp = {
    "vqdict",
    "Gives the data dictionary of a VESPRA database as JSON, compares two, draws the tables'\n"
    "relationships, or exports the rows into SQLite or CSV.",
    kSynopsis, kArguments, kExitCodes, "vqdict(1)", kVqdictUsage, kVqdictOutput};

const char* vqdict_usage() {
  static const std::string text = program_help_text(kVqdictHelp);
  return text.c_str();
}

int parse_vqdict_args(int argc, const char* const* argv, VqdictArgs* args, std::string* why) {
  *args = VqdictArgs();
  if (argc < 2) return usage_error(why, "no command");
  args->command = argv[1];
  if (args->command == "--help" || args->command == "-h" || args->command == "help") {
    args->help = true;
    return kVqdictOk;
  }
  const std::string& c = args->command;
  if (c != "json" && c != "diff" && c != "diagram" && c != "export") return usage_error(why, "unknown command " + c);
  std::vector<std::string> words;
  std::string user_option;
  bool depth_given = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto take = [&](std::string* into) {
      if (value == nullptr) return false;
      *into = value;
      ++i;
      return true;
    };
    if (a == "--help" || a == "-h") {
      args->help = true;
    } else if (a == "--user") {
      if (!take(&user_option)) return usage_error(why, "--user needs a name");
    } else if (a == "--kind") {
      if (!read_number(value, 1, 2, &args->kind)) return usage_error(why, "--kind needs 1 or 2");
      ++i;
    } else if (a == "--output" || a == "-o") {
      if (!take(&args->output) || args->output.empty()) return usage_error(why, "--output needs a file name");
    } else if (a == "--json" && c == "diff") {
      args->json = true;
    } else if (a == "--svg" && c == "diagram") {
      args->svg = true;
    } else if (a == "--links" && c == "diagram") {
      args->links = true;
    } else if (a == "--table" && c == "diagram") {
      if (!take(&args->table) || args->table.empty()) return usage_error(why, "--table needs a name");
    } else if (a == "--depth" && c == "diagram") {
      if (!read_number(value, 0, kMaxDepth, &args->depth)) return usage_error(why, "--depth needs a number from 0 to 1000");
      depth_given = true;
      ++i;
    } else if (a == "--sqlite" && c == "export") {
      if (!take(&args->sqlite_file) || args->sqlite_file.empty()) return usage_error(why, "--sqlite needs a file name");
    } else if (a == "--csv" && c == "export") {
      if (!take(&args->csv_dir) || args->csv_dir.empty()) return usage_error(why, "--csv needs a directory");
    } else if (a == "--force" && c == "export") {
      args->force = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error(why, "unknown option " + a + " for " + c);
    } else {
      words.push_back(a);
    }
  }
  if (args->help) return kVqdictOk;
  const size_t databases = c == "diff" ? 2 : 1;
  const bool user_word = c == "json" || c == "export";
  if (words.size() < databases) return usage_error(why, c == "diff" ? "diff needs two databases" : c + " needs a database");
  if (words.size() > databases + (user_word ? 1 : 0)) return usage_error(why, "too many arguments");
  args->databases.assign(words.begin(), words.begin() + static_cast<long>(databases));
  if (words.size() > databases) args->user = words[databases];
  if (!user_option.empty()) {
    if (!args->user.empty() && args->user != user_option) return usage_error(why, "two different users given");
    args->user = user_option;
  }
  if (args->user.size() > kMaxNameChars) return usage_error(why, "a user name has at most 8 characters");
  for (const std::string& db : args->databases)
    if (db.empty()) return usage_error(why, "an empty database name");
  if (depth_given && args->table.empty()) return usage_error(why, "--depth needs --table");
  if (c == "export" && args->sqlite_file.empty() == args->csv_dir.empty())
    return usage_error(why, "export needs one of --sqlite FILE and --csv DIR");
  if (c == "export" && !args->output.empty()) return usage_error(why, "export writes to --sqlite or --csv, not --output");
  if (args->force && args->csv_dir.empty()) return usage_error(why, "--force goes with --csv");
  return kVqdictOk;
}

int run_vqdict(const VqdictArgs& args, VqdictRun* run) {
  if (args.help) {
    run->document = vqdict_usage();
    return kVqdictOk;
  }
  Vqstart();
  int code = kVqdictUsage;
  if (args.command == "json") code = run_json(args, run);
  else if (args.command == "diff") code = run_diff(args, run);
  else if (args.command == "diagram") code = run_diagram(args, run);
  else if (args.command == "export") code = run_export(args, run);
  if ((code == kVqdictOk || code == kVqdictChanged) && !args.output.empty()) {
    std::string why;
    if (!output_spares_inputs(run->inputs, args.output, &why)) {
      run->errors += "vqdict: " + why + "\n";
      return kVqdictUsage;
    }
    // In place: the name may be a device; the document is complete before it is written.
    if (!write_whole_file(args.output, run->document, OutputStaging::kInPlace, &why)) {
      run->errors += "vqdict: " + why + "\n";
      return kVqdictOutput;
    }
  }
  return code;
}

int vqdict_main(int argc, const char* const* argv) {
  if (int code = 0; answer_help_or_version(kVqdictHelp, argc, argv, &code)) return code;
  VqdictArgs args;
  std::string why;
  if (parse_vqdict_args(argc, argv, &args, &why) != kVqdictOk) {
    say_failure("vqdict", why);
    return write_usage(kVqdictHelp);
  }
  VqdictRun run;
  if (plat_error_is_terminal())
    run.progress = [](const std::string& text) { std::fprintf(stderr, "\r%s\033[K", text.c_str()); };
  int code = run_vqdict(args, &run);
  std::fputs(run.errors.c_str(), stderr);
  if (args.output.empty()) {
    CheckedOutput out;
    output_to_stdout(&out);
    output_write(&out, run.document);
    if (!output_close(&out)) {
      std::fprintf(stderr, "vqdict: %s\n", out.error.c_str());
      return kVqdictOutput;
    }
  }
  return code;
}
