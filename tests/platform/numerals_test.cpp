#include "platform/numerals.h"

#include <gtest/gtest.h>

namespace zubo {
namespace {

TEST(Numerals, PersianDigitsInThePersianInterfaceOnly) {
    EXPECT_EQ(numberText(1234567890, Language::Persian), "۱۲۳۴۵۶۷۸۹۰");
    EXPECT_EQ(numberText(0, Language::Persian), "۰");
    EXPECT_EQ(numberText(-5, Language::Persian), "-۵");
    EXPECT_EQ(numberText(42, Language::English), "42");
    // Only the digits change: timers, totals and Persian letters stay as they are.
    EXPECT_EQ(localDigits("04:59", Language::Persian), "۰۴:۵۹");
    EXPECT_EQ(localDigits("59/60", Language::Persian), "۵۹/۶۰");
    EXPECT_EQ(localDigits("مرحله 1", Language::Persian), "مرحله ۱");
    EXPECT_EQ(localDigits("59/60", Language::English), "59/60");
}

}  // namespace
}  // namespace zubo
