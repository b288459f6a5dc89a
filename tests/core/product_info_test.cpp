/*
 * Pins the product's version text, compared by characters, not by pointer.
 */
#include "core/product_info.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(product_info, version_text) {
    EXPECT_STREQ(zt::product_version, "0.2.6.2293");
}
