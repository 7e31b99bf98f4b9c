// Sizes and counts in Russian: the plural forms and the binary units with a decimal comma.
#include "workbench/russian_words.h"

#include <gtest/gtest.h>

namespace vornax {
namespace {

struct SizeCase {
  std::uint64_t bytes;
  const char* text;
};

class RussianDataSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(RussianDataSizeTest, SaysTheSizeInRussian) {
  EXPECT_EQ(RussianDataSize(GetParam().bytes), GetParam().text);
}

// Sizes below 1024 bytes are given in bytes with the plural for the last digits: 1023 is «байта»
// because it ends in 23. From 1024 the size is divided by 1024 and shown with one decimal after a
// comma: 3000 becomes 2,9 КБ. 1048575 / 1024 = 1023.999 rounds to 1024,0 КБ, so it is shown as 1,0
// МБ. The largest 64-bit value gives 16,0 ЭБ.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RussianDataSizeTest,
    testing::Values(SizeCase{0, "0 байт"}, SizeCase{1, "1 байт"}, SizeCase{2, "2 байта"},
                    SizeCase{4, "4 байта"}, SizeCase{5, "5 байт"}, SizeCase{11, "11 байт"},
                    SizeCase{12, "12 байт"}, SizeCase{14, "14 байт"}, SizeCase{21, "21 байт"},
                    SizeCase{22, "22 байта"}, SizeCase{47, "47 байт"}, SizeCase{111, "111 байт"},
                    SizeCase{112, "112 байт"}, SizeCase{1001, "1001 байт"},
                    SizeCase{1023, "1023 байта"}, SizeCase{1024, "1,0 КБ"},
                    SizeCase{3000, "2,9 КБ"}, SizeCase{1048524, "1023,9 КБ"},
                    SizeCase{1048575, "1,0 МБ"}, SizeCase{3u << 20, "3,0 МБ"},
                    SizeCase{5ull << 30, "5,0 ГБ"}, SizeCase{~0ull, "16,0 ЭБ"}));

// A last digit of 1 takes «one» and 2 to 4 take «few», except when the last two digits are 11 to
// 14, as in 11, 13, 111 and 114, which take «many» like 0 and 5 to 9.
TEST(RussianPlural, PicksTheFormForTheLastDigits) {
  const struct {
    std::uint64_t n;
    const char* form;
  } rows[] = {{1, "one"},   {21, "one"},   {101, "one"},  {2, "few"},       {3, "few"},
              {24, "few"},  {0, "many"},   {5, "many"},   {11, "many"},     {13, "many"},
              {20, "many"}, {111, "many"}, {114, "many"}, {1000000, "many"}};
  for (const auto& r : rows) EXPECT_STREQ(RussianPlural(r.n, "one", "few", "many"), r.form) << r.n;
}

}  // namespace
}  // namespace vornax
