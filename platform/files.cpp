// platform/files.cpp: placeholder; the Linux implementation replaces it.
