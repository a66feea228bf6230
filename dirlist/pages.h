// dirlist/pages.h: page headings and the check before each entry that starts a new page.
// A page starts with a cleared screen, or a line feed and a form feed on the printer and in a
// file, then the heading: message 0, the path and the volume label (or message 1) on one line,
// message 3 with the page number (from 0) on the next, message 4 on the third.
// Before each entry the paging check runs:
//   - printer or file: a key pressed meanwhile is read; Esc cancels, any other key starts a page;
//   - a full page (line count at the page length): on the screen a line feed, message 5 and a
//     key (Esc cancels, any other key starts a page); on the printer and in a file a new page;
//   - otherwise the entry counts one line, except the very first entry, which starts a page.
// So the entry that starts a page is not counted: a page holds its 3 heading lines and
// page length - 2 entries (21 on the screen, 58 on the printer and in a file).
#ifndef VESPRA_DIRLIST_PAGES_H
#define VESPRA_DIRLIST_PAGES_H

#include "dirlist/dirlist.h"

void start_page(DirlistRun* run);
void paging_check(DirlistRun* run);
bool listing_cancelled(const DirlistRun* run);

#endif  // VESPRA_DIRLIST_PAGES_H
