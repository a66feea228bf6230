// dirlist/pages.cpp: page starts and the paging check; see pages.h.
#include "dirlist/pages.h"

#include <string>

namespace {

// The line count doubles as the cancel mark. start_page() would overwrite it, so paging_check()
// returns right after a cancel.
void cancel(DirlistRun* run) { run->line_count = -1; }

}  // namespace

void start_page(DirlistRun* run) {
  ListingOutput* out = &run->output;
  if (out->mode == kOutputScreen)
    clear_screen(out);
  else
    emit_text(out, "\n\f");
  emit_text(out, dirlist_message(run, kMsgHeading));
  emit_text(out, run->path.c_str());
  if (run->volume_label.empty()) {
    emit_text(out, dirlist_message(run, kMsgNoLabel));
  } else {
    emit_text(out, dirlist_message(run, kMsgLabel));
    emit_text(out, run->volume_label.c_str());
  }
  emit_text(out, "\n");
  emit_text(out, dirlist_message(run, kMsgPage));
  // Written before it is raised below, so the first heading shows 0.
  emit_text(out, std::to_string(run->page_number).c_str());
  emit_text(out, "\n");
  emit_text(out, dirlist_message(run, kMsgCaptions));
  run->line_count = kHeadingLines;
  ++run->page_number;
}

void paging_check(DirlistRun* run) {
  ListingOutput* out = &run->output;
  if (out->mode != kOutputScreen && plat_key_pressed()) {
    if (plat_read_key() == kKeyEsc)
      cancel(run);
    else
      start_page(run);
    return;
  }
  // On the screen, the entry that starts a page leaves the count at 3 and 20 more bring it to 23,
  // so the next entry finds the page full.
  if (run->line_count >= run->page_length) {
    if (out->mode == kOutputScreen) {
      emit_text(out, "\n");
      emit_text(out, dirlist_message(run, kMsgPrompt));
      if (plat_read_key() == kKeyEsc) {
        cancel(run);
        return;
      }
    }
    start_page(run);
    return;
  }
  if (run->first_entry_seen) {
    ++run->line_count;
  } else {
    // Set before any line is counted, so this branch runs once per run.
    run->first_entry_seen = true;
    start_page(run);
  }
}

// list_entries() asks after each paging check, and end_listing() asks again to leave out the
// closing line.
bool listing_cancelled(const DirlistRun* run) { return run->line_count < 0; }
