/* dblib/rules_layout.h: the layout of the rules table, part of dblib's public interface (dblib.h
 * includes it; it is installed beside it).
 *
 * A database's data-entry rules are the rows of an ordinary table, "VQSRULES" or, when that does
 * not exist, "RULES   ". Its rows are 84 bytes, little-endian, names blank-padded:
 *
 *   bytes  column    condition row                          message row
 *    0- 3  NUMRULE   the rule number (32 bits; a rule is the run of rows with the same number)
 *    4- 7  AND/OR    the connector with the condition       kRuleMessageRow (-1)
 *                    before it (kRuleAnd ... kRuleOrNot)
 *    8-15  COLNAME1  the column tested
 *   16-23  TABLE1    the column's table, or blanks          the table the rule checks
 *   24-27  BOOLEAN   the operator code (kRuleExists ...)
 *   28-35  COLNAME2  the column compared with (operator codes above 9), or blanks
 *   36-43  TABLE2    that column's table
 *   44-83  RULVALUE  the comparison value (codes 1-9)     the rule's message, 40 characters
 *
 * Kind 1 stores AND/OR and BOOLEAN as integers; the library reads 32 bits, the documenter the low
 * 16 bits (the same value for every code below). Kind 2 stores them as three-letter texts at the
 * same places, compared case-blind (DBLIB_RULE_CONNECTOR_TEXTS, DBLIB_RULE_OPERATOR_TEXTS).
 * The library reads AND and OR; the documenter also writes AND NOT and OR NOT, which only kind 1
 * can store.
 *
 * Who uses it: the library's rules loader (reading) and its making of a missing rules table, the
 * dictionary model and the documenter (decoding and writing the conditions out), the database
 * builder vqbuild (writing the table and its rows).
 */
#ifndef VESPRA_DBLIB_RULES_LAYOUT_H
#define VESPRA_DBLIB_RULES_LAYOUT_H

#include <stdint.h>

/* Byte offsets of the columns in a row, and their widths. */
enum {
  kRulesRowBytes = 84,
  kRulesNumberAt = 0,
  kRulesConnectorAt = 4,
  kRulesColumnAt = 8,
  kRulesTableAt = 16,
  kRulesOperatorAt = 24,
  kRulesColumn2At = 28,
  kRulesTable2At = 36,
  kRulesValueAt = 44,
  kRulesNameBytes = 8,
  kRulesValueBytes = 40
};

/* The names the rules table is looked for by, in this order (a name of fewer than 8 characters
 * blank-padded), as initializers of an array of const char *. A shared open of a kind-1 database
 * that finds neither adds the second. */
#define DBLIB_RULES_TABLE_NAMES \
  { "VQSRULES", "RULES   " }

/* The columns of the rules table in row order: name, type code (dblib.h's kTypeInteger and
 * kTypeText) and length as the dictionary stores them (1 for an INTEGER, the characters of a
 * TEXT), as initializers of a RulesColumnLayout array of kRulesColumnCount entries. Kind 1
 * stores AND/OR and BOOLEAN as these INTEGERs; kind 2 as TEXTs of kRulesCodeTextLength
 * characters. The library makes a kind-1 table of these columns; the builder writes them. */
typedef struct RulesColumnLayout {
  const char *name;
  int16_t type;
  int16_t length;
} RulesColumnLayout;
enum {
  kRulesColumnCount = 8,
  kRulesConnectorColumn = 1, /* AND/OR, by its place in the columns */
  kRulesOperatorColumn = 4,  /* BOOLEAN */
  kRulesCodeTextLength = 3
};
#define DBLIB_RULES_COLUMNS                                                              \
  { {"NUMRULE", kTypeInteger, 1}, {"AND/OR", kTypeInteger, 1}, {"COLNAME1", kTypeText, 8}, \
    {"TABLE1", kTypeText, 8},     {"BOOLEAN", kTypeInteger, 1}, {"COLNAME2", kTypeText, 8}, \
    {"TABLE2", kTypeText, 8},     {"RULVALUE", kTypeText, 40} }

/* AND/OR: the message row, and the connectors of a condition with the one before it. */
enum {
  kRuleMessageRow = -1,
  kRuleAnd = 0,
  kRuleOr = 1,
  kRuleAndNot = 2,
  kRuleOrNot = 3
};

/* BOOLEAN: the operator codes. 1-9 compare the column with RULVALUE; 13-18 with COLNAME2 of
 * TABLE2. */
enum {
  kRuleExists = 1,
  kRuleFails = 2,
  kRuleEq = 3,
  kRuleNe = 4,
  kRuleGt = 5,
  kRuleGe = 6,
  kRuleLt = 7,
  kRuleLe = 8,
  kRuleContains = 9,
  kRuleLastValueOperator = 9,  /* codes above compare with another column */
  kRuleEqa = 13,
  kRuleNea = 14,
  kRuleGta = 15,
  kRuleGea = 16,
  kRuleLta = 17,
  kRuleLea = 18
};

/* A kind-2 text and the code it stands for. */
typedef struct RuleCodeText {
  const char *text;  /* three characters */
  int16_t code;
} RuleCodeText;

/* The kind-2 texts, as initializers of a RuleCodeText array: the first text of a code is the one a
 * writer stores. A connector text that is none of these reads as kRuleAnd, an operator text as
 * kRuleExists. */
#define DBLIB_RULE_CONNECTOR_TEXTS \
  { {"and", kRuleAnd}, {"or ", kRuleOr}, {"use", kRuleMessageRow} }
#define DBLIB_RULE_OPERATOR_TEXTS                                                              \
  { {"exi", kRuleExists}, {"fai", kRuleFails}, {"eq ", kRuleEq},   {"=  ", kRuleEq},            \
    {"ne ", kRuleNe},     {"<> ", kRuleNe},    {"gt ", kRuleGt},   {">  ", kRuleGt},            \
    {"ge ", kRuleGe},     {">= ", kRuleGe},    {"lt ", kRuleLt},   {"<  ", kRuleLt},            \
    {"le ", kRuleLe},     {"<= ", kRuleLe},    {"con", kRuleContains}, {"eqa", kRuleEqa},       \
    {"nea", kRuleNea},    {"gta", kRuleGta},   {"gea", kRuleGea},  {"lta", kRuleLta},           \
    {"lea", kRuleLea} }

#endif /* VESPRA_DBLIB_RULES_LAYOUT_H */
