// tests/common/messages_test.cpp: loading message files into a catalogue.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/messages.h"

namespace fs = std::filesystem;

namespace {

// Each test writes its own message file into a fresh directory, loads it with LoadMessages and
// compares the catalogue's slots as strings. load() and messages() share slots_ and catalogue_:
// the catalogue only points into the slot vector, so the old messages are freed before the vector
// is refilled. TearDown frees the last ones. Tests that need a path of their own, such as an
// absent file or a bare name, set the two members themselves and call LoadMessages directly.
class LoadMessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vespra_messages_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run with the same seed and test name may have left files here, and they must not be seen
    // by this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    FreeMessages(&catalogue_);
    fs::remove_all(dir_);
  }

  // Writes bytes as a message file and loads it into a catalogue of size slots.
  int16_t load(const std::string& bytes, int size = 8) {
    std::string path = (dir_ / "test.msg").string();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before LoadMessages opens it. Binary mode keeps CR and LF as given.
    std::ofstream(path, std::ios::binary) << bytes;
    FreeMessages(&catalogue_);
    // This overwrites the pointers and may move the storage, so it has to come after FreeMessages
    // and before catalogue_ takes the new address.
    slots_.assign(size, nullptr);
    catalogue_ = {slots_.data(), size};
    return LoadMessages(path.c_str(), &catalogue_);
  }

  // The catalogue's slots as texts, "<null>" for an empty slot, up to the last filled one.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (char* slot : slots_) out.push_back(slot != nullptr ? slot : "<null>");
    while (!out.empty() && out.back() == "<null>") out.pop_back();
    return out;
  }

  fs::path dir_;
  std::vector<char*> slots_;
  MessageCatalogue catalogue_{nullptr, 0};
};

using Texts = std::vector<std::string>;

TEST_F(LoadMessagesTest, LinesBecomeMessagesByPosition) {
  struct Case { const char* what; std::string bytes; Texts expected; };
  // The slot follows from the line's position, not from its number: "0003Three" as the second line
  // lands in slot 1.
  const Case kCases[] = {
      {"LF line ends, prefix skipped whatever it holds",
       "0001Tables\n    Columns \nab9:Rows\n", {"Tables", "Columns ", "Rows"}},
      {"CR LF is one line end", "0001Tables\r\n0002Columns\r\n", {"Tables", "Columns"}},
      {"a CR inside a line is text", "0001A\rB\n", {"A\rB"}},
      {"a last line without a line end is dropped", "0001One\n0002Two", {"One"}},
      {"a 'q' line ends the catalogue", "0001One\nq\n0003Three\n", {"One"}},
      {"'q' first of all gives an empty catalogue", "quit\n0001One\n", {}},
      {"upper-case Q is an ordinary message", "Q001One\n", {"One"}},
      {"four characters give an empty message", "0001\n0002Two\n", {"", "Two"}},
      {"shorter lines give empty messages", "\n00\n0003Three\n", {"", "", "Three"}},
      {"a missing line shifts later messages", "0001One\n0003Three\n", {"One", "Three"}},
      {"an empty file", "", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(load(c.bytes), kLoadMessagesOk);
    EXPECT_EQ(messages(), c.expected);
  }
}

TEST_F(LoadMessagesTest, LongLinesAreCutAndKeepLaterSlots) {
  std::string exact(kMessageLineMax, 'x');   // 253 characters: kept whole
  std::string longer(600, 'y');              // cut to 253, the rest skipped
  // substr(4) makes room for the prefix, so the lines hold 253 and 600 characters before their CR
  // LF.
  ASSERT_EQ(load("0001" + exact.substr(4) + "\r\n" + "0002" + longer.substr(4) + "\r\n" +
                 "0003After\n"),
            kLoadMessagesOk);
  Texts got = messages();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], exact.substr(4));
  // The limit counts the prefix too: 253 - 4 leaves 249 characters of text.
  EXPECT_EQ(got[1], std::string(kMessageLineMax - 4, 'y'));
  // Slot 2 holds "After" only if the skipped rest of the long line did not become a message
  // itself.
  EXPECT_EQ(got[2], "After");
}

TEST_F(LoadMessagesTest, NoSlotBeyondTheCatalogue) {
  EXPECT_EQ(load("0001A\n0002B\n0003C\n0004D\n", 2), kLoadMessagesOk);
  EXPECT_EQ(messages(), (Texts{"A", "B"}));
  EXPECT_EQ(load("0001A\n", 0), kLoadMessagesOk);
  EXPECT_TRUE(messages().empty());
}

TEST_F(LoadMessagesTest, MissingFileStoresNothing) {
  slots_.assign(4, nullptr);
  catalogue_ = {slots_.data(), 4};
  EXPECT_EQ(LoadMessages((dir_ / "absent.msg").string().c_str(), &catalogue_),
            kLoadMessagesNoFile);
  EXPECT_EQ(LoadMessages((dir_ / "sub" / "absent.msg").string().c_str(), &catalogue_),
            kLoadMessagesNoFile);
  EXPECT_EQ(LoadMessages(dir_.string().c_str(), &catalogue_), kLoadMessagesNoFile);  // a folder
  EXPECT_EQ(LoadMessages(nullptr, &catalogue_), kLoadMessagesNoFile);
  EXPECT_TRUE(messages().empty());
}

TEST_F(LoadMessagesTest, BareNameIsFoundInTheCurrentDirectory) {
  std::ofstream(dir_ / "dict.msg", std::ios::binary) << "0001Here\n";
  fs::path before = fs::current_path();
  fs::current_path(dir_);
  slots_.assign(2, nullptr);
  catalogue_ = {slots_.data(), 2};
  int16_t result = LoadMessages("dict.msg", &catalogue_);
  // The current directory belongs to the whole process, so it is put back before TearDown removes
  // dir_.
  fs::current_path(before);
  EXPECT_EQ(result, kLoadMessagesOk);
  EXPECT_EQ(messages(), (Texts{"Here"}));
}

}  // namespace
