// tests/dictionary/dictionary_relationships_test.cpp: the relationships of a dictionary built by
// vqbuild: declared by a rule, a view and a form over two tables and computed columns (naming a
// table, a column one other table has, a column two tables have), inferred from indexed columns
// (one key a group, never where a declared relationship joins the same columns), and without
// the inferred ones when they are not asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "dictionary/relationships.h"
#include "tests/dictionary/dictionary_fixture.h"

namespace {

// ORDERS.CUSTNO is checked against CUSTOMER by rule 10; ORDERS.PRODNO and STOCK.PRODNO take the
// name and type of PRODUCT.PRODNO, the first indexed PRODNO (STOCK's is indexed too, but second
// in its table); CODE is TEXT 4 in PRODUCT and TEXT 6 in STOCK, so no relationship.
const char* const kShop = R"(
database T kind 1
owner BOSS
table CUSTOMER
  column CUSTNO integer index
  column NAME   text 24
end
table PRODUCT
  column PRODNO integer index
  column PRICE  dollar
  column CODE   text 4 index
end
table STOCK
  column AT     integer
  column PRODNO integer index
  column CODE   text 6
  column WEIGHT real
end
table ORDERS
  column CUSTNO integer
  column PRODNO integer
  column TOTAL  dollar
  column SHIP   real
end
view BIG
  column CUSTNO from CUSTOMER ORDERS
end
form ORDFORM
  table ORDERS fields 2
  table PRODUCT fields 1
end
computed ORDERS TOTAL = .CUSTNO * 'PRICE'
computed ORDERS SHIP = 'WEIGHT' + .CUSTOMER
computed STOCK WEIGHT = .PRODNO * 'NAME' + 'PRODNO'
rule 10 ORDERS "Customer must exist"
  when CUSTNO in ORDERS EXISTS CUSTNO in CUSTOMER
end
)";

std::string line(const Relationship& r) {
  return std::string(relationship_kind_name(r.kind)) + " " + r.from_table + "." + r.from_column + " -> " + r.to_table +
         "." + r.to_column + " (" + r.via + ")";
}

std::vector<std::string> lines_of(const std::vector<Relationship>& list) {
  std::vector<std::string> out;
  for (const Relationship& r : list) out.push_back(line(r));
  return out;
}

TEST_F(DictionaryTest, RelationshipsDeclaredAndInferred) {
  DbHandle* db = open(kShop);
  ASSERT_NE(db, nullptr);
  Dictionary dict;
  ASSERT_TRUE(read_dictionary(db, &dict));
  const std::vector<std::string> expected = {
      "view CUSTOMER. -> ORDERS. (BIG)",
      "form ORDERS. -> PRODUCT. (ORDFORM)",
      "rule ORDERS.CUSTNO -> CUSTOMER.CUSTNO (rule 10)",
      "inferred ORDERS.PRODNO -> PRODUCT.PRODNO ()",
      "computed ORDERS.SHIP -> CUSTOMER. (ORDERS.SHIP)",
      "computed ORDERS.SHIP -> STOCK.WEIGHT (ORDERS.SHIP)",
      "computed ORDERS.TOTAL -> PRODUCT.PRICE (ORDERS.TOTAL)",
      "inferred STOCK.PRODNO -> PRODUCT.PRODNO ()",
      "computed STOCK.WEIGHT -> CUSTOMER.NAME (STOCK.WEIGHT)",
  };
  const std::vector<Relationship> all = find_relationships(dict, true);
  EXPECT_EQ(lines_of(all), expected);
  for (const Relationship& r : all) {
    if (r.kind == RelationshipKind::kInferred && r.from_table == "ORDERS") {
      EXPECT_EQ(r.reason, "ORDERS.PRODNO has the name and type (INTEGER) of the indexed column PRODUCT.PRODNO");
    }
  }
  // Without inference only the declared ones stay.
  std::vector<std::string> declared;
  for (const std::string& l : expected)
    if (l.rfind("inferred", 0) != 0) declared.push_back(l);
  EXPECT_EQ(lines_of(find_relationships(dict, false)), declared);
  Vqclosedb(db);
}

}  // namespace
