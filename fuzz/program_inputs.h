// fuzz/program_inputs.h: what the fuzz targets of the programs share.
// A program input is: one control byte (its meaning is the target's), a text up to the first NUL
// (a password or a file name), then the rest (a packed database, or the target's own bytes).
// enter_work_dir() makes the directory a target runs the programs in and makes it the current
// directory, with the tool set's message files copied in, standard input from /dev/null (so no
// key press can stop a listing), standard output to /dev/null (the fuzzer reports on standard
// error) and the directory removed at exit.
#ifndef VESPRA_FUZZ_PROGRAM_INPUTS_H
#define VESPRA_FUZZ_PROGRAM_INPUTS_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct ProgramInput {
  uint8_t control = 0;
  std::string text;
  const uint8_t* rest = nullptr;
  size_t rest_size = 0;
};

// Splits an input; false when it is empty or has no NUL after the control byte.
bool split_program_input(const uint8_t* data, size_t size, ProgramInput* out);
// The input that split_program_input() splits into these parts.
std::vector<uint8_t> join_program_input(uint8_t control, const std::string& text,
                                        const std::vector<uint8_t>& rest);

// An application input (appxref_fuzz, analysis_fuzz): a mode byte (the target's), the length n of
// a configuration record (255: none) and its n bytes, then three command files separated by
// their first two NUL bytes: main.cmd, sub.cmd and procs.cmd.
struct ApplicationInput {
  uint8_t mode = 0;
  bool has_config = false;
  std::string config;
  std::string files[3];
};
constexpr const char* kApplicationFiles[3] = {"main.cmd", "sub.cmd", "procs.cmd"};

// Splits an input; false when it is shorter than its configuration record says.
bool split_application_input(const uint8_t* data, size_t size, ApplicationInput* out);

// Makes and enters the work directory; copies each named file of common/messages/ into it.
// Aborts when any of that fails. Returns the directory.
std::string enter_work_dir(const char* prefix, std::initializer_list<const char*> message_files);

#endif  // VESPRA_FUZZ_PROGRAM_INPUTS_H
