/* tests/dblib_header_ctest.c: the public header compiled as C and linked against dblib alone.
 * Checks that a C program can use the records and call the frame's entry points and the value
 * calls, that the list entries keep their 18-byte layouts and that the rules table's layout is
 * usable from C. Exit code 0 when everything holds. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dblib/dblib.h"

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  int16_t code = 99;
  const char* message;
  LibSettings* settings;
  TableListEntry table_entry;
  ColumnListEntry column_entry;

  check(sizeof(TableListEntry) == 18, "TableListEntry is 18 bytes");
  check(sizeof(ColumnListEntry) == 18, "ColumnListEntry is 18 bytes");
  check(offsetof(TableListEntry, row_count) == 14, "TableListEntry row_count at 14");
  check(offsetof(ColumnListEntry, index_flag) == 16, "ColumnListEntry index_flag at 16");
  memset(&table_entry, 0, sizeof table_entry);
  memset(&column_entry, 0, sizeof column_entry);
  table_entry.row_count = 7;
  column_entry.type = kTypeText;
  check(table_entry.row_count == 7 && column_entry.type == 3, "list entries usable");

  check(Vqstart() == 1, "Vqstart returns 1");
  message = Vqstatus(&code);
  check(code == 0 && message == NULL, "status 0 after Vqstart, no message");

  settings = Vqsettings();
  check(settings != NULL && memcmp(settings->user_name, "NONE    ", 8) == 0, "default user");
  Vquser(NULL, "ABC");
  check(memcmp(settings->user_name, "ABC     ", 8) == 0, "Vquser pads the name");

  {
    /* A DOLLAR of -12.34: groups -1234, 0, 0, 0, little-endian. */
    const uint8_t row[8] = {0x2E, 0xFB, 0, 0, 0, 0, 0, 0};
    int64_t hundredths = 0;
    column_entry.offset = 0;
    column_entry.type = kTypeDollar;
    check(Vqdollar(row, 8, &column_entry, &hundredths) == 1 && hundredths == -1234,
          "Vqdollar reads hundredths");
    check(Vqisnull(row, 2, &column_entry) == -1, "a value outside the row is refused");
  }
  check(strcmp(Vqversion(), DBLIB_VERSION) == 0, "Vqversion is the header's version");

  {
    /* The rules table's layout: the message ends the row, and the kind-2 texts are tables a C
     * program can declare. */
    static const RuleCodeText operators[] = DBLIB_RULE_OPERATOR_TEXTS;
    static const RuleCodeText connectors[] = DBLIB_RULE_CONNECTOR_TEXTS;
    check(kRulesValueAt + kRulesValueBytes == kRulesRowBytes, "RULVALUE ends the rules row");
    check(operators[0].code == kRuleExists && strlen(operators[0].text) == 3,
          "kind-2 operator texts usable");
    check(connectors[2].code == kRuleMessageRow, "kind-2 connector texts usable");
  }

  return failures == 0 ? 0 : 1;
}
