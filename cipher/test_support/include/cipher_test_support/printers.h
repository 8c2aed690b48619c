// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest glue shared by the tests: blocks printed as code points, and table rows named after
// their `name` field.
#pragma once

#include "cipher/bloque.h"
#include "cipher_test_support/code_points.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace cipher {

// Found by GoogleTest through the argument's namespace.
inline void PrintTo(const Bloque &bloque, std::ostream *os) {
    *os << test_support::describeCodePoints(bloque.view());
}

} // namespace cipher

namespace cipher::test_support {

// For INSTANTIATE_TEST_SUITE_P: each row is named after its `name` field, which must be unique in
// the table and hold only letters, digits and underscores.
struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row> &info) const {
        return info.param.name;
    }
};

} // namespace cipher::test_support
