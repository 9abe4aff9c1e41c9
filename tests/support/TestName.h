#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// The running test's suite and name in lower case, every other character than a letter or a
// digit as "_": fit for the names of its database and its files.
inline std::string CurrentTestName() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}
