// tools/vqdoc/site_pages.cpp: the pages of the site, built from the documentation model.
// The index first, then a page per table, view, form, report and command file, and the pages
// of the whole: tables, views, rules, forms, reports, relationships, command files, call tree,
// cross-reference, error list, findings, changes, listings.
#include "tools/vqdoc/site_pages.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "analysis/keywords.h"
#include "tools/vqdoc/site_text.h"

namespace {

std::string plural(size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Where every object's page lies, and the indexes that link them, built once.
class Links {
 public:
  explicit Links(const DocModel& m) : model_(m) {
    for (const DocTable& t : m.database.tables) {
      tables_[t.name] = &t;
      PageNames& columns = column_names_[t.name];
      for (const DocColumn& c : t.columns) columns.name_for(c.name);
    }
    for (const DocView& v : m.database.views) views_.insert(v.name);
    for (const DocForm& f : m.database.forms) forms_.insert(f.name);
    for (const DocReport& r : m.database.reports) reports_.insert(r.name);
    for (const DocTable& t : m.database.tables) by_folded_.emplace(fold_case(t.name), std::make_pair("table", t.name));
    for (const DocView& v : m.database.views) by_folded_.emplace(fold_case(v.name), std::make_pair("view", v.name));
    for (const DocForm& f : m.database.forms) by_folded_.emplace(fold_case(f.name), std::make_pair("form", f.name));
    for (const DocReport& r : m.database.reports) by_folded_.emplace(fold_case(r.name), std::make_pair("report", r.name));
    if (m.application) {
      for (const DocFile& f : m.application->files) files_[f.key] = &f;
      for (const DocProcedure& p : m.application->procedures) procedures_[{p.file_key, fold_case(p.name)}] = p.line;
    }
  }

  std::string table(const std::string& name) {
    return tables_.count(name) ? "tables/" + table_pages_.name_for(name) : "";
  }
  std::string view(const std::string& name) { return views_.count(name) ? "views/" + view_pages_.name_for(name) : ""; }
  std::string form(const std::string& name) { return forms_.count(name) ? "forms/" + form_pages_.name_for(name) : ""; }
  std::string report(const std::string& name) {
    return reports_.count(name) ? "reports/" + report_pages_.name_for(name) : "";
  }
  // A table or a view (a name of the table directory).
  std::string relation(const std::string& name) {
    std::string page = table(name);
    return page.empty() ? view(name) : page;
  }
  std::string object(const std::string& kind, const std::string& name) {
    if (kind == "table") return table(name);
    if (kind == "view") return view(name);
    if (kind == "form") return form(name);
    if (kind == "report") return report(name);
    return relation(name);
  }
  std::string column_anchor(const std::string& table, const std::string& column) {
    auto it = column_names_.find(table);
    if (it == column_names_.end() || !has_column(table, column)) return "";
    return "c-" + it->second.name_for(column);
  }
  bool has_column(const std::string& table, const std::string& column) const {
    auto it = tables_.find(table);
    if (it == tables_.end()) return false;
    for (const DocColumn& c : it->second->columns)
      if (c.name == column) return true;
    return false;
  }
  std::string file(const std::string& key) {
    auto it = files_.find(key);
    return it == files_.end() ? "" : "files/" + file_pages_.name_for(it->second->name);
  }
  const DocFile* file_of(const std::string& key) const {
    auto it = files_.find(key);
    return it == files_.end() ? nullptr : it->second;
  }
  std::string file_name(const std::string& key) const {
    const DocFile* f = file_of(key);
    return f == nullptr ? key : f->name;
  }
  // The line of a procedure's name in its file, 0 when the file has no such procedure.
  int procedure_line(const std::string& key, const std::string& name) const {
    auto it = procedures_.find({key, fold_case(name)});
    return it == procedures_.end() ? 0 : it->second;
  }

  Inline table_link(const std::string& name) { return link_to(name, relation(name)); }
  // A name a command writes (letter case as written) linked to the database's object of that
  // name, or shown as code when the database has none.
  Inline named_object(const std::string& written) {
    auto it = by_folded_.find(fold_case(written));
    if (it == by_folded_.end()) return code(written);
    return link_to(written, object(it->second.first, it->second.second), "", it->second.first + " " + it->second.second);
  }
  Inline column_link(const std::string& table_name, const std::string& column) {
    return link_to(column, table(table_name), column_anchor(table_name, column));
  }
  Inline line_link(const std::string& key, int line, const std::string& shown = "") {
    return link_to(shown.empty() ? file_name(key) + ":" + std::to_string(line) : shown, file(key), line > 0 ? line_anchor(line) : "");
  }

 private:
  const DocModel& model_;
  std::map<std::string, const DocTable*> tables_;
  std::set<std::string> views_, forms_, reports_;
  std::map<std::string, const DocFile*> files_;
  std::map<std::pair<std::string, std::string>, int> procedures_;
  PageNames table_pages_, view_pages_, form_pages_, report_pages_, file_pages_;
  std::map<std::string, PageNames> column_names_;
  std::map<std::string, std::pair<std::string, std::string>> by_folded_;  // folded name -> kind, name
};

Block table_block(std::vector<std::string> header, bool sortable, const std::string& caption = "") {
  Block b;
  b.kind = Block::kTable;
  b.header = std::move(header);
  b.sortable = sortable;
  b.caption = caption;
  return b;
}

void add_row(Block* table, std::vector<Inlines> cells, const std::string& id = "") {
  table->rows.push_back(std::move(cells));
  table->row_ids.push_back(id);
}

Block facts(std::vector<std::pair<std::string, Inlines>> pairs) {
  Block b;
  b.kind = Block::kFacts;
  for (auto& [term, value] : pairs) {
    b.items.push_back({text(term)});
    b.items.push_back(std::move(value));
  }
  return b;
}

Inlines joined(std::vector<Inline> items, const std::string& separator = ", ") {
  Inlines out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(text(separator));
    out.push_back(std::move(items[i]));
  }
  if (out.empty()) out.push_back(text("none"));
  return out;
}

// A text with each word that names something a link to it: target() gives the link, or a text
// piece for a word that names nothing. Words are split at the delimiters; what lies between the
// links is one piece of text (as code when as_code).
Inlines linked_words(const std::string& text, const std::string& delimiters, bool as_code,
                     const std::function<Inline(const std::string&)>& target) {
  Inlines out;
  std::string plain;
  auto flush = [&]() {
    if (!plain.empty()) out.push_back(as_code ? code(plain) : ::text(plain));
    plain.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (delimiters.find(text[i]) != std::string::npos) {
      plain += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && delimiters.find(text[end]) == std::string::npos) ++end;
    const std::string word = text.substr(i, end - i);
    Inline l = target(word);
    if (l.kind == Inline::kLink) {
      flush();
      out.push_back(std::move(l));
    } else {
      plain += word;
    }
    i = end;
  }
  flush();
  if (out.empty()) out.push_back(::text(""));
  return out;
}

// The words of the command language (a command file's line) and of the dictionary's texts (an
// expression, a WHERE clause).
const char kCommandDelimiters[] = " \t;\",()=+-/><";
const char kDictionaryDelimiters[] = " .'\"()+-*/=<>,;";

// The remedy for the parts of a site that rest on system tables the user may not read.
constexpr char kOwnerRemedy[] = "give --user OWNER (the database's owner) to document everything";
constexpr char kCheckRemedy[] = "give --user OWNER (the database's owner) to make them";

class SiteBuilder {
 public:
  explicit SiteBuilder(const DocModel& m) : m_(m), links_(m) { index_model(); }

  // The pages that need neither the findings nor the listings.
  void build_first() {
    site_.title = m_.title;
    tables_pages();
    views_pages();
    rules_page();
    forms_pages();
    reports_pages();
    relations_page();
    if (m_.application) {
      call_tree_page();
      xref_page();
      errors_page();
    }
    if (m_.since) changes_page();
  }

  // The rest, once the model holds the findings and the listings; the index comes first.
  Site build_rest() {
    index_findings();
    std::vector<Page> first = std::move(site_.pages);
    site_.pages.clear();
    index_page();
    if (m_.application) files_pages();
    findings_page();
    listings_page();
    for (Page& p : first) site_.pages.push_back(std::move(p));
    return std::move(site_);
  }

 private:
  // ---- Indexes of the model, by object -------------------------------------------------------
  void index_model() {
    const DocDatabase& db = m_.database;
    for (size_t i = 0; i < db.rules.size(); ++i) {
      const DocRule& r = db.rules[i];
      std::set<std::string> tables;
      for (const DocRuleTarget& t : r.targets) tables.insert(t.table);
      for (const DocCondition& c : r.conditions)
        for (const std::string* t : {&c.table, &c.table2})
          if (!t->empty()) tables.insert(*t);
      for (const std::string& t : tables) rules_of_[t].push_back(i);
    }
    for (const DocView& v : db.views) {
      std::set<std::string> tables;
      for (const DocViewColumn& c : v.columns) tables.insert(c.tables.begin(), c.tables.end());
      for (const std::string& t : tables) views_of_[t].push_back(&v);
    }
    for (const DocForm& f : db.forms)
      for (const std::string& t : std::set<std::string>(f.tables.begin(), f.tables.end())) forms_of_[t].push_back(&f);
    for (const DocReport& r : db.reports) reports_of_[r.table].push_back(&r);
    for (const DocRelation& r : m_.relations) {
      relations_of_[r.from_table].push_back(&r);
      if (r.to_table != r.from_table) relations_of_[r.to_table].push_back(&r);
    }
    if (m_.application) {
      for (const DocUse& u : m_.application->uses) uses_of_[{u.kind, u.name}].push_back(&u);
      for (const DocReference& r : m_.application->references)
        if (!r.file_key.empty()) callers_of_[r.file_key].push_back(&r);
    }
  }

  void index_findings() {
    for (const DocFinding& f : m_.findings) {
      if (!f.file_key.empty()) findings_at_[f.file_key][f.line].push_back(&f);
      findings_of_file_[f.file_key]++;
    }
  }

  // A note for a part of a page that rests on system tables this user may not read, or nothing
  // when the user read them all: "Not known here: this user may not read RULES; give ...".
  bool not_read(Page* p, std::initializer_list<const char*> tables, const std::string& what) const {
    std::vector<Inline> names;
    for (const char* t : tables)
      if (m_.database.is_refused(t)) names.push_back(code(t));
    if (names.empty()) return false;
    Inlines note = joined(names);
    note.insert(note.begin(), text(what + " not known here: this user may not read "));
    note.push_back(text("; " + std::string(kOwnerRemedy) + "."));
    p->blocks.push_back(paragraph(std::move(note)));
    return true;
  }

  Page& new_page(const std::string& key, const std::string& title, const std::string& section) {
    site_.pages.push_back({key, title, section, {}});
    return site_.pages.back();
  }

  // ---- Index -----------------------------------------------------------------------------------
  void index_page() {
    Page& p = new_page("index", m_.title, "index");
    const DocDatabase& db = m_.database;
    p.blocks.push_back(paragraph({text(m_.application ? "The database and the application, documented together."
                                                      : "The database, documented.")}));
    p.blocks.push_back(heading(2, "Database", "database"));
    p.blocks.push_back(facts({{"Database", {code(db.path)}},
                              {"Kind", {text(db.kind == 2 ? "2 (.vqs files)" : "1 (.vqf files)")}},
                              {"Format", {text(std::to_string(db.format))}},
                              {"Owner", {text(db.owner ? "set" : "none")}},
                              {"Tables", {link_to(std::to_string(db.tables.size()), "tables")}},
                              {"Columns", {text(std::to_string(column_count()))}},
                              {"Views", {link_to(std::to_string(db.views.size()), "views")}},
                              {"Rules", {link_to(std::to_string(db.rules.size()), "rules")}},
                              {"Forms", {link_to(std::to_string(db.forms.size()), "forms")}},
                              {"Reports", {link_to(std::to_string(db.reports.size()), "reports")}},
                              {"Relationships", {link_to(std::to_string(m_.relations.size()), "relations")}}}));
    if (!db.refused.empty()) {
      std::vector<Inline> names;
      for (const std::string& n : db.refused) names.push_back(code(n));
      Inlines note = joined(names);
      note.insert(note.begin(), text("This user may not read the dictionary tables "));
      note.push_back(text(", so what they hold (and what rests on it) is missing from this site; " + std::string(kOwnerRemedy) + "."));
      p.blocks.push_back(paragraph(std::move(note)));
    }
    if (!db.damaged.empty()) {
      std::vector<Inline> names;
      for (const std::string& n : db.damaged) names.push_back(code(n));
      Inlines note = joined(names, "; ");
      note.insert(note.begin(), text("The library fails on these dictionary tables, so what they hold is missing from this site: "));
      note.push_back(text("."));
      p.blocks.push_back(paragraph(std::move(note)));
    }
    p.blocks.push_back(heading(3, "Settings", "settings"));
    Block settings = table_block({"Setting", "Value"}, false);
    for (const DocSetting& s : db.settings) add_row(&settings, {{text(s.name)}, {code(s.value)}});
    p.blocks.push_back(std::move(settings));
    if (!db.system_tables.empty()) {
      p.blocks.push_back(heading(3, "System tables", "system-tables"));
      Block system = table_block({"Table", "Rows"}, false);
      for (const DocSetting& s : db.system_tables) add_row(&system, {{code(s.name)}, {text(s.value)}});
      p.blocks.push_back(std::move(system));
    }
    p.blocks.push_back(heading(2, "Application", "application"));
    if (m_.application) {
      const DocApplication& app = *m_.application;
      std::vector<Inline> procedures;
      for (const DocProcedure& pr : app.procedures) procedures.push_back(links_.line_link(pr.file_key, pr.line, pr.name));
      p.blocks.push_back(facts({{"Start command", {code(app.start_command)}},
                                {"Command files", {link_to(std::to_string(app.files.size()), "files")}},
                                {"Lines", {text(std::to_string(line_count()))}},
                                {"Procedures", joined(procedures)},
                                {"Errors", {link_to(std::to_string(app.errors.size()), "errors")}}}));
    } else {
      p.blocks.push_back(paragraph({text("No start command was given: the database alone is documented.")}));
    }
    p.blocks.push_back(heading(2, "Findings", "findings"));
    p.blocks.push_back(paragraph(m_.findings_run ? Inlines{link_to(plural(m_.findings.size(), "finding", "findings"), "findings"),
                                                           text(" of the checker.")}
                                                 : Inlines{text("Not checked: " + m_.findings_why + ".")}));
    if (m_.findings_run && !m_.findings_unread.empty())
      p.blocks.push_back(paragraph({text("The checker could not read " + plural(m_.findings_unread.size(), "dictionary table", "dictionary tables") +
                                         " as this user, so "),
                                    link_to(plural(m_.findings_not_checked.size(), "check was", "checks were") + " not made", "findings", "not-checked"),
                                    text("; " + std::string(kCheckRemedy) + ".")}));
    p.blocks.push_back(heading(2, "Contents", "contents"));
    std::vector<Inlines> entries = {
        {link_to("Tables", "tables"), text(": every table with its columns, rules, relationships and the lines that use it")},
        {link_to("Views", "views")},
        {link_to("Rules", "rules"), text(": every rule with its conditions and messages")},
        {link_to("Forms", "forms")},
        {link_to("Reports", "reports")},
        {link_to("Relationships", "relations"), text(": declared and inferred, with the diagram of the database")}};
    if (m_.application) {
      entries.push_back({link_to("Command files", "files"), text(": every file read, numbered, with its links")});
      entries.push_back({link_to("Call tree", "calltree")});
      entries.push_back({link_to("Cross-reference", "xref")});
      entries.push_back({link_to("Error list", "errors")});
    }
    entries.push_back({link_to("Findings", "findings")});
    if (m_.since) entries.push_back({link_to("Changes", "changes"), text(" since " + *m_.since)});
    entries.push_back({link_to("Printable listings", "listings")});
    p.blocks.push_back(bullet_list(std::move(entries)));
  }

  size_t column_count() const {
    size_t n = 0;
    for (const DocTable& t : m_.database.tables) n += t.columns.size();
    return n;
  }
  size_t line_count() const {
    size_t n = 0;
    for (const DocFile& f : m_.application->files) n += f.lines.size();
    return n;
  }

  // ---- Used by ---------------------------------------------------------------------------------
  void used_by(Page* p, const std::string& kind, const std::string& name) {
    if (!m_.application) return;
    p->blocks.push_back(heading(2, "Used by", "used-by"));
    auto it = uses_of_.find({kind, name});
    if (it == uses_of_.end()) {
      p->blocks.push_back(paragraph({text("No command file line names it.")}));
      return;
    }
    Block uses = table_block({"File", "Line", "Statement"}, true);
    for (const DocUse* u : it->second) {
      const DocFile* f = links_.file_of(u->file_key);
      const std::string line = f != nullptr && u->line >= 1 && static_cast<size_t>(u->line) <= f->lines.size()
                                   ? f->lines[static_cast<size_t>(u->line) - 1].text
                                   : "";
      add_row(&uses, {{link_to(links_.file_name(u->file_key), links_.file(u->file_key))},
                      {links_.line_link(u->file_key, u->line, std::to_string(u->line))},
                      {code(trimmed_statement(line))}});
    }
    p->blocks.push_back(std::move(uses));
  }

  static std::string trimmed_statement(const std::string& line) {
    const size_t from = line.find_first_not_of(" \t");
    return from == std::string::npos ? "" : line.substr(from);
  }

  // ---- Tables ----------------------------------------------------------------------------------
  void tables_pages() {
    Page& list = new_page("tables", "Tables", "tables");
    Block all = table_block({"Table", "Columns", "Rows", "Rules", "Used on lines"}, true);
    for (const DocTable& t : m_.database.tables) {
      const auto uses = uses_of_.find({"table", t.name});
      add_row(&all, {{links_.table_link(t.name)},
                     {text(std::to_string(t.columns.size()))},
                     {text(std::to_string(t.rows))},
                     {text(std::to_string(rules_of_.count(t.name) ? rules_of_[t.name].size() : 0))},
                     {text(std::to_string(uses == uses_of_.end() ? 0 : uses->second.size()))}});
    }
    if (m_.database.tables.empty()) list.blocks.push_back(paragraph({text("The database has no tables.")}));
    else list.blocks.push_back(std::move(all));
    for (const DocTable& t : m_.database.tables) table_page(t);
  }

  void table_page(const DocTable& t) {
    Page& p = new_page(links_.table(t.name), "Table " + t.name, "tables");
    std::string column_names;
    for (const DocColumn& c : t.columns) {
      column_names += c.name + " ";
      site_.search.push_back({t.name + "." + c.name, "column", p.key, links_.column_anchor(t.name, c.name), c.name, 2});
    }
    site_.search.push_back({t.name, "table", p.key, "", column_names, 8});
    p.blocks.push_back(facts({{"Rows", {text(std::to_string(t.rows))}},
                              {"Columns", {text(std::to_string(t.columns.size()))}},
                              {"Read password", {text(t.read_password ? "set" : "none")}},
                              {"Modify password", {text(t.modify_password ? "set" : "none")}}}));
    p.blocks.push_back(heading(2, "Columns", "columns"));
    Block columns = table_block({"#", "Column", "Type", "Length", "Offset", "Index", "Computed as"}, true,
                                "The columns of " + t.name);
    for (const DocColumn& c : t.columns)
      add_row(&columns,
              {{text(std::to_string(c.position))},
               {code(c.name)},
               {text(c.type.empty() ? "code " + std::to_string(c.type_code) : c.type)},
               {text(std::to_string(c.length))},
               {text(std::to_string(c.offset))},
               {text(c.indexed ? "indexed" : "")},
               c.expression.empty() ? Inlines{text("")} : expression_links(t, c.expression)},
              links_.column_anchor(t.name, c.name));
    p.blocks.push_back(std::move(columns));
    not_read(&p, {"COMPCOLS"}, "The expressions of computed columns are");

    p.blocks.push_back(heading(2, "Rules", "rules"));
    std::vector<Inlines> rules;
    for (size_t i : rules_of_[t.name]) {
      const DocRule& r = m_.database.rules[i];
      Inlines item = {link_to("Rule " + std::to_string(r.number), "rules", rule_anchor(i)), text(": "), code(r.text)};
      for (const DocRuleTarget& target : r.targets)
        if (target.table == t.name) item.push_back(text(" — \"" + target.message + "\""));
      rules.push_back(std::move(item));
    }
    if (!not_read(&p, {"RULES"}, "The rules are") || !rules.empty())
      p.blocks.push_back(rules.empty() ? paragraph({text("No rule checks it.")}) : bullet_list(std::move(rules)));

    p.blocks.push_back(heading(2, "Views, forms and reports", "objects"));
    std::vector<Inlines> objects;
    for (const DocView* v : views_of_[t.name]) objects.push_back({text("view "), link_to(v->name, links_.view(v->name))});
    for (const DocForm* f : forms_of_[t.name]) objects.push_back({text("form "), link_to(f->name, links_.form(f->name))});
    for (const DocReport* r : reports_of_[t.name]) objects.push_back({text("report "), link_to(r->name, links_.report(r->name))});
    if (!not_read(&p, {"VIEWS", "FORMS", "REPORTS"}, "Some of the views, forms and reports that use it are") || !objects.empty())
      p.blocks.push_back(objects.empty() ? paragraph({text("No view, form or report uses it.")}) : bullet_list(std::move(objects)));

    p.blocks.push_back(heading(2, "Relationships", "relationships"));
    declared_not_read(&p);
    relations_table(&p, relations_of_[t.name]);
    used_by(&p, "table", t.name);
    p.blocks.push_back(heading(2, "Neighbourhood", "neighbourhood"));
    p.blocks.push_back(diagram_block(t.name));
  }

  static std::string rule_anchor(size_t index) { return "r" + std::to_string(index + 1); }

  // A computed column's expression with its operands linked: a column of its own table, a
  // table, or the column of the one other table that has it.
  Inlines expression_links(const DocTable& own, const std::string& expression) {
    return linked_words(expression, kDictionaryDelimiters, true, [&](const std::string& word) {
      if (links_.has_column(own.name, word)) return links_.column_link(own.name, word);
      if (!links_.table(word).empty()) return links_.table_link(word);
      for (const DocRelation* r : relations_of_[own.name])
        if (r->kind == "computed" && r->from_table == own.name && r->to_column == word) return links_.column_link(r->to_table, word);
      return text(word);
    });
  }

  // A view's WHERE clause with the columns of the tables it draws from linked.
  Inlines where_links(const DocView& v) {
    std::vector<std::string> tables;
    for (const DocViewColumn& c : v.columns)
      for (const std::string& t : c.tables)
        if (std::find(tables.begin(), tables.end(), t) == tables.end()) tables.push_back(t);
    return linked_words(*v.where, kDictionaryDelimiters, true, [&](const std::string& word) {
      for (const std::string& t : tables)
        if (links_.has_column(t, word)) return links_.column_link(t, word);
      return text(word);
    });
  }

  void declared_not_read(Page* p) const {
    not_read(p, {"RULES", "COMPCOLS", "VIEWS", "FORMS"}, "Relationships declared by the rules, computed columns, views or forms are");
  }

  void relations_table(Page* p, const std::vector<const DocRelation*>& relations) {
    if (relations.empty()) {
      p->blocks.push_back(paragraph({text("None found.")}));
      return;
    }
    Block b = table_block({"From", "To", "Kind", "Why"}, true);
    for (const DocRelation* r : relations) {
      Inlines from = {links_.table_link(r->from_table)}, to = {links_.table_link(r->to_table)};
      if (!r->from_column.empty()) from.insert(from.end(), {text("."), links_.column_link(r->from_table, r->from_column)});
      if (!r->to_column.empty()) to.insert(to.end(), {text("."), links_.column_link(r->to_table, r->to_column)});
      Inlines kind = {r->inferred() ? mark("inferred") : text(r->kind)};
      Inlines why = {text(r->reason)};
      if (r->kind == "view") why = {text("view "), link_to(r->via, links_.view(r->via)), text(" draws from both")};
      if (r->kind == "form") why = {text("form "), link_to(r->via, links_.form(r->via)), text(" uses both")};
      add_row(&b, {from, to, kind, why});
    }
    p->blocks.push_back(std::move(b));
  }

  // The tables one step from the focus (or every table), with the relationships between them.
  Block diagram_block(const std::string& focus) {
    Block b;
    b.kind = Block::kDiagram;
    std::set<std::string> shown;
    if (focus.empty()) {
      for (const DocTable& t : m_.database.tables) shown.insert(t.name);
    } else {
      shown.insert(focus);
      for (const DocRelation* r : relations_of_[focus]) shown.insert({r->from_table, r->to_table});
    }
    for (const DocRelation& r : m_.relations) {
      if (!focus.empty() && r.from_table != focus && r.to_table != focus) continue;
      shown.insert({r.from_table, r.to_table});
    }
    std::map<std::string, std::string> ids;
    for (const std::string& name : shown) {
      const std::string id = "t" + std::to_string(ids.size() + 1);
      ids[name] = id;
      b.diagram.nodes.push_back({id, name, links_.table(name), name == focus});
    }
    // One edge per pair of tables and kind; its label names what it comes from (the diagram of
    // the whole database leaves labels out past kLabelledEdges edges, so it stays readable and
    // Graphviz's work stays small).
    constexpr size_t kLabelledEdges = 60;
    std::map<std::tuple<std::string, std::string, std::string>, size_t> edge_of;
    for (const DocRelation& r : m_.relations) {
      if (!focus.empty() && r.from_table != focus && r.to_table != focus) continue;
      std::string label = r.kind == "inferred" ? "inferred" : r.kind == "rule" || r.kind == "computed" ? r.via : r.kind + " " + r.via;
      if (r.kind != "view" && r.kind != "form" && !r.from_column.empty()) label += "\n" + r.from_column + (r.to_column.empty() ? "" : " → " + r.to_column);
      const auto key = std::make_tuple(r.from_table, r.to_table, r.kind);
      auto [it, added] = edge_of.emplace(key, b.diagram.edges.size());
      if (added) {
        b.diagram.edges.push_back({ids[r.from_table], ids[r.to_table], label, r.reason, r.kind});
      } else {
        DiagramEdge& e = b.diagram.edges[it->second];
        e.label += "\n" + label;
        e.tooltip += "; " + r.reason;
      }
    }
    if (focus.empty() && b.diagram.edges.size() > kLabelledEdges)
      for (DiagramEdge& e : b.diagram.edges) e.label.clear();
    b.diagram.caption = focus.empty() ? "The tables of the database and their relationships; dashed: inferred."
                                      : "The tables next to " + focus + "; dashed: inferred.";
    return b;
  }

  // ---- Views, forms, reports -------------------------------------------------------------------
  void views_pages() {
    Page& list = new_page("views", "Views", "views");
    Block all = table_block({"View", "Columns", "From tables", "WHERE"}, true);
    for (const DocView& v : m_.database.views) {
      std::set<std::string> tables;
      for (const DocViewColumn& c : v.columns) tables.insert(c.tables.begin(), c.tables.end());
      std::vector<Inline> names;
      for (const std::string& t : tables) names.push_back(links_.table_link(t));
      add_row(&all, {{link_to(v.name, links_.view(v.name))}, {text(std::to_string(v.columns.size()))}, joined(names),
                     {v.where ? code(*v.where) : text("")}});
    }
    not_read(&list, {"VIEWS", "VIEWWHER"}, "The tables and WHERE clauses of the views are");
    list.blocks.push_back(m_.database.views.empty() ? paragraph({text("The database has no views.")}) : std::move(all));
    for (const DocView& v : m_.database.views) {
      Page& p = new_page(links_.view(v.name), "View " + v.name, "views");
      site_.search.push_back({v.name, "view", p.key, "", v.where.value_or(""), 4});
      p.blocks.push_back(heading(2, "Columns", "columns"));
      Block columns = table_block({"#", "Column", "Type", "Length", "From"}, true);
      int n = 0;
      for (const DocViewColumn& c : v.columns) {
        std::vector<Inline> from;
        for (const std::string& t : c.tables) from.push_back(links_.has_column(t, c.name) ? links_.column_link(t, c.name) : links_.table_link(t));
        Inlines from_cell = joined(from);
        if (c.tables.size() == 1 && links_.has_column(c.tables[0], c.name)) from_cell = {links_.table_link(c.tables[0]), text("."), links_.column_link(c.tables[0], c.name)};
        add_row(&columns, {{text(std::to_string(++n))}, {code(c.name)}, {text(c.type)}, {text(std::to_string(c.length))}, from_cell});
      }
      p.blocks.push_back(std::move(columns));
      not_read(&p, {"VIEWS"}, "The tables its columns come from are");
      p.blocks.push_back(heading(2, "WHERE clause", "where"));
      if (!v.where) not_read(&p, {"VIEWWHER"}, "Its WHERE clause is");
      if (v.where || !m_.database.is_refused("VIEWWHER"))
        p.blocks.push_back(paragraph(v.where ? where_links(v) : Inlines{text("The view selects every row.")}));
      used_by(&p, "view", v.name);
    }
  }

  void forms_pages() {
    Page& list = new_page("forms", "Forms", "forms");
    Block all = table_block({"Form", "Tables"}, true);
    for (const DocForm& f : m_.database.forms) {
      std::vector<Inline> tables;
      for (const std::string& t : f.tables) tables.push_back(links_.table_link(t));
      add_row(&all, {{link_to(f.name, links_.form(f.name))}, joined(tables)});
    }
    if (!not_read(&list, {"FORMS"}, "The forms are") || !m_.database.forms.empty())
      list.blocks.push_back(m_.database.forms.empty() ? paragraph({text("The database has no forms.")}) : std::move(all));
    for (const DocForm& f : m_.database.forms) {
      Page& p = new_page(links_.form(f.name), "Form " + f.name, "forms");
      site_.search.push_back({f.name, "form", p.key, "", "", 3});
      std::vector<Inline> tables;
      for (const std::string& t : f.tables) tables.push_back(links_.table_link(t));
      p.blocks.push_back(facts({{"Tables", joined(tables)},
                                {"Stored", {text(f.complete ? "complete" : "incomplete: FORMS ends inside the form")}}}));
      used_by(&p, "form", f.name);
    }
  }

  void reports_pages() {
    Page& list = new_page("reports", "Reports", "reports");
    Block all = table_block({"Report", "Table"}, true);
    for (const DocReport& r : m_.database.reports) add_row(&all, {{link_to(r.name, links_.report(r.name))}, {links_.table_link(r.table)}});
    if (!not_read(&list, {"REPORTS"}, "The reports are") || !m_.database.reports.empty())
      list.blocks.push_back(m_.database.reports.empty() ? paragraph({text("The database has no reports.")}) : std::move(all));
    for (const DocReport& r : m_.database.reports) {
      Page& p = new_page(links_.report(r.name), "Report " + r.name, "reports");
      site_.search.push_back({r.name, "report", p.key, "", r.table, 3});
      p.blocks.push_back(facts({{"Table", {links_.table_link(r.table)}}}));
      used_by(&p, "report", r.name);
    }
  }

  // ---- Rules -----------------------------------------------------------------------------------
  void rules_page() {
    Page& p = new_page("rules", "Rules", "rules");
    if (!not_read(&p, {"RULES"}, "The rules are") && m_.database.rules.empty())
      p.blocks.push_back(paragraph({text("The database has no rules.")}));
    for (size_t i = 0; i < m_.database.rules.size(); ++i) {
      const DocRule& r = m_.database.rules[i];
      p.blocks.push_back(heading(2, "Rule " + std::to_string(r.number), rule_anchor(i)));
      std::string messages = r.text;
      for (const DocRuleTarget& t : r.targets) messages += " " + t.table + " " + t.message;
      site_.search.push_back({"Rule " + std::to_string(r.number), "rule", p.key, rule_anchor(i), messages, 1});
      std::vector<Inlines> conditions;
      for (const DocCondition& c : r.conditions) {
        const std::string table = !c.table.empty() ? c.table : (r.targets.empty() ? "" : r.targets[0].table);
        Inlines item;
        if (!c.connector.empty()) item.push_back(text(c.connector + " "));
        item.push_back(links_.has_column(table, c.column) ? links_.column_link(table, c.column) : code(c.column));
        if (!c.table.empty()) item.insert(item.end(), {text(" in "), links_.table_link(c.table)});
        item.push_back(text(" " + c.op + " "));
        if (!c.column2.empty()) {
          item.insert(item.end(), {links_.has_column(c.table2, c.column2) ? links_.column_link(c.table2, c.column2) : code(c.column2),
                                   text(" in "), links_.table_link(c.table2)});
        } else {
          item.push_back(code(c.value));
        }
        conditions.push_back(std::move(item));
      }
      p.blocks.push_back(paragraph({text("Conditions: "), code(r.text)}));
      if (!conditions.empty()) p.blocks.push_back(bullet_list(std::move(conditions)));
      Block targets = table_block({"Checks table", "Message"}, false);
      for (const DocRuleTarget& t : r.targets) add_row(&targets, {{links_.table_link(t.table)}, {text(t.message)}});
      p.blocks.push_back(std::move(targets));
    }
  }

  // ---- Relationships ---------------------------------------------------------------------------
  void relations_page() {
    Page& p = new_page("relations", "Relationships", "relations");
    p.blocks.push_back(paragraph({text("Declared by rules, views, forms and computed columns; "), mark("inferred"),
                                  text(" from a column with the name and type of another table's indexed column.")}));
    p.blocks.push_back(heading(2, "Diagram", "diagram"));
    p.blocks.push_back(diagram_block(""));
    p.blocks.push_back(heading(2, "All relationships", "all"));
    declared_not_read(&p);
    std::vector<const DocRelation*> all;
    for (const DocRelation& r : m_.relations) all.push_back(&r);
    relations_table(&p, all);
  }

  // ---- Command files ---------------------------------------------------------------------------
  void files_pages() {
    const DocApplication& app = *m_.application;
    Page& list = new_page("files", "Command files", "files");
    list.blocks.push_back(paragraph({text("The files the analysis read from "), code(app.start_command), text(", in the order read.")}));
    Block all = table_block({"File", "Lines", "Procedures", "Findings"}, true);
    std::map<std::string, size_t> procedures;
    for (const DocProcedure& pr : app.procedures) procedures[pr.file_key]++;
    for (const DocFile& f : app.files)
      add_row(&all, {{link_to(f.name, links_.file(f.key))}, {text(std::to_string(f.lines.size()))},
                     {text(std::to_string(procedures[f.key]))}, {text(std::to_string(findings_of_file_[f.key]))}});
    list.blocks.push_back(std::move(all));
    std::map<std::string, std::vector<const DocReference*>> refs_by_file;
    for (const DocReference& r : app.references) refs_by_file[r.calling_key].push_back(&r);
    std::map<std::string, std::vector<const DocUse*>> uses_by_file;
    for (const DocUse& u : app.uses) uses_by_file[u.file_key].push_back(&u);
    for (const DocFile& f : app.files) file_page(f, refs_by_file[f.key], uses_by_file[f.key]);
  }

  void file_page(const DocFile& f, const std::vector<const DocReference*>& refs, const std::vector<const DocUse*>& uses) {
    Page& p = new_page(links_.file(f.key), "Command file " + f.name, "files");
    site_.search.push_back({f.name, "command file", p.key, "", "", 3});
    std::vector<Inline> procedures, callers;
    for (const DocProcedure& pr : m_.application->procedures) {
      if (pr.file_key != f.key) continue;
      procedures.push_back(link_to(pr.name, links_.file(f.key), line_anchor(pr.line)));
      site_.search.push_back({pr.name, "procedure in " + f.name, p.key, line_anchor(pr.line), "", 3});
    }
    std::set<std::pair<std::string, int>> seen;
    for (const DocReference* r : callers_of_[f.key])
      if (!r->calling_key.empty() && seen.insert({r->calling_key, r->line}).second) callers.push_back(links_.line_link(r->calling_key, r->line));
    p.blocks.push_back(facts({{"Lines", {text(std::to_string(f.lines.size()))}},
                              {"Procedures", joined(procedures)},
                              {"Run from", joined(callers)},
                              {"Findings", {text(std::to_string(findings_of_file_[f.key]))}}}));
    if (!f.readable) p.blocks.push_back(paragraph({text("The file could not be read again for this page.")}));
    p.blocks.push_back(heading(2, "Lines", "lines"));
    // The words each line links: the targets of its commands and the database's names.
    std::map<int, std::map<std::string, Inline>> words;
    for (const DocReference* r : refs) {
      std::map<std::string, Inline>& on_line = words[r->line];
      if (!r->procedure.empty()) {
        const int at = links_.procedure_line(r->file_key, r->procedure);
        if (!r->file_key.empty()) on_line.emplace(fold_case(r->procedure), link_to(r->procedure, links_.file(r->file_key), at > 0 ? line_anchor(at) : ""));
      }
      if (!r->file.empty() && !r->file_key.empty()) {
        const size_t slash = r->file.rfind('/');
        on_line.emplace(fold_case(slash == std::string::npos ? r->file : r->file.substr(slash + 1)), link_to(r->file, links_.file(r->file_key)));
      }
    }
    for (const DocUse* u : uses) words[u->line].emplace(fold_case(u->name), link_to(u->name, links_.object(u->kind, u->name), "", u->kind + " " + u->name));
    Block source;
    source.kind = Block::kSource;
    source.lines.resize(f.lines.size());
    for (size_t i = 0; i < f.lines.size(); ++i) {
      SourceLine& line = source.lines[i];
      line.number = static_cast<int>(i) + 1;
      mark_command_word(f.lines[i].text, &line);
      auto w = words.find(line.number);
      if (w == words.end()) line.plain = f.lines[i].text;
      else
        line.text = linked_words(f.lines[i].text, kCommandDelimiters, false, [&](const std::string& word) {
          auto it = w->second.find(fold_case(word));
          if (it == w->second.end()) return text(word);
          Inline l = it->second;
          l.text = word;
          return l;
        });
    }
    auto found = findings_at_.find(f.key);
    if (found != findings_at_.end())
      for (const auto& [number, findings] : found->second)
        if (number >= 1 && static_cast<size_t>(number) <= source.lines.size())
          for (const DocFinding* finding : findings)
            source.lines[static_cast<size_t>(number) - 1].notes.push_back(link_to(finding->section + ": " + finding->text, "findings", ""));
    p.blocks.push_back(std::move(source));
  }

  // The first word of a line, when the analyser's keyword table takes it for a command word
  // (RUN, CHOOSE, OUTPUT ...; a word of an unmodelled command such as SET is no command word).
  static void mark_command_word(const std::string& text, SourceLine* line) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return;
    size_t end = begin;
    while (end < text.size() && std::string_view(kCommandDelimiters).find(text[end]) == std::string_view::npos) ++end;
    if (end > begin && is_command_word(std::string_view(text).substr(begin, end - begin))) {
      line->command_begin = static_cast<uint32_t>(begin);
      line->command_end = static_cast<uint32_t>(end);
    }
  }

  // ---- Call tree, cross-reference, error list --------------------------------------------------
  void call_tree_page() {
    const DocApplication& app = *m_.application;
    Page& p = new_page("calltree", "Call tree", "calltree");
    p.blocks.push_back(paragraph({text("Every RUN, INPUT, CALL, ZIP, PLAYBACK, EXIT and QUIT met from "), code(app.start_command),
                                  text(", nested by the file it continues in; a statement that failed carries the analyser's reason.")}));
    Block tree;
    tree.kind = Block::kTree;
    std::vector<std::vector<TreeNode>*> levels = {&tree.tree};
    for (const DocCallNode& n : app.call_tree) {
      const size_t depth = static_cast<size_t>(std::max(0, n.depth));
      while (levels.size() > depth + 1) levels.pop_back();
      while (levels.size() < depth + 1) {
        std::vector<TreeNode>* up = levels.back();
        if (up->empty()) up->push_back({{text("(statement)")}, {}});
        levels.push_back(&up->back().children);
      }
      TreeNode node;
      if (!n.calling_key.empty()) node.label = {links_.line_link(n.calling_key, n.line), text("  ")};
      node.label.push_back(code(n.text));
      if (n.failed) node.label.push_back(mark(" not followed"));
      if (!n.target_key.empty()) {
        const int at = n.procedure.empty() ? 0 : links_.procedure_line(n.target_key, n.procedure);
        node.label.insert(node.label.end(), {text(" → "), link_to(n.procedure.empty() ? links_.file_name(n.target_key) : n.procedure + " in " + links_.file_name(n.target_key),
                                                               links_.file(n.target_key), at > 0 ? line_anchor(at) : "")});
      }
      levels.back()->push_back(std::move(node));
    }
    p.blocks.push_back(std::move(tree));
  }

  void xref_page() {
    const DocApplication& app = *m_.application;
    Page& p = new_page("xref", "Cross-reference", "xref");
    p.blocks.push_back(paragraph({text("Every file, procedure and object a command names, with the line that names it.")}));
    Block b = table_block({"Name", "File", "Command", "Used in", "Line"}, true);
    // By name (letter case ignored), then by command, each in the order the analysis met it.
    std::vector<std::pair<std::string, const DocReference*>> sorted;
    for (const DocReference& r : app.references)
      if (r.kind != 281 && r.kind != 282 && r.kind != 284) sorted.push_back({fold_case(r.procedure.empty() ? r.file : r.procedure), &r});
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second->kind < b.second->kind;
    });
    std::vector<const DocReference*> refs;
    refs.reserve(sorted.size());
    for (const auto& [name, r] : sorted) refs.push_back(r);
    for (const DocReference* r : refs) {
      const std::string name = r->procedure.empty() ? r->file : r->procedure;
      Inlines name_cell = {name.empty() ? text("(picked at run time)") : r->file_key.empty() ? links_.named_object(name) : link_to(name, links_.file(r->file_key),
                                                                  r->procedure.empty() ? "" : procedure_anchor(r->file_key, r->procedure))};
      Inlines file_cell = {r->procedure.empty() ? text("") : (r->file_key.empty() ? code(r->file) : link_to(links_.file_name(r->file_key), links_.file(r->file_key)))};
      add_row(&b, {name_cell, file_cell, {text(r->command)}, {link_to(links_.file_name(r->calling_key), links_.file(r->calling_key))},
                   {links_.line_link(r->calling_key, r->line, std::to_string(r->line))}});
    }
    p.blocks.push_back(std::move(b));
  }

  std::string procedure_anchor(const std::string& key, const std::string& procedure) const {
    const int at = links_.procedure_line(key, procedure);
    return at > 0 ? line_anchor(at) : "";
  }

  void errors_page() {
    const DocApplication& app = *m_.application;
    Page& p = new_page("errors", "Error list", "errors");
    if (app.errors.empty()) {
      p.blocks.push_back(paragraph({text("The analysis found no syntax error and followed every target.")}));
      return;
    }
    Block b = table_block({"Error", "File", "Line", "Statement"}, true);
    for (const DocError& e : app.errors)
      add_row(&b, {{text(e.label)}, {e.file_key.empty() ? code(e.file) : link_to(links_.file_name(e.file_key), links_.file(e.file_key))},
                   {e.file_key.empty() ? text(std::to_string(e.line)) : links_.line_link(e.file_key, e.line, std::to_string(e.line))},
                   {code(e.text)}});
    p.blocks.push_back(std::move(b));
  }

  // ---- Findings, changes, listings -------------------------------------------------------------
  void findings_page() {
    Page& p = new_page("findings", "Findings", "findings");
    if (!m_.findings_run) {
      p.blocks.push_back(paragraph({text("Not checked: " + m_.findings_why + ".")}));
      return;
    }
    if (!m_.findings_unread.empty()) not_checked(&p);
    if (m_.findings.empty())
      p.blocks.push_back(paragraph({text(m_.findings_unread.empty() ? "The checker found nothing." : "The checker found nothing in what it checked.")}));
    std::map<std::string, std::vector<const DocFinding*>> by_section;
    std::vector<std::string> order;
    for (const DocFinding& f : m_.findings) {
      if (!by_section.count(f.section)) order.push_back(f.section);
      by_section[f.section].push_back(&f);
    }
    for (const std::string& section : order) {
      p.blocks.push_back(heading(2, section_title(section) + " (" + std::to_string(by_section[section].size()) + ")", "s-" + section));
      Block b = table_block({"Kind", "Object", "Where", "Finding"}, true);
      for (const DocFinding* f : by_section[section]) {
        Inlines object = {finding_object(*f)};
        Inlines where = {f->file.empty() ? text("") : (f->file_key.empty() ? code(f->file + ":" + std::to_string(f->line)) : links_.line_link(f->file_key, f->line))};
        add_row(&b, {{text(f->kind)}, object, where, {text(f->text)}});
      }
      p.blocks.push_back(std::move(b));
    }
  }

  // What the checker could not read as this user, the checks it left out for it, and the remedy.
  void not_checked(Page* p) {
    p->blocks.push_back(heading(2, "Not checked", "not-checked"));
    std::vector<Inline> tables;
    for (const std::string& t : m_.findings_unread) tables.push_back(code(t));
    Inlines read = joined(tables);
    read.insert(read.begin(), text("The checker could not read these dictionary tables as this user: "));
    read.push_back(text("."));
    p->blocks.push_back(paragraph(std::move(read)));
    std::vector<Inlines> checks;
    for (const std::string& key : m_.findings_not_checked) {
      std::string words = key;
      std::replace(words.begin(), words.end(), '-', ' ');
      checks.push_back({text(words + " "), code(key)});
    }
    if (!checks.empty()) {
      p->blocks.push_back(paragraph({text("So it left out these checks, each whole (no finding below comes from them):")}));
      p->blocks.push_back(bullet_list(std::move(checks)));
    }
    p->blocks.push_back(paragraph({text("Give --user OWNER (the database's owner) to make them.")}));
  }

  static std::string section_title(const std::string& key) {
    static const std::map<std::string, std::string> kTitles = {
        {"dangling", "Names the database or the files do not have"}, {"not-followed", "Targets not followed"},
        {"unused", "Objects no command reaches"},                    {"dictionary", "Dictionary defects"},
        {"hints", "Index hints"},                                    {"syntax", "Syntax errors"}};
    auto it = kTitles.find(key);
    return it == kTitles.end() ? key : it->second;
  }

  Inline finding_object(const DocFinding& f) {
    if (!f.table.empty()) {
      if (!f.column.empty() && links_.has_column(f.table, f.column)) {
        Inline l = links_.column_link(f.table, f.column);
        l.text = f.table + "." + f.column;
        return l;
      }
      return link_to(f.table, links_.object("", f.table).empty() ? links_.object("form", f.table) : links_.object("", f.table));
    }
    for (const char* kind : {"table", "view", "form", "report"})
      if (f.kind == kind) return link_to(f.name, links_.object(kind, f.name));
    return code(f.name);
  }

  void changes_page() {
    Page& p = new_page("changes", "Changes", "changes");
    p.blocks.push_back(paragraph({text("What changed from the older copy "), code(*m_.since), text(" to "), code(m_.database.path), text(".")}));
    if (m_.changes.empty()) {
      p.blocks.push_back(paragraph({text("No change.")}));
      return;
    }
    Block b = table_block({"What", "Of", "Field", "Change", "Before", "After"}, true);
    for (const DocChange& c : m_.changes) {
      std::string object = c.subject.substr(0, c.subject.find_first_of(". "));
      Inline subject = text(c.subject);
      if (c.area == "table" || c.area == "column" || c.area == "computed") subject = link_to(c.subject, links_.table(object));
      else if (c.area == "view") subject = link_to(c.subject, links_.view(object));
      else if (c.area == "form") subject = link_to(c.subject, links_.form(object));
      else if (c.area == "report") subject = link_to(c.subject, links_.report(object));
      else if (c.area == "rule") subject = link_to(c.subject, "rules");
      add_row(&b, {{text(c.area)}, {subject}, {text(c.field)}, {text(c.change)}, {code(c.from)}, {code(c.to)}});
    }
    p.blocks.push_back(std::move(b));
  }

  void listings_page() {
    Page& p = new_page("listings", "Printable listings", "listings");
    p.blocks.push_back(paragraph({text("The listings the programs write, as pages of 60 lines for printing.")}));
    std::vector<Inlines> items;
    for (const DocListing& l : m_.listings) {
      if (l.page.empty()) items.push_back({text(l.title + ": not made (" + l.why + ")")});
      else items.push_back({Inline{Inline::kAsset, l.title, l.page, "", ""}});
    }
    p.blocks.push_back(items.empty() ? paragraph({text("None.")}) : bullet_list(std::move(items)));
  }

  const DocModel& m_;
  Links links_;
  Site site_;
  std::map<std::string, std::vector<size_t>> rules_of_;
  std::map<std::string, std::vector<const DocView*>> views_of_;
  std::map<std::string, std::vector<const DocForm*>> forms_of_;
  std::map<std::string, std::vector<const DocReport*>> reports_of_;
  std::map<std::string, std::vector<const DocRelation*>> relations_of_;
  std::map<std::pair<std::string, std::string>, std::vector<const DocUse*>> uses_of_;
  std::map<std::string, std::vector<const DocReference*>> callers_of_;
  std::map<std::string, std::map<int, std::vector<const DocFinding*>>> findings_at_;
  std::map<std::string, size_t> findings_of_file_;
};

}  // namespace

struct SitePages::Builder {
  explicit Builder(const DocModel& model) : pages(model) {}
  SiteBuilder pages;
};

SitePages::SitePages(const DocModel& model) : builder_(std::make_unique<Builder>(model)) { builder_->pages.build_first(); }

SitePages::~SitePages() = default;

Site SitePages::finish() { return builder_->pages.build_rest(); }

Site build_site(const DocModel& model) { return SitePages(model).finish(); }
