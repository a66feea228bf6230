// common/messages.cpp: placeholder; the message catalogue loader replaces it.
