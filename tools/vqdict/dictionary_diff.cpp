// tools/vqdict/dictionary_diff.cpp: comparing two dictionary records.
#include "tools/vqdict/dictionary_diff.h"

#include <cstdio>
#include <map>

#include "tools/vqdict/dictionary_json.h"
#include "tools/vqdict/text_encoding.h"

namespace {

// Compares two dictionary records and renders the differences as text lines or JSON.
// diff_dictionaries goes through the areas in a fixed order, which is also the order of the
// output. For lists, match pairs the elements by key and calls back for pairs, new and lost
// elements; the callbacks report through one Differ, which appends to the result vector. The
// changes hold the old value in from and the new one in to, as database bytes; conversion to
// printable text waits until change_line or changes_json.
class Differ {
 public:
  explicit Differ(std::vector<DictChange>* out) : out_(out) {}

  void added(const std::string& area, const std::string& subject, const std::string& detail = "",
             bool phrase = false) {
    // The empty field says that the whole subject was added, and display_name and change_line
    // choose their wording by it. An added thing has its detail in to, a removed one in from.
    out_->push_back({area, subject, "", ChangeKind::kAdded, "", detail, phrase});
  }
  void removed(const std::string& area, const std::string& subject, const std::string& detail = "",
               bool phrase = false) {
    out_->push_back({area, subject, "", ChangeKind::kRemoved, detail, "", phrase});
  }
  void part_added(const std::string& area, const std::string& subject, const std::string& field,
                  const std::string& detail = "", bool phrase = false) {
    // With a field name the entry is about one part of the subject, such as the index of a column,
    // while the subject itself exists on both sides.
    out_->push_back({area, subject, field, ChangeKind::kAdded, "", detail, phrase});
  }
  void part_removed(const std::string& area, const std::string& subject, const std::string& field,
                    const std::string& detail = "", bool phrase = false) {
    out_->push_back({area, subject, field, ChangeKind::kRemoved, detail, "", phrase});
  }
  void field(const std::string& area, const std::string& subject, const std::string& name,
             const std::string& from, const std::string& to, bool phrase = false) {
    // Equal values leave no entry, so callers can pass every pair without comparing first.
    if (from != to) out_->push_back({area, subject, name, ChangeKind::kChanged, from, to, phrase});
  }
  void field(const std::string& area, const std::string& subject, const std::string& name, long from, long to) {
    // Numbers are compared and stored as decimal text, so they take the same path as strings.
    field(area, subject, name, std::to_string(from), std::to_string(to));
  }

 private:
  std::vector<DictChange>* out_;
};

// Walks two keyed lists: `both` for a key in each (in the new list's order), then `added` for keys
// only in the new list (at their place) and `removed` for keys only in the old one.
template <typename T, typename Key, typename Both, typename Added, typename Removed>
void match(const std::vector<T>& before, const std::vector<T>& after, Key key, Both both, Added added,
           Removed removed) {
  // The map holds pointers into before, so that vector must stay alive and unchanged during the
  // call. decltype only names the key's type and evaluates nothing, so an empty list is fine here.
  // emplace keeps the first of several elements with one key.
  std::map<decltype(key(before[0])), const T*> old;
  for (const T& b : before) old.emplace(key(b), &b);
  std::map<decltype(key(before[0])), bool> seen;
  for (const T& a : after) {
    auto k = key(a);
    if (seen[k]) continue;  // a repeated name: the first counts
    seen[k] = true;
    // With A, B, B, C before and C, D, A after, the calls are both(C), added(D), both(A) and, from
    // the last loop, removed(B) once.
    auto it = old.find(k);
    if (it == old.end()) added(a);
    else both(*it->second, a);
  }
  std::map<decltype(key(before[0])), bool> gone;
  for (const T& b : before) {
    auto k = key(b);
    // seen holds every key of the new list by now. gone keeps a name that is repeated in the old
    // list from being reported as removed twice.
    if (seen.count(k) == 0 && !gone[k]) {
      gone[k] = true;
      removed(b);
    }
  }
}

std::string flag(bool set) { return set ? "set" : "none"; }
std::string yes_no(bool on) { return on ? "yes" : "no"; }

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  // An empty list gets a visible word, so a change from or to no names still reads clearly in the
  // line.
  return out.empty() ? "(none)" : out;
}

std::string type_text(int type, int length) {
  std::string name = type_name_of(type);
  // A code without a name is shown by its number, for example "type 12". Named codes go by
  // absolute value, so a change from 3 to -3 gives "TEXT" twice and is not reported.
  if (name.empty()) name = "type " + std::to_string(type);
  return name;
}

void diff_settings(Differ& d, const Settings& a, const Settings& b) {
  const std::string s = "settings", none;
  for (int i = 0; i < 4; ++i)
    d.field(s, none, i == 0 ? "case_sensitive" : "option " + std::to_string(i + 1), a.option_flags[i], b.option_flags[i]);
  char x[64], y[64];
  std::snprintf(x, sizeof x, "%.8f", a.compare_tolerance);
  std::snprintf(y, sizeof y, "%.8f", b.compare_tolerance);
  d.field(s, none, "compare_tolerance", x, y);
  for (int i = 0; i < 6; ++i)
    d.field(s, none, "special character " + std::to_string(i + 1), a.special_chars[i], b.special_chars[i], true);
  d.field(s, none, "null_text", a.null_text, b.null_text, true);
  d.field(s, none, "date_format", a.date_format, b.date_format, true);
  d.field(s, none, "day position", a.day_pos, b.day_pos);
  d.field(s, none, "month position", a.month_pos, b.month_pos);
  d.field(s, none, "year position", a.year_pos, b.year_pos);
  d.field(s, none, "time_format", a.time_format, b.time_format, true);
  d.field(s, none, "hour position", a.hour_pos, b.hour_pos);
  d.field(s, none, "minute position", a.minute_pos, b.minute_pos);
  d.field(s, none, "second position", a.second_pos, b.second_pos);
  d.field(s, none, "currency_symbol", a.currency_symbol, b.currency_symbol, true);
  for (int i = 0; i < 4; ++i)
    d.field(s, none, "currency word " + std::to_string(i + 1), a.currency_words[i], b.currency_words[i]);
  d.field(s, none, "stored option", a.stored_option, b.stored_option);
}

void diff_columns(Differ& d, const Table& a, const Table& b) {
  match(
      a.columns, b.columns, [](const Column& c) { return c.name; },
      [&](const Column& x, const Column& y) {
        const std::string subject = b.name + "." + y.name;
        d.field("column", subject, "type", type_text(x.type, x.length), type_text(y.type, y.length));
        d.field("column", subject, "length", x.length, y.length);
        if (x.indexed != y.indexed) {
          if (y.indexed) d.part_added("column", subject, "index");
          else d.part_removed("column", subject, "index");
        }
        d.field("column", subject, "position", x.position, y.position);
      },
      [&](const Column& y) { d.added("column", b.name + "." + y.name, type_text(y.type, y.length)); },
      [&](const Column& x) { d.removed("column", a.name + "." + x.name, type_text(x.type, x.length)); });
}

void diff_tables(Differ& d, const Dictionary& a, const Dictionary& b) {
  match(
      tables_by_name(a, TableKind::kTable), tables_by_name(b, TableKind::kTable),
      [](const Table* t) { return t->name; },
      [&](const Table* x, const Table* y) {
        d.field("table", y->name, "rows", x->rows, y->rows);
        d.field("table", y->name, "read password", flag(x->read_password), flag(y->read_password));
        d.field("table", y->name, "modify password", flag(x->modify_password), flag(y->modify_password));
        diff_columns(d, *x, *y);
      },
      [&](const Table* y) { d.added("table", y->name); },
      [&](const Table* x) { d.removed("table", x->name); });
}

void diff_computed(Differ& d, const Dictionary& a, const Dictionary& b) {
  auto name = [](const Computed& c) { return c.table + "." + c.column; };
  match(
      a.computed, b.computed, name,
      [&](const Computed& x, const Computed& y) {
        d.field("computed", name(y), "expression", x.expression, y.expression, true);
      },
      [&](const Computed& y) { d.added("computed", name(y), y.expression, true); },
      [&](const Computed& x) { d.removed("computed", name(x), x.expression, true); });
}

std::string view_column_text(const ViewColumn& c) {
  std::string type = c.type != 0 ? std::string(type_name_of(c.type)) + " " : std::string();
  return type + "from " + joined(c.tables);
}

void diff_views(Differ& d, const Dictionary& a, const Dictionary& b) {
  match(
      a.views, b.views, [](const View& v) { return v.name; },
      [&](const View& x, const View& y) {
        const std::string& subject = y.name;
        d.field("view", subject, "read password", flag(x.read_password), flag(y.read_password));
        d.field("view", subject, "modify password", flag(x.modify_password), flag(y.modify_password));
        match(
            x.columns, y.columns, [](const ViewColumn& c) { return c.name; },
            [&](const ViewColumn& p, const ViewColumn& q) {
              d.field("view", subject, "column " + q.name + " tables", joined(p.tables), joined(q.tables));
              if (p.type != 0 && q.type != 0)
                d.field("view", subject, "column " + q.name + " type", type_text(p.type, p.length),
                        type_text(q.type, q.length));
              d.field("view", subject, "column " + q.name + " length", p.length, q.length);
            },
            [&](const ViewColumn& q) { d.part_added("view", subject, "column " + q.name, view_column_text(q)); },
            [&](const ViewColumn& p) { d.part_removed("view", subject, "column " + p.name, view_column_text(p)); });
        if (x.has_where && !y.has_where) d.part_removed("view", subject, "WHERE", x.where, true);
        else if (!x.has_where && y.has_where) d.part_added("view", subject, "WHERE", y.where, true);
        else d.field("view", subject, "WHERE", x.where, y.where, true);
      },
      [&](const View& y) { d.added("view", y.name); },
      [&](const View& x) { d.removed("view", x.name); });
}

std::string rule_name(const Rule& r) {
  std::string name = std::to_string(r.number);
  if (!r.targets.empty()) name += " on " + r.targets[0].table;
  return name;
}

struct NumberedRule {
  std::pair<int, int> key;  // number, and which rule of that number
  const Rule* rule;
};

std::vector<NumberedRule> numbered(const std::vector<Rule>& rules) {
  std::vector<NumberedRule> out;
  std::map<int, int> count;
  for (const Rule& r : rules) out.push_back({{r.number, count[r.number]++}, &r});
  return out;
}

void diff_rule(Differ& d, const Rule& x, const Rule& y) {
  const std::string subject = rule_name(y);
  const size_t n = std::max(x.conditions.size(), y.conditions.size());
  for (size_t i = 0; i < n; ++i) {
    const std::string field = "condition " + std::to_string(i + 1);
    if (i >= x.conditions.size()) {
      d.part_added("rule", subject, field, condition_text(y.conditions[i], i == 0), true);
    } else if (i >= y.conditions.size()) {
      d.part_removed("rule", subject, field, condition_text(x.conditions[i], i == 0), true);
    } else {
      d.field("rule", subject, field, condition_text(x.conditions[i], i == 0),
              condition_text(y.conditions[i], i == 0), true);
    }
  }
  const size_t m = std::max(x.targets.size(), y.targets.size());
  for (size_t i = 0; i < m; ++i) {
    if (i >= x.targets.size()) {
      d.part_added("rule", subject, "check of " + y.targets[i].table, y.targets[i].message, true);
    } else if (i >= y.targets.size()) {
      d.part_removed("rule", subject, "check of " + x.targets[i].table, x.targets[i].message, true);
    } else {
      const std::string what = i == 0 ? "" : " " + std::to_string(i + 1);
      d.field("rule", subject, "table" + what, x.targets[i].table, y.targets[i].table);
      d.field("rule", subject, "message" + what, x.targets[i].message, y.targets[i].message, true);
    }
  }
}

void diff_rules(Differ& d, const Dictionary& a, const Dictionary& b) {
  // The two numbered lists are temporaries that last until match returns, and their rule pointers
  // lead into the dictionaries, which the caller keeps.
  match(
      numbered(a.rules), numbered(b.rules), [](const NumberedRule& r) { return r.key; },
      [&](const NumberedRule& x, const NumberedRule& y) { diff_rule(d, *x.rule, *y.rule); },
      [&](const NumberedRule& y) { d.added("rule", rule_name(*y.rule), y.rule->text, true); },
      [&](const NumberedRule& x) { d.removed("rule", rule_name(*x.rule), x.rule->text, true); });
}

void diff_forms_reports(Differ& d, const Dictionary& a, const Dictionary& b) {
  match(
      a.forms, b.forms, [](const Form& f) { return f.name; },
      [&](const Form& x, const Form& y) {
        d.field("form", y.name, "tables", joined(x.tables), joined(y.tables));
        d.field("form", y.name, "complete", yes_no(x.complete), yes_no(y.complete));
      },
      [&](const Form& y) { d.added("form", y.name, joined(y.tables)); },
      [&](const Form& x) { d.removed("form", x.name, joined(x.tables)); });
  match(
      a.reports, b.reports, [](const Report& r) { return r.name; },
      [&](const Report& x, const Report& y) { d.field("report", y.name, "table", x.table, y.table); },
      [&](const Report& y) { d.added("report", y.name, y.table); },
      [&](const Report& x) { d.removed("report", x.name, x.table); });
}

// UTF-8 of the database bytes, with control characters as \xNN so a change stays on its line.
std::string shown(const std::string& bytes) {
  std::string out;
  for (char c : utf8_from_dos(bytes)) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the test for control characters; as unsigned values they are 0x80 or more and go through
    // unchanged. A line feed becomes \x0A.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string value_text(const std::string& v, bool phrase) {
  // The quotes make an empty value or blanks at the end of a phrase visible.
  return phrase ? "\"" + shown(v) + "\"" : shown(v);
}

const char* kind_word(ChangeKind k) {
  switch (k) {
    case ChangeKind::kAdded: return "added";
    case ChangeKind::kRemoved: return "removed";
    default: return "changed";
  }
}

}  // namespace

std::vector<DictChange> diff_dictionaries(const Dictionary& a, const Dictionary& b) {
  std::vector<DictChange> out;
  Differ d(&out);
  // With an empty subject the line begins with the area, as in "database: kind 1 -> 2".
  d.field("database", "", "kind", a.kind, b.kind);
  d.field("database", "", "owner", flag(a.owner), flag(b.owner));
  d.field("database", "", "format", a.format_number, b.format_number);
  diff_settings(d, a.settings, b.settings);
  diff_tables(d, a, b);
  diff_computed(d, a, b);
  diff_views(d, a, b);
  diff_rules(d, a, b);
  diff_forms_reports(d, a, b);
  return out;
}

// How a change line names its thing: tables and columns by their names alone when a part of them
// changed ("ORDERS.QTY: type ..."), everything else with its kind in front ("rule 20 on ORDERS").
std::string display_name(const DictChange& c) {
  if (c.subject.empty()) return c.area;
  const bool whole = c.field.empty();
  // The kind word stands in front when the whole thing came or went, as in "column ORDERS.QTY
  // added"; for a part the name is enough.
  if (c.area == "table" || c.area == "column") return whole ? c.area + " " + shown(c.subject) : shown(c.subject);
  const std::string word = c.area == "computed" ? "computed column" : c.area;
  return word + " " + shown(c.subject);
}

std::string change_line(const DictChange& c) {
  const std::string subject = display_name(c);
  // A plain value reads "ORDERS.QTY: length 4 -> 8", while a phrase reads "changed:" and then both
  // texts in quotes.
  if (c.kind == ChangeKind::kChanged)
    return subject + ": " + shown(c.field) + (c.phrase ? " changed: " : " ") + value_text(c.from, c.phrase) +
           " -> " + value_text(c.to, c.phrase);
  const std::string& detail = c.kind == ChangeKind::kAdded ? c.to : c.from;
  std::string line = c.field.empty() ? subject + " " + kind_word(c.kind)
                                     : subject + ": " + shown(c.field) + " " + kind_word(c.kind);
  // Without a detail the line ends after the kind word, as in "ORDERS.QTY: index added". A plain
  // detail follows in brackets, as in "column ORDERS.QTY added (INTEGER)", and a phrase follows a
  // colon in quotes.
  if (!detail.empty()) line += c.phrase ? ": " + value_text(detail, true) : " (" + shown(detail) + ")";
  return line;
}

std::string changes_text(const std::vector<DictChange>& changes) {
  if (changes.empty()) return "no changes\n";
  std::string out;
  for (const DictChange& c : changes) out += change_line(c) + "\n";
  return out;
}

nlohmann::json changes_json(const std::vector<DictChange>& changes) {
  // A default json value is null, so the explicit array makes the list come out as [] when nothing
  // changed.
  nlohmann::json list = nlohmann::json::array();
  for (const DictChange& c : changes) {
    // Fields that can carry database bytes pass through json_string; area and change are fixed
    // words from this code, and text was already converted by shown.
    list.push_back({{"area", c.area},
                    {"subject", json_string(c.subject)},
                    {"field", json_string(c.field)},
                    {"change", kind_word(c.kind)},
                    {"from", json_string(c.from)},
                    {"to", json_string(c.to)},
                    {"text", change_line(c)}});
  }
  return {{"version", kJsonFormatVersion}, {"changed", !changes.empty()}, {"changes", list}};
}
