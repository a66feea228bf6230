// bench/app_data.cpp: writes a generated application of about LINES lines of command files for
// timing appxref; the same arguments always give the same files.
// Usage: app_data DIR LINES   (start it with RUN MAIN.CMD in DIR; DIR gets TAVO.CFG too)
// Shape: MAIN.CMD runs group files GRPnnnn.CMD; each group runs up to 20 module files
// MODnnnnn.CMD of 100-300 lines and has one procedure file PROCnnnn.CMD with menus, a screen and
// 8 procedures, each of which one of its modules runs. Every line is parsed about once, as in an
// application where each file is called from one place. The modules hold the usual commands
// (variables, loops and conditions, SELECT, OUTPUT, TYPE, COPY, ENTER, EDIT, CHOOSE, DISPLAY,
// LOAD, OPEN), a comment now and then, a syntax error about every 150 lines, and every tenth
// module runs a command file that does not exist.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint32_t g_seed = 4242;
uint32_t next_random() {
  g_seed = g_seed * 1103515245u + 12345u;
  return g_seed >> 8;
}

const int kModulesPerGroup = 20;
const int kProceduresPerFile = 8;

struct Writer {
  std::string dir;
  long lines = 0;  // lines written into all files so far
};

std::string numbered(const char* prefix, long number, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%0*ld", prefix, digits, number);
  return text;
}

void write_file(Writer& writer, const std::string& name, const std::vector<std::string>& lines) {
  std::string path = writer.dir + "/" + name;
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  for (const std::string& line : lines) std::fprintf(file, "%s\r\n", line.c_str());
  std::fclose(file);
  writer.lines += static_cast<long>(lines.size());
}

// Appends one command (one to three lines) of a module body.
void add_command(std::vector<std::string>& out, long module, long group, long n) {
  std::string t = std::to_string(next_random() % 50);
  std::string v = "v" + std::to_string(n % 7);
  std::string proc_file = numbered("PROC", group, 4) + ".CMD";
  switch (next_random() % 16) {
    case 0: out.push_back("SET VAR " + v + " = " + std::to_string(n)); break;
    case 1:
      out.push_back("IF " + v + " = 1 THEN");
      out.push_back("  SELECT NAME CITY FROM CUST" + t + " SORTED BY NAME");
      out.push_back("ENDIF");
      break;
    case 2:
      out.push_back("WHILE " + v + " < 10 THEN");
      out.push_back("  SET VAR " + v + " = ." + v + " + 1");
      out.push_back("ENDWHILE");
      break;
    case 3: out.push_back("OUTPUT " + numbered("RPT", module, 5) + ".LST"); break;
    case 4: out.push_back("PRINT REP" + t); break;
    case 5: out.push_back("OUTPUT SCREEN"); break;
    case 6: out.push_back("TYPE " + numbered("RPT", module, 5) + ".LST"); break;
    case 7: out.push_back("COPY " + numbered("RPT", module, 5) + ".LST ARC" + t + ".LST"); break;
    case 8: out.push_back("ENTER FORM" + t); break;
    case 9: out.push_back("EDIT ALL FROM TAB" + t + " SORTED BY CUSTNO"); break;
    case 10: out.push_back("CHOOSE pick FROM MENU" + std::to_string(n % 2 + 1) + " IN " + proc_file); break;
    case 11: out.push_back("DISPLAY SCREEN1 IN " + proc_file + " AT 1 1"); break;
    case 12: out.push_back("LOAD TAB" + t + " FROM DAT" + t + ".DAT"); break;
    case 13: out.push_back("OPEN DB" + t); break;
    case 14: out.push_back("*( step " + std::to_string(n) + " of module " + std::to_string(module) + " )"); break;
    default: out.push_back("ERASE TMP" + t + ".TMP"); break;
  }
}

// A module body of about size lines; call is a RUN line placed in its middle (or empty).
std::vector<std::string> module_body(long module, long group, long size, const std::string& call) {
  std::vector<std::string> out;
  out.push_back("*( " + numbered("MOD", module, 5) + ".CMD - module " + std::to_string(module) + " )");
  long n = 0;
  while (static_cast<long>(out.size()) < size - 1) {
    if (!call.empty() && n == size / 2) out.push_back(call);
    if (next_random() % 150 == 0) {
      static const char* const kErrors[] = {"COPY ONLYONE.LST", "CHOOSE FROM", "RUN",
                                            "RENAME FORM A TO", "OUTPUT WITH"};
      out.push_back(kErrors[next_random() % 5]);
    }
    add_command(out, module, group, n++);
  }
  if (module % 10 == 0) out.push_back(numbered("RUN MISS", module, 5) + ".CMD");
  out.push_back("RETURN");
  return out;
}

std::vector<std::string> procedure_file(long group) {
  std::vector<std::string> out;
  for (int menu = 1; menu <= 2; ++menu) {
    out.push_back("$MENU");
    out.push_back("MENU" + std::to_string(menu));
    out.push_back("POPUP |Group " + std::to_string(group) + " menu " + std::to_string(menu) + "|");
    for (int choice = 1; choice <= 5; ++choice) out.push_back("|Choice " + std::to_string(choice) + "|");
    out.push_back("ENDC");
  }
  out.push_back("$SCREEN");
  out.push_back("SCREEN1");
  out.push_back("          G R O U P   " + std::to_string(group));
  for (int proc = 1; proc <= kProceduresPerFile; ++proc) {
    out.push_back("$COMMAND");
    out.push_back("P" + std::to_string(proc));
    for (int line = 0; line < 20; ++line) add_command(out, group * 100 + proc, group, line);
    out.push_back("RETURN");
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atol(argv[2]) < 1) {
    std::fprintf(stderr, "usage: app_data DIR LINES\n");
    return 2;
  }
  Writer writer{argv[1]};
  long target = std::atol(argv[2]);
  // IndentWidth 3; files written with the extension APP are read as CMD.
  {
    std::string config = "3     CMDAPP";
    config.resize(174, '\0');
    FILE* file = std::fopen((writer.dir + "/TAVO.CFG").c_str(), "wb");
    if (file == nullptr) return 1;
    std::fwrite(config.data(), 1, config.size(), file);
    std::fclose(file);
  }
  std::vector<std::string> main_file = {"*( MAIN.CMD - the generated application's start )",
                                        "SET MESSAGES OFF", "OPEN APPDB"};
  long module = 0;
  for (long group = 1; writer.lines + static_cast<long>(main_file.size()) + 2 < target; ++group) {
    std::string group_name = numbered("GRP", group, 4) + ".CMD";
    main_file.push_back("RUN " + group_name);
    std::vector<std::string> group_file = {"*( " + group_name + " )"};
    std::vector<std::string> procedures = procedure_file(group);
    write_file(writer, numbered("PROC", group, 4) + ".CMD", procedures);
    for (int m = 0; m < kModulesPerGroup; ++m) {
      long left = target - writer.lines - static_cast<long>(main_file.size()) -
                  static_cast<long>(group_file.size()) - 4;
      if (left < 10) break;
      ++module;
      long size = std::min<long>(left, 100 + next_random() % 201);
      std::string call = m < kProceduresPerFile
                             ? "RUN P" + std::to_string(m + 1) + " IN " + numbered("PROC", group, 4) + ".CMD"
                             : "";
      std::string name = numbered("MOD", module, 5) + ".CMD";
      write_file(writer, name, module_body(module, group, size, call));
      group_file.push_back("RUN " + name);
    }
    group_file.push_back("RETURN");
    write_file(writer, group_name, group_file);
  }
  main_file.push_back("EXIT");
  write_file(writer, "MAIN.CMD", main_file);
  std::printf("%ld\n", writer.lines);
  return 0;
}
