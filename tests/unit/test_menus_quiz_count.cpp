// Reading the question-count text typed by the player.
#include <gtest/gtest.h>

#include "screens/training_setup/training_setup_screen.h"

// Checks typed text against the number read from it: one optional sign and then digits, ASCII and
// full-width freely mixed, give their value. Everything else gives 0, be it empty text, a leading
// space, a decimal point, a second sign or a value beyond 32 bits.
TEST(MenusQuestionCount, WholeNumbersOnlyFullWidthDigitsCount) {
    struct Case {
        const char* text;
        int32_t read;
    };
    // "\xEF\xBC" is a full-width character cut off after two of its three UTF-8 bytes.
    const Case cases[] = {
        {"5", 5},           {"300", 300},        {"-3", -3},          {"+7", 7},
        {"", 0},            {"abc", 0},          {"3.5", 0},          {"12a", 0},
        {" 12", 0},         {"99999999999", 0},  {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},          {"２０", 20},        {"３００", 300},
        {"１2", 12},        {"－５", -5},        {"２．５", 0},       {"\xEF\xBC", 0},
        {"９", 9},          {"１９９", 199},     {"０９", 9},         {"+-5", 0},
        {"+－５", 0},       {"-+5", 0},          {"++5", 0},          {"--5", 0},
        {"+", 0},           {"-", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(nb::readQuestionCount(c.text), c.read) << c.text;
}
