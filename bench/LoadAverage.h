#pragma once
// The load averages over 1, 5 and 15 minutes: how busy the machine was around a figure.
#include <fstream>
#include <string>

namespace bench {
inline std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
} // namespace bench
