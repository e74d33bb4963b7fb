#!/usr/bin/env python3
"""Write a large, deterministic TMX 1.4 file for the benchmarks and for manual checks.

Usage: make_tmx.py UNITS LANGS OUT [--seed S] [--encoding utf-8|utf-16le|utf-16be]

  UNITS  number of translation units
  LANGS  a count (1-6, taken in the order EN-US, DE-DE, AR-SA, FR-FR, JA-JP, RU-RU)
         or a comma-separated list of those codes; the first is the source language
  OUT    output file, or "-" for standard output

The same arguments always give the same bytes (seed S, default 1).

Every unit has a tuid, creation and change dates (sometimes a last-usage date
and a creation id), one or two properties, sometimes a note, and one segment
per language. Segments carry paired inline codes (<bpt>/<ept>), placeholders
(<ph>), isolated codes (<it>), entity references (&amp; &lt; &quot; and numeric
references) and the occasional long sentence, in the same places in every
language of a unit.
"""
import random
import sys

LANGUAGES = ["EN-US", "DE-DE", "AR-SA", "FR-FR", "JA-JP", "RU-RU"]

# Words of each language; a segment is a run of them. Japanese joins without spaces.
WORDS = {
    "EN-US": ("the file cannot be opened because another program is using it save your changes "
              "before closing the window select a language from the list and press the button "
              "to continue translation memory entry record was updated by the reviewer today").split(),
    "DE-DE": ("die Datei kann nicht geöffnet werden weil ein anderes Programm sie verwendet "
              "speichern Sie Ihre Änderungen bevor Sie das Fenster schließen wählen Sprache aus "
              "der Liste und drücken Schaltfläche um fortzufahren Übersetzungsspeicher Eintrag").split(),
    "AR-SA": ("لا يمكن فتح الملف لأن برنامجا آخر يستخدمه احفظ تغييراتك قبل إغلاق النافذة "
              "اختر لغة من القائمة واضغط على الزر للمتابعة ذاكرة الترجمة تم تحديث السجل "
              "بواسطة المراجع اليوم").split(),
    "FR-FR": ("le fichier ne peut pas être ouvert car un autre programme l'utilise enregistrez "
              "vos modifications avant de fermer la fenêtre choisissez une langue dans la liste "
              "et appuyez sur le bouton pour continuer mémoire de traduction entrée à jour").split(),
    "JA-JP": ("ファイル を 開く こと が できません 別の プログラム が 使用 中 です 変更 を "
              "保存 して から ウィンドウ を 閉じて ください 一覧 から 言語 を 選び ボタン "
              "押して 続行 翻訳 メモリ 項目 更新 されました").split(),
    "RU-RU": ("файл не может быть открыт потому что его использует другая программа сохраните "
              "изменения перед закрытием окна выберите язык из списка и нажмите кнопку чтобы "
              "продолжить запись памяти переводов обновлена рецензентом сегодня").split(),
}
MAX_STRIDE = 20
assert all(len(words) > MAX_STRIDE for words in WORDS.values())
SEPARATOR = {lang: ("" if lang == "JA-JP" else " ") for lang in LANGUAGES}

DOMAINS = ["Finance &amp; Banking", "Software UI", "Medical", "Legal &lt;contracts&gt;",
           "Automotive", "Marketing &quot;web&quot;", "Energy", "Travel"]
PROJECTS = ["alpha", "bravo", "charlie", "delta", "echo"]
USERS = ["anna", "bilal", "chen", "dora", "emil", "farah"]
# Numeric references to characters beyond Latin-1, decimal and hexadecimal.
CHAR_REFS = ["&#169;", "&#x20AC;", "&#8230;", "&#x2014;", "&#xA0;"]


class Draw:
    """Random choices from random.Random's random(), whose sequence for a given seed
    Python keeps the same across versions (its other methods may change)."""

    def __init__(self, seed):
        self.random = random.Random(seed).random

    def below(self, n):
        return int(self.random() * n)


def date(rng, year_from, years):
    y = year_from + rng.below(years)
    return "%04d%02d%02dT%02d%02d%02dZ" % (y, 1 + rng.below(12), 1 + rng.below(28),
                                            rng.below(24), rng.below(60), rng.below(60))


def segment_plan(rng):
    """The shape of a unit's segments, shared by all its languages: word positions and
    which markup sits where."""
    count = 4 + rng.below(14)
    if rng.below(50) == 0:
        count += 60 + rng.below(120)  # now and then a long paragraph
    # Words walk the list from a random start with a stride shorter than every list,
    # so a segment never repeats one word throughout.
    first, stride = rng.below(1000), 1 + rng.below(MAX_STRIDE)
    starts = range(first, first + count * stride, stride)
    kind = rng.below(10)
    at = rng.below(count)
    extra = rng.below(len(CHAR_REFS))
    return count, starts, kind, at, extra


def segment(lang, plan):
    count, starts, kind, at, extra = plan
    words = WORDS[lang]
    n = len(words)
    parts = [words[s % n] for s in starts]
    if kind == 0:    # bold span
        parts[at] = '<bpt i="1">&lt;b&gt;</bpt>' + parts[at] + '<ept i="1">&lt;/b&gt;</ept>'
    elif kind == 1:  # placeholder for a variable
        parts[at] = parts[at] + ' <ph x="1">{0}</ph>'
    elif kind == 2:  # entity references in the text
        parts[at] = parts[at] + " &amp; &quot;" + words[(starts[0] + 3) % n] + "&quot; &lt;5&gt;"
    elif kind == 3:  # a character reference
        parts[at] = parts[at] + CHAR_REFS[extra]
    elif kind == 4:  # a link span and a line break
        parts[at] = ('<bpt i="2" type="link">&lt;a href=&quot;#&quot;&gt;</bpt>' + parts[at] +
                     '<ept i="2">&lt;/a&gt;</ept><ph x="2">&lt;br/&gt;</ph>')
    elif kind == 5:  # an isolated code
        parts[at] = '<it pos="begin" x="3">&lt;i&gt;</it>' + parts[at]
    return SEPARATOR[lang].join(parts) + ("." if lang != "JA-JP" else "。")


def unit(rng, number, langs):
    created = date(rng, 2012, 8)
    changed = date(rng, 2020, 5)
    attrs = ['tuid="%d"' % number, 'creationdate="%s"' % created, 'changedate="%s"' % changed]
    if rng.below(3) == 0:
        attrs.append('creationid="%s"' % USERS[rng.below(len(USERS))])
    if rng.below(4) == 0:
        attrs.append('lastusagedate="%s"' % date(rng, 2023, 2))
    out = ["  <tu ", " ".join(attrs), ">\n",
           '    <prop type="x-Domain">', DOMAINS[rng.below(len(DOMAINS))], "</prop>\n"]
    if rng.below(2) == 0:
        out += ['    <prop type="x-Project">', PROJECTS[rng.below(len(PROJECTS))], "</prop>\n"]
    if rng.below(10) == 0:
        out += ["    <note>Checked &amp; approved (", str(number % 97), ")</note>\n"]
    plan = segment_plan(rng)
    for lang in langs:
        out += ['    <tuv xml:lang="', lang, '">\n      <seg>', segment(lang, plan), "</seg>\n    </tuv>\n"]
    out.append("  </tu>\n")
    return "".join(out)


def parse_languages(text):
    if text.isdigit():
        n = int(text)
        if not 1 <= n <= len(LANGUAGES):
            raise ValueError("LANGS must be 1 to %d" % len(LANGUAGES))
        return LANGUAGES[:n]
    langs = [code.strip().upper() for code in text.split(",") if code.strip()]
    for code in langs:
        if code not in WORDS:
            raise ValueError("unknown language %s (known: %s)" % (code, ", ".join(LANGUAGES)))
    if not langs:
        raise ValueError("no language given")
    return langs


def main(argv):
    args, seed, encoding = [], 1, "utf-8"
    i = 0
    while i < len(argv):
        if argv[i] in ("--seed", "--encoding") and i + 1 < len(argv):
            if argv[i] == "--seed":
                seed = int(argv[i + 1])
            else:
                encoding = argv[i + 1]
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) != 3 or not args[0].isdigit() or encoding not in ("utf-8", "utf-16le", "utf-16be"):
        sys.stderr.write(__doc__)
        return 2
    units = int(args[0])
    try:
        langs = parse_languages(args[1])
    except ValueError as e:
        sys.stderr.write("make_tmx.py: %s\n" % e)
        return 2
    out = sys.stdout.buffer if args[2] == "-" else open(args[2], "wb")
    bom = {"utf-8": b"", "utf-16le": b"\xff\xfe", "utf-16be": b"\xfe\xff"}[encoding]
    codec = "utf-8" if encoding == "utf-8" else encoding

    def write(text):
        out.write(text.encode(codec))

    out.write(bom)
    write('<?xml version="1.0" encoding="%s"?>\n' % ("UTF-8" if encoding == "utf-8" else "UTF-16"))
    write('<tmx version="1.4">\n'
          '<header creationtool="Quenlo make_tmx" creationtoolversion="1" segtype="sentence" '
          'o-tmf="quenlo" adminlang="EN-US" srclang="%s" datatype="plaintext">\n'
          '  <prop type="x-Seed">%d</prop>\n</header>\n<body>\n' % (langs[0], seed))
    rng = Draw(seed)
    batch = []
    for number in range(1, units + 1):
        batch.append(unit(rng, number, langs))
        if len(batch) == 4096:
            write("".join(batch))
            batch = []
    write("".join(batch) + "</body>\n</tmx>\n")
    if out is not sys.stdout.buffer:
        out.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
