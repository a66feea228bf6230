// dictdoc/section_pending.cpp: sections 2, 4, 5 and 6 write only their opening block for now.
#include "dictdoc/sections.h"

int write_views_section(DictdocRun*) { return kExitOk; }
int write_forms_section(DictdocRun*) { return kExitOk; }
int write_reports_section(DictdocRun*) { return kExitOk; }
int write_settings_section(DictdocRun*) { return kExitOk; }
