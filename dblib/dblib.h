/* dblib/dblib.h: the public interface of dblib, the read-only VESPRA database library.
 *
 * Usable from C and C++: plain structs, fixed-width integers, extern "C" entry points. Link with
 * the one library dblib: pkg-config dblib (shared) or dblib-static (the archive, so the program
 * needs no libdblib.so), or find_package(dblib) with dblib::dblib or dblib::dblib_shared in CMake.
 * A program calls Vqstart() once, opens a database with Vqopendb(), lists its dictionary with
 * Vqtablelist() and Vqcolumnlist(), and reads rows through a TableCursor (Vqopentable(),
 * Vqwhere(), Vqnextrow(), Vqfetch(), Vqclosetable()); the value calls (Vqisnull() ... Vqtext())
 * read the values of a row. After every call that can fail it asks Vqstatus() for the library's
 * one status word. The WHERE language of Vqwhere() is described in dblib-where(7).
 *
 * Ownership: arrays returned by Vqtablelist() and Vqcolumnlist() belong to the caller, who frees
 * them with Vqfree(); a row returned by Vqnextrow() lies in the cursor's buffer and is valid until
 * the next call on that cursor; a cursor lives until Vqclosetable(); a DbHandle lives until
 * Vqclosedb() (which refuses while cursors on it are open). Every call that takes a cursor or a
 * handle answers one that is closed, or that the library never handed out, with a status (12 or
 * 3) and without touching it. (The block of a closed handle is kept until 64 more have been
 * closed, so no later open gets its address; a closed cursor's address may be given to a later
 * cursor, which a stale pointer then names: keep none.) Calls before Vqstart() set status 2 and
 * do nothing; Vqversion(), Vqtypename(), Vqstatus() and Vqstatustext() work at any time.
 *
 * Threads: the library serves one thread at a time in a process. The status word, the settings
 * (Vqsettings()), the current user and the list of open databases belong to the whole process,
 * not to a handle or a thread, so two threads calling at once get each other's status (even with
 * handles of their own) and may break the library's lists. A threaded program serialises its
 * calls: it holds one lock of its own around each call together with the Vqstatus() that reads
 * its outcome and the use of what the call handed out (a row stays valid only until the next call
 * on its cursor). The library takes no locks of its own.
 *
 * Names: a database's base name has at most 75 characters (longer: status 1) and ends at its
 * first blank ("ACCOUNTS DEMO" opens ACCOUNTS); the three file names append a digit and an
 * extension to it. Names of tables, columns and users are 8 characters: the calls that take one
 * (Vqopentable(), Vqtablelist(), Vqcolumnlist(), Vquser()) go by its first 8 and compare without
 * letter case and trailing blanks; in a WHERE clause a longer name names no column (status 302).
 *
 * Kept on purpose: memory exhaustion and Vqfree(NULL) end the program (exit code 1 and a
 * message); the library never returns a null allocation, and its callers rely on that. A missing
 * database and a damaged one both answer status 1.
 *
 * Stored values, little-endian, at a column's offset in the row (ColumnListEntry.offset):
 *   any type    null when its first four bytes are FF FF FF 7F
 *   INTEGER     32-bit signed integer
 *   REAL        32-bit IEEE real;  DOUBLE  64-bit IEEE real
 *   TEXT        the declared number of characters (ColumnListEntry.length), blank-padded
 *   DATE        kind 1: a day number, day 1 = 1 January -3999 (proleptic Gregorian, a year 0);
 *               kind 2: the year less 1900 in 16 bits, then a month byte and a day byte
 *   TIME        kind 1: seconds since midnight; kind 2: hours in 16 bits, minute and second bytes
 *   DOLLAR      hundredths of the currency unit as four signed 16-bit groups of four decimal
 *               digits, least significant first; a negative amount has every group negated
 *   NOTE        two 16-bit words: the one-based word offset of the text within the row, and the
 *               text's length in bytes (the text lies behind the fixed part of the row)
 * The value calls read these forms and never read outside the row they are given.
 *
 * Columns always fit their rows: every column that Vqcolumnlist() lists has an offset of 0 or
 * more, and its offset plus its width (8 bytes for DOLLAR and DOUBLE, 4 for the other types, the
 * declared length for TEXT, which is never negative) lies inside the largest row of its kind,
 * DBLIB_MAX_ROW_BYTES for kind 1 and 1530 bytes for kind 2; Vqopendb() refuses a dictionary in
 * which a column does not, with status 1. Behind every row that Vqnextrow() hands out lie at
 * least the bytes up to the end of its table's last column, also when the row's own length
 * (cursor->row_bytes) is shorter. So a caller may read every listed column of every row at its
 * offset and width without leaving the library's memory; the bytes past a row's own length
 * belong to no value of that row (the value calls answer them with status 13).
 */
#ifndef VESPRA_DBLIB_H
#define VESPRA_DBLIB_H

#include <stdint.h>

/* The layout of the rules table: its row offsets, connector and operator codes. */
#include "rules_layout.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version: Vqversion() gives the version of the library linked, these macros the
 * version of this header. */
#define DBLIB_VERSION_MAJOR 1
#define DBLIB_VERSION_MINOR 3
#define DBLIB_VERSION_PATCH 0
#define DBLIB_VERSION "1.3.0"

/* The longest row a cursor hands out: Vqfetch() writes a whole row, so its destination needs
 * this many bytes, or the row length that Vqtablelist() reports for a table without NOTE columns
 * (the rows of a table with NOTE columns vary in length up to this bound). */
#define DBLIB_MAX_ROW_BYTES 4096

typedef int16_t StatusCode;

/* Status codes: the values of the library's one status word, which Vqstatus() returns with the
 * code's message (Vqstatustext() gives the message of any code). 0 is success and has no message;
 * -1 means that a cursor has no further row. These are the codes the library sets; the message
 * table knows further, reserved ones (below). */
enum {
  kStatusOk = 0,
  kStatusEndOfData = -1,            /* "End of data" */
  kStatusDbNotFound = 1,            /* "Database not found" */
  kStatusNotStarted = 2,            /* "Vqstart() not called" */
  kStatusInvalidDbPointer = 3,      /* "Invalid database pointer" */
  kStatusInvalidDbType = 4,         /* "Invalid database type" */
  kStatusTableNotFound = 5,         /* "Table not found" */
  kStatusNoAccess = 6,              /* "No access to this table" */
  kStatusInvalidTable = 12,         /* "Invalid table pointer" */
  kStatusInvalidColumn = 13,        /* "Invalid column pointer" */
  kStatusReadError = 14,            /* "Disk read error" */
  kStatusTablesOpen = 80,           /* "Table(s) not closed": a database with open cursors */
  kStatusWriteError = 90,           /* "Disk write error" */
  kStatusTableExists = 91,          /* "Table already exists" */
  kStatusTooManyTables = 92,        /* "Too many tables" */
  kStatusTooManyColumns = 93,       /* "Too many columns" */
  kStatusColumnNotDefined = 94,     /* "Column not defined" */
  kStatusColumnExists = 95,         /* "Column already exists" */
  kStatusColumnTypeInvalid = 96,    /* "Column type invalid" */
  kStatusColumnNotInTable = 98,     /* "Column not in table" */
  kStatusInvalidFormat = 100,       /* "Invalid format": a text (or a stored value) that is no
                                       value of its type */
  kStatusNullValue = 104,           /* "Operand equivalent to VESPRA null": the value is null */
  kStatusParameterRange = 200,      /* "Parameter out of range" */
  kStatusSortBeforeWhere = 300,     /* "SORT called before WHERE" */
  kStatusMissingKeyword = 301,      /* "Invalid or missing keyword in clause" */
  kStatusBadColumn = 302,           /* "Bad column to check in table" */
  kStatusBadSecondary = 304,        /* "Bad secondary table for NEA type rules" */
  kStatusBadValue = 305,            /* "Bad comparison value" */
  kStatusBadOperator = 307,         /* "Bad comparison operator" */
  kStatusBadLogical = 309,          /* "Illegal logical operator (and/or)" */
  kStatusWildcardOperator = 311,    /* "Wildcards can only be used with = <> and CONTAINS" */
  kStatusNoRoom = 320,              /* "Out of WHERE parsing room" */
  kStatusBadSyntax = 321,           /* "Bad WHERE clause syntax" */
  kStatusTooDeep = 322,             /* "WHERE clause nesting is too deep" */
  kStatusCloseOpen = 323,           /* ") cannot be followed by (" */
  kStatusUnbalanced = 324,          /* "Unbalanced parentheses" */
  kStatusNoRightSide = 325,         /* "Missing right side of compairison" */
  kStatusBadLimitCount = 326,       /* "Illegal LIMIT or COUNT specification" */
  kStatusTypeMismatch = 327,        /* "Value does not match data type" */
  kStatusNullOperator = 328,        /* "Only EQ and NE comparisons allowed for NULL" */
  kStatusWildcardBothSides = 329,   /* "Wildcards cannot be on both sides of a comparison" */
  kStatusInTooFew = 330,            /* "An IN list requires at least two values" */
  kStatusInQuotes = 331,            /* "unbalanced quotes in the IN list" */
  kStatusInEmptyText = 332,         /* "IN lists may not have null-length strings" */
  kStatusSubselectColumn = 333,     /* "A single column is required for a SUBSELECT" */
  kStatusInNotColumn = 334,         /* "An IN list can only be compared to a column" */
  kStatusInParentheses = 335,       /* "An IN list needs to be in parentheses" */
  kStatusSubselectNote = 336,       /* "A NOTE column cannot be used in a SUBSELECT" */
  kStatusSubselectTable = 337,      /* "TABLE needed for SUBSELECT" */
  kStatusModeConflict = 501,        /* "Database mode conflict on open" */
  kStatusLockFailed = 502,          /* "Database lock failed" */
  kStatusInternalLock = 503,        /* "Internal lock error" */
  kStatusBusy = 504,                /* "Database is busy" */
  kStatusTooManyForRules = 505,     /* "Database has too many tables--cannot create RULES" */
  kStatusReadFile1 = 506,           /* "Failed trying to read File 1" */
  kStatusWriteFile1 = 507,          /* "Failed trying to write File 1" */
  kStatusNotInMultiUser = 510,      /* "Not allowed in multi user mode database" */
  kStatusBadOpenMode = 511,         /* "Bad open mode" */
  kStatusReadOnly = 512,            /* "Database is open for reading only": a write the open
                                       would make was not made (see Vqopendb()) */
  kStatusDbaseSchema = 602          /* "No schema modifications allow for dbase files" */
};

/* A code of the message table that the library never sets: running out of memory ends the program
 * instead (see "Kept on purpose" above). Named for programs that test for it. */
enum { kStatusNoMemory = 20 /* "Out of dynamic space" */ };

/* Database kinds: 1 ".vqf" files, 2 ".vqs" files, 3 ".dbf" (never opened by this library). */
enum { kDbKindVqf = 1, kDbKindVqs = 2, kDbKindDbf = 3 };

/* Type codes of column values. */
enum {
  kTypeNone = 0, kTypeInteger = 1, kTypeReal = 2, kTypeText = 3, kTypeDate = 4,
  kTypeTime = 5, kTypeDollar = 6, kTypeDouble = 7, kTypeNote = 8
};

/* The library-wide settings record. Vqstart() fills it with defaults; opening a database replaces
 * most fields with the settings stored in that database. Text fields carry one spare byte so that
 * they are always NUL-terminated in memory. */
typedef struct LibSettings {
  char user_name[8];          /* current user, blank-padded, no terminator */
  int16_t rule_checking;      /* nonzero: cursors load the rules of their table */
  int16_t option_flags[4];    /* [0] is case_sensitive */
  double compare_tolerance;   /* REAL and DOUBLE compare equal within this */
  int16_t special_chars[6];   /* [0] pad_char; blank, ',', '$', ';', '"', '+' */
  char null_text[5];          /* "-0- " */
  char date_format[31];       /* "MM/DD/YY" */
  int16_t day_pos, month_pos, year_pos;       /* year_pos is 10 more for a four-digit year */
  char time_format[21];       /* "HH:MM:SS" */
  int16_t hour_pos, minute_pos, second_pos;
  char currency_symbol[5];    /* "$   " */
  int16_t currency_words[4];  /* 2, 1, 0, 2 */
  char decimal_char;          /* '.' */
  char thousands_char;        /* ',' */
  int16_t multi_user;         /* nonzero: kind-1 databases are opened shared, with locking */
  int16_t lock_retries;       /* attempts at the open lock, 500 ms apart */
} LibSettings;

/* A database's stored settings (File 1 section 2) as the DbHandle keeps them: the stored 4-byte
 * real held as a double, text fields NUL-terminated with their trailing blanks removed. */
typedef struct DbSettings {
  int16_t option_flags[4];
  double compare_tolerance;
  int16_t special_chars[6];
  char null_text[5];
  char date_format[31];
  int16_t day_pos, month_pos, year_pos;
  char time_format[21];
  int16_t hour_pos, minute_pos, second_pos;
  char currency_symbol[5];
  int16_t currency_words[4];
  int16_t stored_option;      /* offset 102: read anew from the file by read_stored_option() */
  int16_t marker_2048;        /* offset 104 */
  uint8_t reserved[14];       /* offsets 106-119, kept as read */
} DbSettings;

/* One table of the directory, memory form. */
typedef struct TableDef {
  char name[10];              /* NUL-terminated, trailing blanks removed */
  char read_password[8];      /* unscrambled, blank-padded */
  char modify_password[8];
  int16_t row_words;          /* row length in 16-bit words; 2047 + n: n NOTE columns */
  int16_t column_count;
  int32_t row_count;          /* negative for a view */
  int32_t first_row;          /* File 2 address of the first row, 0 = none */
  int32_t last_row;
  int16_t first_column;       /* one-based index of the first column in the column directory */
  int16_t open_cursors;       /* memory only */
} TableDef;

/* One column of the directory, memory form. */
typedef struct ColumnDef {
  char name[10];              /* NUL-terminated, trailing blanks removed */
  int16_t position;           /* one-based, in 16-bit words: byte offset 2 * position - 2 */
  int16_t type;               /* type code 1-8 */
  int16_t length;             /* declared characters for TEXT, else as stored */
  int32_t index_root;         /* File 3 page of the index root, 0 = not indexed */
} ColumnDef;

#pragma pack(push, 1)
/* Entries of the arrays that Vqtablelist() and Vqcolumnlist() return: 18 bytes each; the entry
 * after the last has first byte 0. */
typedef struct TableListEntry {
  char name[10];              /* NUL-terminated in bytes 0-8, byte 9 undefined */
  int16_t row_bytes;          /* twice the TableDef word */
  int16_t column_count;
  int32_t row_count;
} TableListEntry;

typedef struct ColumnListEntry {
  char name[10];              /* NUL-padded */
  int16_t offset;             /* byte offset of the value in the row */
  int16_t type;
  int16_t length;
  int16_t index_flag;         /* -1 root -1, 1 other non-zero root, 0 none */
} ColumnListEntry;
#pragma pack(pop)

/* Index search state kept in the page cache. */
typedef struct IndexSearch {
  int16_t depth;
  int32_t path[5];            /* page numbers from the root */
  int32_t root;
  int16_t type;
  int16_t entry_index;        /* entry found in the last page of the path */
  int32_t root_end_pointer;   /* bookkeeping of the root's end entry */
  int32_t root_end_chain;
} IndexSearch;

/* The File 3 page cache: six 512-byte slots. */
typedef struct PageCache {
  int16_t current;            /* slot last returned */
  int16_t in_use;             /* slots in use, 0-6 */
  int16_t hits[6];            /* capped at 30000 */
  int16_t dirty[6];
  int32_t page_no[6];
  uint8_t *last_page;         /* page last returned */
  IndexSearch search;
  uint8_t pages[6][512];
} PageCache;

typedef struct LockParams {
  int32_t lock_base;          /* 56: first table lock byte */
  int32_t open_lock_offset;   /* 136 */
  int32_t open_lock_length;   /* 1 */
  int32_t table_lock_count;   /* 80 */
  int16_t section1_length;    /* 960 */
} LockParams;

/* The lock block: section 1's image, the lock offsets and this process's table lock counts. */
typedef struct LockBlock {
  uint8_t table_counters[960];
  LockParams params;
  int16_t local_lock_counts[80];
} LockBlock;

/* Records the library keeps behind a cursor and never shows: its compiled WHERE clause, its
 * table's rules and an attached sorted row order. */
struct TableCursor;
struct WhereProgram;
struct RuleNode;
struct SortedFile;

/* The open-database record. */
typedef struct DbHandle {
  char name[81];              /* base name + digit + extension: 80 characters and a NUL */
  int16_t digit_pos;          /* where '1', '2' or '3' goes */
  int16_t kind;               /* DbKind */
  int32_t file1, file2, file3;  /* platform file handles, -1 while not open */
  char user_name[8];          /* blank-padded */
  int16_t changed;
  int16_t unused_word_a, unused_word_b;
  int16_t format_number;      /* 201 */
  int16_t section_offset[8];  /* one-based; kind 1 */
  int16_t section_length[8];
  char owner[8];              /* unscrambled, blank-padded */
  int32_t file2_end;          /* highest byte position in use (kind 1); size (kind 2) */
  int32_t file3_size_raw;     /* as stored: bytes for kind 1, pages for kind 2 */
  int16_t table_count, column_count;
  DbSettings settings;
  TableDef *tables;
  ColumnDef *columns;
  int16_t table_capacity, column_capacity;   /* entries allocated in the two directories */
  PageCache *cache;
  LockBlock *locks;
  int16_t locking_active;
  int16_t lock_depth;         /* times this process holds the open lock byte */
  int16_t open_mode;          /* 0 exclusive, 1 shared when multi-user, 2 read-only */
  ColumnDef *pending_columns;
  int16_t pending_count, pending_free;
  struct TableCursor *cursors;
  uint8_t *table_ext;         /* section 4, element size table_ext_size (0 = none) */
  int16_t table_ext_size;
  uint8_t *column_ext;        /* section 5 */
  int16_t column_ext_size;
  uint8_t table_bits[80];     /* password-table permissions per table position */
  uint8_t column_bits[100];   /* 800-bit column set */
  int16_t passtab_active;
  int16_t read_only;          /* 1: a file of the database could be opened for reading only */
} DbHandle;

/* A cursor over the rows of one table. The row buffer lies in the same block, right behind the
 * record. */
typedef struct TableCursor {
  char table_name[8];
  DbHandle *db;
  struct WhereProgram *where;     /* selection, null when none */
  struct RuleNode *rules;         /* rules of the table, null when none */
  struct SortedFile *sorted;      /* sorted-order file, null when none */
  int16_t flags;                  /* 0x10 rows changed; 0x40 kind-2 index chain continues */
  int16_t row_bytes;              /* after each read: the length of the row just read */
  int32_t matched;                /* rows that passed the selection */
  int32_t current, next, previous;
  int32_t index_next_row;         /* next row address from the index */
  int32_t index_chain_pos;        /* position in the index's duplicate chain */
  int32_t index_chain_steps;      /* chain slots this cursor's index walk has visited */
  TableDef *table;
  int32_t buffer_start;           /* File 2 position (kind 1) or block (kind 2); 0 = empty */
  int32_t changed_start;
  int16_t changed_count;
  struct TableCursor *next_cursor;
  int16_t row_words;
  int16_t locks_held;
  int16_t access_level;           /* 1 read and change, 0 read only */
  int16_t index_scan_active;      /* this cursor follows an index */
  int32_t row_counter;            /* rows counted for COUNT */
  int32_t buffer_size;            /* bytes of the row buffer, the spare byte not counted */
  uint8_t *buffer;                /* the row buffer, inside this block */
} TableCursor;

/* ---- Library frame ------------------------------------------------------------------------ */

/* Puts the library in its initial state: the default settings, the system variables, status 0.
 * Returns 1. Call it once before anything else (again only to start afresh). */
int16_t Vqstart(void);
/* Stores the status word in *code (when code is not null) and returns its message: null for 0
 * and for codes without one, "End of data" for -1, otherwise 50 blank-padded characters (for
 * programs that show it in a fixed field). Changes nothing. */
const char *Vqstatus(int16_t *code);
/* The message of any code, without the padding: "Database not found" for 1, "End of data" for -1,
 * null for 0 and for codes without one. Changes nothing; works at any time. */
const char *Vqstatustext(int16_t code);
/* Sets the status word to code and returns the code it held. For a program part that calls the
 * library on behalf of another (a database builder that checks what it wrote) and puts that
 * part's status back afterwards. Works at any time. */
int16_t Vqsetstatus(int16_t code);
/* The version of the library linked, "1.3.0". */
const char *Vqversion(void);
/* The name of a type code: "INTEGER", "REAL", "TEXT", "DATE", "TIME", "DOLLAR", "DOUBLE",
 * "NOTE" (a negative code names the same type), "????" for any other code. */
const char *Vqtypename(int16_t type);
/* Makes the first 8 characters of name (blank-padded; a null name is blanks) the current user,
 * and the user of db when db is not null, then loads the password table of every open database
 * for that user. Status 0 afterwards; 3 for a db that is not open (closed, or never handed out):
 * nothing changes then, the current user included. */
void Vquser(DbHandle *db, const char *name);
/* Frees a block the library handed out (a list). A null block stops the program. */
void Vqfree(void *block);
/* The library-wide settings, which the program may change. Leaves the status word as it was;
 * null with status 2 before Vqstart(). */
LibSettings *Vqsettings(void);

/* ---- Databases and their dictionary --------------------------------------------------------- */

/* Opens the database name (cut at its first blank, at most 75 characters; its files are name +
 * "1", "2", "3" + ".vqf" for kind 1, ".vqs" for kind 2), shared when multi_user is set, else
 * exclusively. Returns the handle with status 0, or null with status 1 (not found, not a
 * database, or a name too long), 4 (kind), 501 (in use in a way that excludes this open), 504
 * (busy), 506 or 511; nothing is left allocated then.
 * A file that this process may read but not write (its permissions, another user's file, a
 * read-only file system) is opened for reading: exclusively becomes "others may read, nobody may
 * write", shared stays shared. The handle's read_only is then 1 and everything reads as usual
 * (dictionary, rows, WHERE with indexes, passwords); what the open would write is left out: a
 * shared open neither creates a missing rules table nor counts itself in File 1 (nor takes the
 * open lock), and a write the library would make later answers status 512. */
DbHandle *Vqopendb(const char *name, int16_t kind);
/* Closes the database's files and frees its handle, which is then no longer valid. Returns 1.
 * Refused with status 80 while a cursor on the database is open (close those first; nothing is
 * freed then), with 3 for a handle that is not open; 0 with status 90 when changed index pages
 * could not be written (the handle is freed all the same). */
int16_t Vqclosedb(DbHandle *db);
/* An array of TableListEntry, one per table and view in directory order (or only the named one),
 * ended by an entry whose first byte is 0; the caller frees it with Vqfree(). Null with status 3
 * or 5. A view's entry carries its stored row count (negative); a cursor on a view hands out no
 * rows. */
void *Vqtablelist(DbHandle *db, const char *table);
/* An array of ColumnListEntry: the columns of the named table (only the named column when both
 * are given), every column of the database when table is null, ended by an entry whose first byte
 * is 0; freed with Vqfree(). Null with status 3, 5 or 98. */
void *Vqcolumnlist(DbHandle *db, const char *table, const char *column);
/* The columns of the table or view at position (from 0) of the directory, the place of its entry
 * in Vqtablelist(db, NULL), as Vqcolumnlist(db, name, NULL) gives them: the way to a table whose
 * name differs from an earlier one's only in letter case, which a name always finds first. Null
 * with status 3, or 5 for a position outside the directory. */
void *Vqcolumnlistat(DbHandle *db, int16_t position);
/* The stored option word (offset 102 of the stored settings), read anew from File 1 on each call:
 * an on/off word that the library keeps and gives no meaning (dictdoc reports it as "on" when it
 * is 1, "off" otherwise), handed out as stored, normally 0 or 1. -1 when there is none: a kind-2
 * database or a settings section too short to hold it (status 0), a failed read (status 506), a
 * db that is not open (status 3). Status 0 after a word was read. */
int16_t read_stored_option(DbHandle *db);

/* ---- Cursors -------------------------------------------------------------------------------- */

/* A cursor on the named table, before its first row. Null with status 3, 5 or 6 (no access under
 * the owner and the table's passwords). Under a password table the cursor opens and access is
 * refused at the first Vqnextrow() with status 6. */
TableCursor *Vqopentable(DbHandle *db, const char *table);
/* A cursor on the table or view at position (from 0) of the directory, the place of its entry in
 * Vqtablelist(db, NULL), as Vqopentable() opens one by name (rights, passwords and rules are the
 * name's): the way to a table whose name differs from an earlier one's only in letter case. Null
 * with status 3, 5 (a position outside the directory) or 6. */
TableCursor *Vqopentableat(DbHandle *db, int16_t position);
/* Attaches a selection: "WHERE ..." (text before the keyword is ignored; the language is in
 * dblib-where(7)), replacing any earlier one. Returns 1, or 0 with the clause's status (300-337;
 * the status of a sub-select's failed read, such as 6 or 14; 12 for a cursor that is not open);
 * after a failure the cursor has no selection and hands out every row. */
int16_t Vqwhere(TableCursor *cursor, const char *clause);
/* The next selected row, in the cursor's buffer, valid until the next call on the cursor; its
 * length is cursor->row_bytes; status 0. Null at the end (status -1, and again on every later
 * call) or on a failure: 2 before Vqstart(), 6 no access (password table), 12 a cursor that is not
 * open, 14 a row or index page that cannot be read, 90 an index page that cannot be written
 * (a damaged index pointing just past the end of File 3, which the page cache grows), 501 or 506
 * File 1 not read again while shared, 512 the same growth refused on a read-only open. */
const char *Vqnextrow(TableCursor *cursor);
/* Vqnextrow() with the row copied to destination, which must hold the row: DBLIB_MAX_ROW_BYTES,
 * or the table's fixed row length. Returns 1, or 0 (status -1 at the end, 200 for a null
 * destination, or the status of the failure). Prefer Vqfetchn(). */
int16_t Vqfetch(TableCursor *cursor, void *destination);
/* Vqnextrow() with the row copied to destination, which holds size bytes; nothing is ever written
 * past them. Returns the row's length, or -1: at the end (status -1), on a failure (its status),
 * or with status 200 when the row is longer than size (nothing is written; the row counts as
 * read). */
int16_t Vqfetchn(TableCursor *cursor, void *destination, int32_t size);
/* Closes the cursor and frees it (its selection included). Returns 1, or 0 with status 12 for a
 * cursor that is not open, or with the status of a failed write-back (the cursor is closed all
 * the same). */
int16_t Vqclosetable(TableCursor *cursor);

/* ---- Values of a row -------------------------------------------------------------------------
 * Each call reads the value of column (an entry of Vqcolumnlist()) in row, a row of row_bytes
 * bytes as Vqnextrow() hands it out (cursor->row_bytes), and reads nothing outside it. The typed
 * reads return 1 with the value, or 0 with status 104 (the value is null), 327 (the column is not
 * of a type the call reads), 13 (the value does not lie inside the row), 100 (a stored DATE or
 * TIME that is no date or time) or 200 (a null argument). */

/* 1 when the value is null, 0 when it is not (status 0), -1 with status 13, 200 or 327 (a code that
 * names no type, as the column list's end entry has) when there is no value. */
int16_t Vqisnull(const void *row, int32_t row_bytes, const ColumnListEntry *column);
/* INTEGER. */
int16_t Vqinteger(const void *row, int32_t row_bytes, const ColumnListEntry *column,
                  int32_t *value);
/* REAL (widened) or DOUBLE. */
int16_t Vqdouble(const void *row, int32_t row_bytes, const ColumnListEntry *column,
                 double *value);
/* DOLLAR as the exact number of hundredths it holds (-1234 is -12.34). */
int16_t Vqdollar(const void *row, int32_t row_bytes, const ColumnListEntry *column,
                 int64_t *hundredths);
/* NOTE: *text points at the note's text inside the row (not NUL-terminated), *length its bytes. */
int16_t Vqnote(const void *row, int32_t row_bytes, const ColumnListEntry *column,
               const char **text, int32_t *length);
/* DATE of database db: year (negative before year 1 of the common era; kind 2: 1900-2155),
 * month 1-12, day 1-31. */
int16_t Vqdate(DbHandle *db, const void *row, int32_t row_bytes, const ColumnListEntry *column,
               int32_t *year, int32_t *month, int32_t *day);
/* TIME of database db: hour 0-23, minute, second. */
int16_t Vqtime(DbHandle *db, const void *row, int32_t row_bytes, const ColumnListEntry *column,
               int32_t *hour, int32_t *minute, int32_t *second);
/* The value as text in database db's own settings: INTEGER in decimal; REAL (7 significant
 * digits) and DOUBLE (15) with the library's decimal character; TEXT without its trailing blanks;
 * DATE in the date picture and TIME in the time picture (DD MM MMM MMM+ YY YYYY CC WWW WWW+; HH MM
 * SS and AM or PM for a 12-hour clock; other characters as they stand; a negative year as its
 * magnitude and a trailing "BC"); DOLLAR with the currency symbol and two decimals grouped as the
 * first currency word says (1 "1.234,56", 2 "1,234.56", 3 "1 234.56", else "1234.56"); NOTE as
 * its text; a null value as the null text. Writes at most size - 1 bytes and a NUL into text
 * (like snprintf; nothing with size 0) and returns the length of the whole text, so a result of
 * size or more means the text was cut; a TEXT or NOTE may hold a NUL, so count on the length.
 * -1 with status 3, 13, 100 (a DATE or TIME that is none), 200 or 327 (no type) when there is
 * no text. */
int32_t Vqtext(DbHandle *db, const void *row, int32_t row_bytes, const ColumnListEntry *column,
               char *text, int32_t size);

#ifdef __cplusplus
}
#endif

#endif /* VESPRA_DBLIB_H */
