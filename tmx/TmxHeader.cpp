// The reader's header: the text before the first unit, kept until the header is read from it.
#include "tmx/TmxReader.h"
#include "util/MirelUtil.h"
#include "util/TextSearch.h"
#include "tmx/TmxTags.h"

using namespace tmxtags;

void TTmxReader::KeepPrelude(Text dropped) {
    // The cap counts UTF-16 code units, as the table does.
    const size_t room = kPreludeCap - PreludeUnits;
    size_t units = 0;
    bool aboveLatin1 = false;
    MeasureReaderText(dropped, units, aboveLatin1);
    if (units < room) {
        Prelude.append(dropped);
        PreludeUnits += units;
        return;
    }
    // Enough: a header is never this long. Only the first Room units are kept.
    std::u16string wide = Widened(dropped);
    wide.resize(room);
    AppendReaderText(Prelude, wide);
    PreludeUnits += room;
    ReadHeader();
}

void TTmxReader::ReadHeader() {
    HeaderPending = false;
    TTmxHeader& header = Store.Facts().Header;
    const std::u16string wide = Widened(Prelude);
    std::u8string().swap(Prelude);
    const View text(wide);
    const size_t at = TextSearch::Find(text, u"<header");
    auto decoded = [](View raw) {
        std::u16string out;
        Unescape(raw, out);
        return out;
    };
    if (at != npos) {
        header.Present = true;
        const View rest = text.substr(at + 7);
        const size_t gt = ScanTagAttributes(rest, [&](View name, View value) {
            header.Attributes.push_back({decoded(name), decoded(value)});
        });
        if (gt != npos && !(gt > 0 && rest[gt - 1] == u'/')) {
            View body = rest.substr(gt + 1);
            body = body.substr(0, TextSearch::Find(body, u"</header>"));
            ForEachElement(body, u"<prop", u"</prop>", [&](View tag, View content) {
                header.Properties.push_back({decoded(AttributeValue(tag, u"type")), decoded(content)});
            });
            ForEachElement(body, u"<note", u"</note>", [&](View, View content) {
                header.Notes.push_back(decoded(content));
            });
        }
    }
}
