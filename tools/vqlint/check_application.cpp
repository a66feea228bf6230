// tools/vqlint/check_application.cpp: the application's names against the database and its
// files, the analyser's error list, and the objects nothing reaches.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "analysis/file_sections.h"
#include "platform/platform.h"
#include "tools/vqlint/checks.h"
#include "tools/vqlint/coverage.h"
#include "tools/vqlint/object_names.h"

namespace {

using NameSet = std::set<std::string>;
using SectionKey = std::pair<std::string, std::string>;  // file key, section name in capitals

struct Context {
  const ApplicationFacts& app;
  const Dictionary& db;
  std::vector<Finding>* out;
  std::map<std::string, std::optional<std::vector<FileSection>>> sections;  // by file key
};

// The sections of a procedure file as written in a command, read once; null when the file
// cannot be opened.
const std::vector<FileSection>* sections_of(Context* cx, const std::string& name) {
  std::string key = file_key(cx->app, name, true);
  auto it = cx->sections.find(key);
  if (it == cx->sections.end()) {
    std::vector<FileSection> found;
    std::optional<std::vector<FileSection>> entry;
    if (read_file_sections(cx->app.settings, name, &found)) entry = std::move(found);
    it = cx->sections.emplace(key, std::move(entry)).first;
  }
  return it->second.has_value() ? &*it->second : nullptr;
}

bool file_exists(const ApplicationFacts& app, const std::string& name) {
  PlatFileStatus status;
  // A directory of that name does not count, as a command could not read it as a file.
  return plat_file_status(file_path(app, name).c_str(), &status) && !status.is_directory;
}

// A name as the report shows it: without the application's directory.
std::string shown_name(const ApplicationFacts& app, const std::string& name) {
  const std::string& prefix = app.settings.dir_prefix;
  if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0) return name.substr(prefix.size());
  return name;
}

NameSet keys_of_names(const Dictionary& db, const std::vector<std::string>& names) {
  NameSet keys;
  for (const std::string& n : names) keys.insert(name_key(n, db.case_sensitive));
  return keys;
}

std::vector<std::string> form_names(const Dictionary& db) {
  std::vector<std::string> names;
  for (const Form& f : db.forms) names.push_back(f.name);
  return names;
}

std::vector<std::string> report_names(const Dictionary& db) {
  std::vector<std::string> names;
  for (const Report& r : db.reports) names.push_back(r.name);
  return names;
}

void add(Context* cx, Section section, const char* kind, const std::string& name,
         const std::string& file, int32_t line, const std::string& text) {
  Finding f;
  f.section = section;
  f.kind = kind;
  f.name = name;
  f.file = file;
  f.line = line;
  f.text = text;
  cx->out->push_back(std::move(f));
}

void dangling(Context* cx, const ObjectUse& use, const char* kind, const std::string& text) {
  add(cx, Section::kDangling, kind, use.name, use.calling_file, use.line, text);
}

// CHOOSE sets menus_only and is satisfied by nothing but a menu, while DISPLAY accepts a section
// of any kind. Section names are compared in capitals, whatever case rule the database has.
bool has_section(const std::vector<FileSection>& sections, const std::string& name,
                 bool menus_only) {
  for (const FileSection& s : sections)
    if ((!menus_only || s.kind == SectionKind::kMenu) && upper(s.name) == upper(name)) return true;
  return false;
}

void check_section_use(Context* cx, const ObjectUse& use) {
  const bool menu = use.kind == UseKind::kMenu;
  const char* kind = menu ? "menu" : "screen";
  const std::vector<FileSection>* sections = sections_of(cx, use.in_file);
  const std::string what = menu ? "menu " + use.name : use.name;
  // The null test comes first because a file that cannot be opened and a file without the section
  // get different texts, and has_section needs a real list.
  if (sections == nullptr)
    dangling(cx, use, kind, use.command + " names " + what + " in " + use.in_file +
                                ", which cannot be opened");
  else if (!has_section(*sections, use.name, menu))
    dangling(cx, use, kind, use.command + " names " + what + ", which " + use.in_file +
                                " does not have");
}

void check_uses(Context* cx) {
  const Dictionary& db = cx->db;
  const NameSet forms = keys_of_names(db, form_names(db));
  const NameSet reports = keys_of_names(db, report_names(db));
  NameSet written;
  for (const std::string& f : cx->app.files_written) written.insert(file_key(cx->app, f, false));
  const std::string missing = ", which the database does not have";
  for (const ObjectUse& use : cx->app.uses) {
    const std::string key = name_key(use.name, db.case_sensitive);
    switch (use.kind) {
      case UseKind::kForm:
        if (check_made(db, Check::kDanglingForms) && !forms.count(key))
          dangling(cx, use, "form", use.command + " names form " + use.name + missing);
        break;
      case UseKind::kReport:
        if (check_made(db, Check::kDanglingReports) && !reports.count(key))
          dangling(cx, use, "report", use.command + " names report " + use.name + missing);
        break;
      case UseKind::kTable:
        if (find_table(db, use.name) == nullptr)
          dangling(cx, use, "table", use.command + " names table " + use.name + missing);
        break;
      case UseKind::kTableOrView:
        if (find_table(db, use.name) == nullptr)
          dangling(cx, use, "table", use.command + " reads from " + use.name +
                                         ", a table or view the database does not have");
        break;
      case UseKind::kMenu:
      case UseKind::kScreen:
        check_section_use(cx, use);
        break;
      case UseKind::kFile:
        if (!file_exists(cx->app, use.name) && !written.count(file_key(cx->app, use.name, false)))
          dangling(cx, use, "file", use.command + " names file " + use.name +
                                        ", which the application's directory does not hold and"
                                        " no command writes");
        break;
    }
  }
}

// The analyser's error list: targets not followed, by reason, and syntax errors.
void check_errors(Context* cx) {
  for (const ErrorEntry& e : cx->app.errors) {
    const char* kind = nullptr;
    const char* reason = nullptr;
    switch (e.label_slot) {
      case kLabelMissing: kind = "missing-file"; reason = "the file cannot be opened"; break;
      case kLabelNoProcedure: kind = "missing-procedure"; reason = "the file has no such procedure"; break;
      case kLabelTooDeep: kind = "too-deep"; reason = "nine command files are open already"; break;
      case kLabelRecursive: kind = "recursive"; reason = "the same file or procedure is running already"; break;
      default: break;
    }
    // A statement continued over lines names its target on the line its name begins on.
    if (kind != nullptr)
      add(cx, Section::kNotFollowed, kind, e.statement, e.source_name,
          e.name_line > 0 ? e.name_line : e.line, e.statement + ": " + reason);
    else
      add(cx, Section::kSyntax, "syntax", "", e.source_name, e.line,
          "the analyser cannot read: " + e.statement);
  }
}

// The keys of the names the commands give objects of one kind.
NameSet names_used(const Context& cx, UseKind kind) {
  NameSet keys;
  for (const ObjectUse& use : cx.app.uses)
    if (use.kind == kind) keys.insert(name_key(use.name, cx.db.case_sensitive));
  return keys;
}

// The tables and views of the directory that the commands reached from the start reach (by
// the position of the first entry of each name, as find_table() finds it): those a command names
// (or may name: an unplaced word), those of the forms it enters and the reports it prints, then,
// until nothing is added, the tables a reached view draws from, the tables the rules of a reached
// table look values up in, the tables that hold a column a computed column of a reached table
// takes by name ('NAME'), and the words of a reached view's WHERE clause (a sub-select names its
// table there).
std::vector<bool> reached_tables(const Context& cx) {
  const ApplicationFacts& app = cx.app;
  const Dictionary& db = cx.db;
  std::vector<bool> reached(db.tables.size(), false);
  std::vector<const Table*> pending;
  auto reach = [&](const std::string& name) {
    const Table* t = name.empty() ? nullptr : find_table(db, name);
    if (t == nullptr) return;
    const size_t at = static_cast<size_t>(t - db.tables.data());
    if (reached[at]) return;
    reached[at] = true;
    pending.push_back(t);
  };
  for (const ObjectUse& use : app.uses)
    if (use.kind == UseKind::kTable || use.kind == UseKind::kTableOrView) reach(use.name);
  for (const std::string& word : app.other_names) reach(word);
  const NameSet forms_used = names_used(cx, UseKind::kForm);
  const NameSet reports_used = names_used(cx, UseKind::kReport);
  auto key = [&db](const std::string& name) { return name_key(name, db.case_sensitive); };
  for (const Form& form : db.forms)
    if (app.every_form || forms_used.count(key(form.name)))
      for (const std::string& t : form.tables) reach(t);
  for (const Report& report : db.reports)
    if (app.every_report || reports_used.count(key(report.name))) reach(report.table);
  std::map<std::string, const View*> views;
  for (const View& v : db.views) views.emplace(key(v.name), &v);
  if (app.every_view)
    for (const View& v : db.views) reach(v.name);
  while (!pending.empty()) {
    const Table* table = pending.back();
    pending.pop_back();
    if (table->kind == TableKind::kView) {
      auto v = views.find(key(table->name));
      if (v == views.end()) continue;
      for (const std::string& t : v->second->source_tables) reach(t);
      // A sub-select of its WHERE clause, IN (SELECT column FROM table ...), reads a table too.
      for (const WhereToken& token : v->second->where_tokens) {
        std::string word = token.text;
        while (!word.empty() && word.front() == '(') word.erase(0, 1);
        while (!word.empty() && word.back() == ')') word.pop_back();
        if (!token.has_blank) reach(word);
      }
      continue;
    }
    for (int r : table->rules)
      for (const RuleCondition& c : db.rules[static_cast<size_t>(r)].conditions) {
        reach(c.table);
        reach(c.table2);
      }
    for (int c : table->computed)
      for (const ComputedOperand& op : db.computed[static_cast<size_t>(c)].operands) {
        if (!op.quoted) continue;
        for (const Table& other : db.tables)
          if (other.kind == TableKind::kTable && find_column(db, other, op.name) != nullptr)
            reach(other.name);
      }
  }
  return reached;
}

void unused(Context* cx, const char* kind, const std::string& name, const std::string& text) {
  add(cx, Section::kUnused, kind, name, "", 0, std::string(kind) + " " + name + ": " + text);
}

// Forms, reports, views and tables that no command reached from the start names, each check
// only when the dictionary tables it rests on were read.
void check_unused_objects(Context* cx) {
  const ApplicationFacts& app = cx->app;
  const Dictionary& db = cx->db;
  auto key = [&db](const std::string& name) { return name_key(name, db.case_sensitive); };
  const NameSet forms_used = names_used(*cx, UseKind::kForm);
  const NameSet reports_used = names_used(*cx, UseKind::kReport);
  if (check_made(db, Check::kUnusedForms) && !app.every_form)
    for (const Form& form : db.forms)
      if (!forms_used.count(key(form.name)))
        unused(cx, "form", form.name, "no command reached from the start enters it");
  if (check_made(db, Check::kUnusedReports) && !app.every_report)
    for (const Report& report : db.reports)
      if (!reports_used.count(key(report.name)))
        unused(cx, "report", report.name, "no command reached from the start prints it");
  const std::vector<bool> reached = reached_tables(*cx);
  const bool views = check_made(db, Check::kUnusedViews) && !app.every_view;
  const bool tables = check_made(db, Check::kUnusedTables) && !app.every_table;
  for (const Table& t : db.tables) {
    // A second entry of one name stands or falls with the first, which every look-up finds.
    const Table* first = find_table(db, t.name);
    if (first == nullptr || reached[static_cast<size_t>(first - db.tables.data())]) continue;
    if (views && t.kind == TableKind::kView)
      unused(cx, "view", t.name, "no command reached from the start reads from it, nor through a"
             " form, report, view or rule");
    if (tables && t.kind == TableKind::kTable)
      unused(cx, "table", t.name, "no command reached from the start names it, nor through a"
             " view, form, report or rule");
  }
}

std::string extension_of(const std::string& name) {
  size_t slash = name.find_last_of("/\\:");
  size_t dot = name.rfind('.');
  // A dot before the last separator belongs to a directory: APP.V2/MAIN has no extension, while
  // APP.V2/MAIN.CMD gives CMD. A name ending in a dot also gives an empty string.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return upper(name.substr(dot + 1));
}

// Command files of the application's directory (files with the extension of a command file
// the analysis read) that no command reached from the start names.
void check_unused_files(Context* cx) {
  const ApplicationFacts& app = cx->app;
  NameSet extensions, used;
  for (const std::string& f : app.files_read) {
    if (!extension_of(f).empty()) extensions.insert(extension_of(f));
    used.insert(file_key(app, f, false));
  }
  for (const ObjectUse& use : app.uses) {
    if (use.kind == UseKind::kFile) used.insert(file_key(app, use.name, false));
    if (use.kind == UseKind::kMenu || use.kind == UseKind::kScreen)
      used.insert(file_key(app, use.in_file, true));
  }
  for (const std::string& f : app.files_written) used.insert(file_key(app, f, false));
  if (extensions.empty()) return;
  PlatFindEntry entry;
  std::string pattern = app.settings.dir_prefix + "*.*";
  PlatFind* find = plat_find_first(pattern.c_str(), 0, &entry);
  if (find == nullptr) return;
  do {
    if (!extensions.count(extension_of(entry.name))) continue;
    if (used.count(file_key(app, entry.name, false))) continue;
    // Its place is the file itself, from its first line.
    add(cx, Section::kUnused, "command-file", entry.name, entry.name, 1,
        "command file " + entry.name + ": no RUN, INPUT or QUIT TO reached from the start runs it");
  } while (plat_find_next(find, &entry));
  plat_find_close(find);
}

// Sections of the procedure files the application reads that nothing reached names.
void check_unused_sections(Context* cx) {
  const ApplicationFacts& app = cx->app;
  // Pairs of file key and section name. Here and in the scan below the keys are built with the
  // extension map on; if the two differed, sections in use would be reported as unreached.
  std::set<SectionKey> reached;
  for (const ProcedureRun& p : app.procedures_run)
    reached.insert({file_key(app, p.file, true), upper(p.procedure)});
  std::vector<std::string> files = app.files_read;
  for (const ObjectUse& use : app.uses) {
    if (use.kind != UseKind::kMenu && use.kind != UseKind::kScreen) continue;
    // The pair does not hold the kind of section, so a menu in use also marks a procedure or
    // screen of the same name in the same file as reached.
    reached.insert({file_key(app, use.in_file, true), upper(use.name)});
    // Files known only through CHOOSE or DISPLAY are scanned as well, so a menu file with three
    // menus of which one is offered gives findings for the other two.
    files.push_back(use.in_file);
  }
  NameSet scanned;
  for (const std::string& file : files) {
    // A file can be listed several times, as a command file and once for each menu or screen use.
    // The insert lets only its first listing through, so its sections are reported once.
    if (!scanned.insert(file_key(app, file, true)).second) continue;
    const std::vector<FileSection>* sections = sections_of(cx, file);
    // Nothing can be said of the sections of a file that cannot be opened. Where a CHOOSE or
    // DISPLAY names it, check_uses has already reported it.
    if (sections == nullptr) continue;
    const std::string key = file_key(app, file, true);
    for (const FileSection& s : *sections) {
      if (reached.count({key, upper(s.name)})) continue;
      const char* how = s.kind == SectionKind::kProcedure ? "no RUN reached from the start runs it"
                        : s.kind == SectionKind::kMenu    ? "no CHOOSE reached from the start offers it"
                                                          : "no DISPLAY reached from the start shows it";
      add(cx, Section::kUnused, section_kind_name(s.kind), s.name, shown_name(app, file), s.line,
          std::string(section_kind_name(s.kind)) + " " + s.name + ": " + how);
    }
  }
}

}  // namespace

void check_application(const ApplicationFacts& app, const Dictionary& db,
                       std::vector<Finding>* findings) {
  Context cx{app, db, findings, {}};
  check_uses(&cx);
  check_errors(&cx);
  check_unused_objects(&cx);
  check_unused_files(&cx);
  check_unused_sections(&cx);
}
