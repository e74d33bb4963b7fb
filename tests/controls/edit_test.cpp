// The edit controls driven by real key, mouse and clipboard events on the offscreen platform.
#include "controls/OrvControls.h"
#include "tests/controls/PixelProbe.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Types text the way a keyboard layout delivers it: one key event per character,
// with the character as the event's text (Arabic included).
void Type(QWidget* w, const QString& text) {
    // Each character becomes its own key click, so filters and direction detection run once per
    // character, as they would for real keystrokes.
    for (QChar c : text) {
        // ASCII characters get the key code of their upper-case form, which is how Qt numbers
        // letter keys; anything else gets Key_unknown and is carried only by the event text.
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
    }
}

// Gives each test a fresh, shown and focused edit in an active window, with a fixed locale and an
// empty clipboard.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixing the locale means the decimal separator used by the number tests below does not
        // depend on the machine running them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        edit = std::make_unique<TOrvEdit>();
        edit->show();
        // QTest key events only reach the edit, and hasFocus only holds, when its window is active
        // and it has focus; TextHintShowsOnlyWithoutFocus starts from that state.
        QApplication::setActiveWindow(edit.get());
        edit->setFocus();
        // The clipboard is shared across tests, so it is cleared to keep copy and paste checks
        // from seeing text left by an earlier test.
        QApplication::clipboard()->clear();
    }
    std::unique_ptr<TOrvEdit> edit;
};

// Four Arabic letters, all strong right-to-left characters; its size() of 4 is used below for
// caret positions.
const QString kArabic = QString::fromUtf8("سلام");

TEST_F(EditTest, DefaultsOfANewEdit) {
    EXPECT_EQ(edit->width(), 121);
    EXPECT_EQ(edit->height(), 25);
    EXPECT_FALSE(edit->AutoBiDI());
    EXPECT_FALSE(edit->RightToLeft());
    EXPECT_EQ(edit->Alignment(), TOrvAlignment::LeftJustify);
    EXPECT_EQ(edit->MaxNumber(), 0);
    EXPECT_TRUE(edit->TextHint().isEmpty());
}

TEST_F(EditTest, AutoBiDiFollowsTheFirstStrongCharacterTyped) {
    edit->SetAutoBiDI(true);
    std::vector<bool> changes;
    // Records the direction at each notification, so the vector shows both how many switches
    // happened and in which order.
    edit->OnBIDIChange = [&](QObject* sender) {
        EXPECT_EQ(sender, edit.get());
        changes.push_back(edit->IsRightToLeft());
    };
    // The first strong character typed is Arabic, so the edit switches to right-to-left while
    // typing.
    Type(edit.get(), kArabic);
    EXPECT_TRUE(edit->IsRightToLeft());
    EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
    // The direction is also mirrored into the extended window-style bits: right alignment,
    // right-to-left reading and a left scroll bar together.
    EXPECT_EQ(edit->ExStyle(), unsigned(WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR));
    // Masking with AlignHorizontal_Mask compares only the horizontal flags; AlignAbsolute keeps
    // right meaning right, so the layout direction does not flip it a second time.
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    // The caret ends after the fourth typed letter.
    EXPECT_EQ(edit->cursorPosition(), kArabic.size());

    // A Latin letter typed in front switches back, caret to the end.
    QTest::keyClick(edit.get(), Qt::Key_Home);
    // Typing "a" at position 0 makes a Latin letter the first strong character, so detection
    // switches back.
    Type(edit.get(), "a");
    EXPECT_EQ(edit->Text(), "a" + kArabic);
    EXPECT_FALSE(edit->IsRightToLeft());
    EXPECT_EQ(edit->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
    // The caret is moved to the end: 4 Arabic letters plus "a" gives 5, not 1, where the letter
    // was typed.
    EXPECT_EQ(edit->cursorPosition(), kArabic.size() + 1);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Deleting all the text leaves the direction as it was.
    edit->SetText(kArabic);
    // SetText also runs detection, so the right-to-left starting state must hold before the text
    // is deleted.
    ASSERT_TRUE(edit->IsRightToLeft());
    QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    EXPECT_TRUE(edit->Text().isEmpty());
    // Empty text has no strong character, so the last direction is kept rather than reset.
    EXPECT_TRUE(edit->IsRightToLeft());
}

// Each case uses its own edit so that the direction left by one typed text cannot carry into the
// next.
TEST_F(EditTest, AutoBiDiCases) {
    // These mirror TextStartsRightToLeft: a bracket or minus first is skipped as neutral, while a
    // space, a digit or a Latin letter first settles on left-to-right.
    const struct { const char* typed; bool rightToLeft; } cases[] = {
        {"(سلام", true}, {"-سلام", true}, {"שלום", true},
        {" سلام", false}, {"1سلام", false}, {"abc سلام", false},
    };
    for (const auto& c : cases) {
        TOrvEdit e;
        e.SetAutoBiDI(true);
        e.show();
        Type(&e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e.IsRightToLeft(), c.rightToLeft) << c.typed;
    }
    // Switching AutoBiDI on applies at once to the text already there.
    TOrvEdit e;
    e.SetText(kArabic);
    EXPECT_FALSE(e.IsRightToLeft());
    // Turning AutoBiDI on re-evaluates the text already present, which SetText alone did not do
    // while it was off.
    e.SetAutoBiDI(true);
    EXPECT_TRUE(e.IsRightToLeft());
}

TEST_F(EditTest, WithoutAutoBiDiArabicStaysLeftToRight) {
    // AutoBiDI is off by default, as DefaultsOfANewEdit checks, so typed Arabic leaves the
    // direction alone.
    Type(edit.get(), kArabic);
    EXPECT_FALSE(edit->IsRightToLeft());
}

// SetBiDiMode and SetRightToLeft change one shared state; each real change fires OnBIDIChange
// once, and setting the same value again fires nothing.
TEST_F(EditTest, BiDiModeAndRightToLeftStayInLine) {
    int changes = 0;
    edit->OnBIDIChange = [&](QObject*) { ++changes; };
    edit->SetBiDiMode(Qt::RightToLeft);
    EXPECT_TRUE(edit->IsRightToLeft());
    EXPECT_TRUE(edit->CachedRightToLeft());
    EXPECT_EQ(changes, 1);
    edit->SetRightToLeft(false);
    // Going back to left-to-right clears every extended style bit.
    EXPECT_EQ(edit->ExStyle(), 0u);
    EXPECT_EQ(edit->BiDiMode(), Qt::LeftToRight);
    EXPECT_EQ(changes, 2);
    edit->SetRightToLeft(false);  // unchanged: nothing happens
    EXPECT_EQ(changes, 2);
    // Right alignment is mirrored by the right-to-left style; centre stays.
    edit->SetAlignment(TOrvAlignment::RightJustify);
    // Under left-to-right, RightJustify maps straight to AlignRight.
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
    edit->SetRightToLeft(true);
    // After switching to right-to-left, the same RightJustify is drawn at the left, because the
    // right-to-left style mirrors the justification.
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
    edit->SetAlignment(TOrvAlignment::Center);
    // Centre has no side to mirror, so it stays AlignHCenter.
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter | Qt::AlignAbsolute);
}

TEST_F(EditTest, FiltersRewriteTypedTextAndKeepTheCaret) {
    // Each row holds the typed text, the three filter switches, MaxNumber, the expected text and
    // the expected caret, which in every row equals the length of the expected text.
    const struct { const char* typed; bool kashida, space, numbers; double max; const char* text; int caret; } cases[] = {
        {"  a  b ", false, true, false, 0, "a b ", 4},
        {"سـلام ", true, false, false, 0, "سلام ", 5},
        {"12a.3.4", false, false, true, 0, "12.34", 5},
        {"5-3", false, false, true, 0, "53", 2},
        {"-7", false, false, true, 0, "-7", 2},
        {"150", false, false, true, 100, "15", 2},
        {"999", false, false, true, 100, "99", 2},
    };
    for (const auto& c : cases) {
        TOrvEdit e;
        e.SetNoKashida(c.kashida);
        e.SetNoSpace(c.space);
        e.SetNumbersOnly(c.numbers);
        // MaxNumber is 0 in most rows; in the two rows with 100, the third digit that would push
        // the value over the limit is dropped as it is typed.
        e.SetMaxNumber(c.max);
        e.show();
        Type(&e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e.Text(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(e.cursorPosition(), c.caret) << c.typed;
    }
    // A rejected character typed in the middle leaves the caret where it was typed.
    TOrvEdit e;
    e.SetNumbersOnly(true);
    e.show();
    Type(&e, "1234");
    // Two Left presses put the caret at 2, between "12" and "34".
    QTest::keyClick(&e, Qt::Key_Left);
    QTest::keyClick(&e, Qt::Key_Left);
    Type(&e, "x");
    EXPECT_EQ(e.Text(), "1234");
    // The x is inserted at 2, moving the caret to 3; the filter then drops the x, but the caret
    // stays at 3 and is not put back to 2.
    EXPECT_EQ(e.cursorPosition(), 3);
}

// Turning a filter on re-filters the existing text at once, with no key press needed.
TEST_F(EditTest, SwitchingAFilterOnRewritesTheTextAtOnce) {
    edit->SetText("12a.3.4 ");
    edit->SetNumbersOnly(true);
    // The letter, the second '.' and the trailing space are all removed here.
    EXPECT_EQ(edit->Text(), "12.34");
    TOrvEdit e;
    e.SetText("  a   b  ");
    e.SetNoSpace(true);
    // NoSpace drops the leading spaces, collapses the inner run to one space and keeps a single
    // trailing space.
    EXPECT_EQ(e.Text(), "a b ");
}

// In the single-line edit Return is not inserted into the text; it emits returnPressed exactly
// once.
TEST_F(EditTest, EnterIsNotTypedIntoTheSingleLineEdit) {
    int returns = 0;
    QObject::connect(edit.get(), &QLineEdit::returnPressed, [&] { ++returns; });
    Type(edit.get(), "ab");
    QTest::keyClick(edit.get(), Qt::Key_Return);
    EXPECT_EQ(edit->Text(), "ab");
    EXPECT_EQ(returns, 1);
}

TEST_F(EditTest, CopyWithNoCopyEmptiesTheClipboardWhileCutStillCopies) {
    QClipboard* clipboard = QApplication::clipboard();
    Type(edit.get(), "secret");
    // Seeding the clipboard lets the check below tell a cleared clipboard from an untouched one.
    clipboard->setText("before");
    edit->SetNoCopy(true);
    QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit.get(), Qt::Key_C, Qt::ControlModifier);
    // With NoCopy, Copy leaves the clipboard empty rather than still holding "before".
    EXPECT_TRUE(clipboard->text().isEmpty());

    int cuts = 0;
    edit->OnCut = [&](QObject*) { ++cuts; };
    // The Ctrl+A selection is still active, so the cut takes all of "secret" into the clipboard
    // despite NoCopy.
    QTest::keyClick(edit.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "secret");
    EXPECT_TRUE(edit->Text().isEmpty());
    EXPECT_EQ(cuts, 1);

    edit->SetNoCopy(false);
    edit->SetText("open");
    QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "open");
}

TEST_F(EditTest, PasteReportsThePastedTextUnlessBlocked) {
    QClipboard* clipboard = QApplication::clipboard();
    QStringList pasted;
    // The handler receives the sender and the text that was pasted.
    edit->OnPaste = [&](QObject* sender, const QString& text) {
        EXPECT_EQ(sender, edit.get());
        pasted << text;
    };
    Type(edit.get(), "ab");
    clipboard->setText(kArabic);
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "ab" + kArabic);
    // The caret lands after the pasted text: 2 + 4 = 6.
    EXPECT_EQ(edit->cursorPosition(), 2 + kArabic.size());
    EXPECT_EQ(edit->LastPastedText(), kArabic);
    EXPECT_EQ(pasted, QStringList{kArabic});

    // NoPaste blocks both Ctrl+V and Shift+Insert, and neither fires OnPaste.
    edit->SetNoPaste(true);
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->Text(), "ab" + kArabic);
    EXPECT_EQ(pasted.size(), 1);

    edit->SetNoPaste(false);
    // A read-only edit also refuses the paste without raising the event.
    edit->setReadOnly(true);
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "ab" + kArabic);
    EXPECT_EQ(pasted.size(), 1);

    edit->setReadOnly(false);
    // An empty clipboard pastes nothing and fires no event.
    clipboard->clear();
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted.size(), 1);
}

TEST_F(EditTest, PasteCutShortByTheLengthLimitKeepsEarlierText) {
    Type(edit.get(), "hello");
    // The limit is set after typing, so "hello" uses 5 of the 7 characters.
    edit->setMaxLength(7);
    QApplication::clipboard()->setText("12345");
    QString reported;
    edit->OnPaste = [&](QObject*, const QString& text) { reported = text; };
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    // Only two of the five clipboard characters fit under the length limit.
    EXPECT_EQ(edit->Text(), "hello12");
    // The event reports the whole clipboard text, not just the part that was inserted.
    EXPECT_EQ(reported, "12345");
}

TEST_F(EditTest, UndoClearAndContextMenuGoThroughTheEvents) {
    int undos = 0, clears = 0;
    edit->OnUndo = [&](QObject*) { ++undos; };
    edit->OnClear = [&](QObject*) { ++clears; };
    Type(edit.get(), "abc");
    QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 1);
    // Only checks that undo changed the text; how much of the typing one undo removes is not fixed
    // here.
    EXPECT_NE(edit->Text(), "abc");

    edit->SetText("abc");
    edit->setSelection(0, 1);
    // ClearSelection deletes the selected first character and counts as a clear.
    edit->ClearSelection();
    EXPECT_EQ(edit->Text(), "bc");
    EXPECT_EQ(clears, 1);

    // The standard menu's Copy honours NoCopy too.
    edit->SetNoCopy(true);
    QApplication::clipboard()->setText("before");
    edit->selectAll();
    // The event is sent directly so the menu opens at a known point without moving a real pointer.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit.get(), &event);
    QMenu* menu = nullptr;
    // The popup is a top-level widget, so the visible QMenu among them is the one just opened.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    // The actions are looked up by the object names Qt gives to the standard line-edit menu
    // entries.
    QAction* copy = menu->findChild<QAction*>("edit-copy");
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    // The menu's Copy goes through the same NoCopy handling, leaving the clipboard empty.
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    QAction* del = menu->findChild<QAction*>("edit-delete");
    ASSERT_NE(del, nullptr);
    del->trigger();
    // Delete on the fully selected text counts as the second clear and empties the edit.
    EXPECT_EQ(clears, 2);
    EXPECT_TRUE(edit->Text().isEmpty());
    menu->close();
}

TEST_F(EditTest, NumberProperties) {
    // AsInteger rounds half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; surrounding
    // spaces are ignored, and empty or unreadable text gives 0.
    const struct { const char* text; int value; } cases[] = {
        {"2.5", 2}, {"3.5", 4}, {" 7 ", 7}, {"", 0}, {"abc", 0}, {"-2.5", -2},
    };
    for (const auto& c : cases) {
        edit->SetText(c.text);
        EXPECT_EQ(edit->AsInteger(), c.value) << c.text;
    }
    edit->SetText("a'b");
    // Non-numeric text is quoted for SQL, with the apostrophe turned into a CHAR(39) term between
    // quoted pieces.
    EXPECT_EQ(edit->AsSQLValue(), "'a' + CHAR(39) + 'b'");
    edit->SetAsInteger(42);  // ignored without NumbersOnly
    EXPECT_EQ(edit->Text(), "a'b");
    edit->SetNumbersOnly(true);
    edit->SetAsInteger(-42);
    EXPECT_EQ(edit->Text(), "-42");
    // With NumbersOnly on, SetAsInteger writes the number and AsSQLValue returns it bare, without
    // quotes.
    EXPECT_EQ(edit->AsSQLValue(), "-42");
}

TEST_F(EditTest, PublishedPropertiesReachTheSetters) {
    // QObject::setProperty returns true only for properties declared to the meta-object system, so
    // these asserts check that the names are published; the typed text then shows that the setters
    // ran.
    ASSERT_TRUE(edit->setProperty("NumbersOnly", true));
    ASSERT_TRUE(edit->setProperty("MaxNumber", 100.0));
    Type(edit.get(), "150");
    EXPECT_EQ(edit->Text(), "15");
    EXPECT_EQ(edit->property("AsInteger").toInt(), 15);
    ASSERT_TRUE(edit->setProperty("AutoBiDI", true));
    EXPECT_TRUE(edit->AutoBiDI());
}

// The hint is put into placeholderText only while the edit lacks focus.
TEST_F(EditTest, TextHintShowsOnlyWithoutFocus) {
    TOrvEdit other;
    other.show();
    edit->SetTextHint("Search");
    EXPECT_TRUE(edit->placeholderText().isEmpty());  // the edit has focus
    QApplication::setActiveWindow(&other);
    other.setFocus();
    // Focus changes are delivered through events, so pending events are processed before the
    // check.
    QApplication::processEvents();
    // Where focus cannot move, the expectation cannot be tested, so the test is skipped rather
    // than failed.
    if (edit->hasFocus()) GTEST_SKIP() << "focus cannot move on this platform";
    EXPECT_EQ(edit->placeholderText(), "Search");
}

TEST(MemoTest, ReturnsAreTypedAndScrollingIsReported) {
    TOrvCustomMemo memo;
    memo.resize(200, 60);
    memo.show();
    memo.setFocus();
    Type(&memo, "a");
    QTest::keyClick(&memo, Qt::Key_Return);
    Type(&memo, "b");
    // By default WantReturns lets Return insert a line break.
    EXPECT_EQ(memo.Text(), "a\nb");
    memo.SetWantReturns(false);
    QTest::keyClick(&memo, Qt::Key_Return);
    // With WantReturns off, neither Return nor Shift+Return adds a line.
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo.Text(), "a\nb");

    QString lines;
    // Fifty lines give the 60-pixel-high memo enough content to scroll.
    for (int i = 0; i < 50; ++i) lines += QString("line %1\n").arg(i);
    memo.SetText(lines);
    std::vector<int> positions;
    // The position arrives as a 16-bit value; storing it as int lets the comparisons below use
    // plain ints.
    memo.OnVScrollChange = [&](QObject*, std::int16_t position) { positions.push_back(position); };
    QScrollBar* bar = memo.verticalScrollBar();
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The page step is reported exactly once.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_GT(positions[0], 0);
    EXPECT_EQ(positions[0], bar->value());
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    // An action that cannot move the bar further still produces a report carrying the current
    // value, 0.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);  // at the top: still reported
    // The three entries come from the page step, the jump to the top and the extra step up.
    EXPECT_EQ(positions, (std::vector<int>{positions[0], 0, 0}));

    // A position beyond 16 bits is reported as the largest one, not wrapped.
    bar->setRange(0, 100000);
    bar->setValue(99990);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The new position is above 32767, so it is clamped to 32767 rather than wrapping to a
    // negative number.
    EXPECT_EQ(positions.back(), 32767);

    memo.SetRightToLeft(true);
    EXPECT_EQ(memo.layoutDirection(), Qt::RightToLeft);
    // The memo applies right-to-left through the document's default text option, which becomes
    // right-aligned.
    EXPECT_EQ(memo.document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
}

// Where the text is drawn: the box of the text colour in the rendered control.
template <class Edit>
QRect InkOf(Edit& e) {
    // Black text on white with a non-antialiased font makes every text pixel exactly black, so the
    // box of black pixels is the text's extent.
    QPalette pal = e.palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    e.setPalette(pal);
    e.setFont(CrispFont());
    return BoxOf(Render(e), clBlack);
}

// In a 300-pixel-wide control, left-to-right text starts left of the middle and right-to-left text
// starts right of it, for both the edit and the memo.
TEST(RightToLeftDrawing, TextMovesToTheRightEdge) {
    for (bool rtl : {false, true}) {
        TOrvEdit edit;
        edit.resize(300, 30);
        edit.SetText("abc");
        edit.SetRightToLeft(rtl);
        const QRect ink = InkOf(edit);
        ASSERT_FALSE(ink.isNull());
        EXPECT_EQ(ink.left() > 150, rtl) << "edit, right to left " << rtl;

        TOrvCustomMemo memo;
        memo.resize(300, 80);
        memo.SetText("abc");
        memo.SetRightToLeft(rtl);
        const QRect memoInk = InkOf(memo);
        ASSERT_FALSE(memoInk.isNull());
        EXPECT_EQ(memoInk.left() > 150, rtl) << "memo, right to left " << rtl;
    }
}

// NoKashida also strips the tatweel from text typed into the memo.
TEST(MemoTest, FiltersWorkOnTheMemoToo) {
    TOrvCustomMemo memo;
    memo.SetNoKashida(true);
    memo.show();
    Type(&memo, QString::fromUtf8("سـلام"));
    EXPECT_EQ(memo.Text(), QString::fromUtf8("سلام"));
}

}  // namespace
