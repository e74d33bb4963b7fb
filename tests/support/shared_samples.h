#pragma once
// The real-world TMX samples kept beside the repository (../shared/tmx-samples). A plain
// clone has no such folder: the tests that read them then skip with one line saying so.
#include <filesystem>
#include <gtest/gtest.h>

#define QUENLO_SKIP_WITHOUT_SAMPLES()                                                        \
    do {                                                                                     \
        if (!std::filesystem::is_directory(QUENLO_SAMPLES_DIR))                              \
            GTEST_SKIP() << "shared samples not found at " QUENLO_SAMPLES_DIR ", skipped";   \
    } while (0)
