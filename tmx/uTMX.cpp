#include "uTMX.h"

#include <algorithm>
#include <new>

const std::u16string_view TuAttributeNames[14] = {
    u"tuid",         u"o-encoding", u"datatype",   u"usagecount", u"lastusagedate",
    u"creationtool", u"creationtoolversion",       u"creationdate", u"creationid",
    u"changedate",   u"segtype",    u"changeid",   u"o-tmf",      u"srclang"};

TTmxOpenError::TTmxOpenError(std::string fileName, std::error_code code)
    : std::system_error(code, "cannot open '" + fileName + "'"), Name(std::move(fileName)) {}

TTMX::TTMX() { Clear(); }
TTMX::~TTMX() = default;

void TTMX::Clear() {
    Units_ = std::make_shared<TTmxStore>();
    Units.Store = Units_.get();
    Languages.clear();
}

size_t TTMX::StreamFromFile(const std::string& FileName, const std::function<void(const TTranslation_Unit&)>& EachUnit) {
    struct TReset {
        TTMX& D;
        ~TReset() { D.StreamSink = nullptr; }
    } reset{*this};
    StreamSink = &EachUnit;
    Streamed = 0;
    LoadFromFile(FileName);
    return Streamed;
}

void TTMX::InitEscapes() {
    Escapes = {{u"&", u"&amp;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}};
}

void TTMX::EmptyUnit(size_t Index) { Units_->Empty(Index); }

void TTMX::SplitCommaList(std::u16string_view Text, TStringArray& List) {
    size_t start = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == u',') {
            List.emplace_back(Text.substr(start, i - start));
            start = i + 1;
        }
    }
}

int TTMX::IndexOfText(const TStringArray& List, std::u16string_view Text) {
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i] == Text) return static_cast<int>(i);
    return -1;
}
