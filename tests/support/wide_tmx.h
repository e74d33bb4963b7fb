#pragma once
// A TMX document of about 1 MB that holds `languages` languages: each unit has
// `perUnit` segments in languages no other unit uses, so a table of it is almost all empty cells.
#include <string>

inline std::string WideTmx(int languages = 20000, int perUnit = 10) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"L0\"/><body>\n";
    for (int u = 0; u < languages / perUnit; ++u) {
        s += "<tu creationdate=\"20200101T000000Z\">";
        for (int k = 0; k < perUnit; ++k) {
            const std::string n = std::to_string(u * perUnit + k);
            s += "<tuv xml:lang=\"L" + n + "\"><seg>t" + n + "</seg></tuv>";
        }
        s += "</tu>\n";
    }
    return s + "</body></tmx>\n";
}
