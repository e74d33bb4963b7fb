/*
 * Turns one key press into a change of TMsgKeyState and tells the caller what to do next.
 * MsgKeyDown handles Escape, the arrow keys, Tab, Enter and Space itself, and passes Alt letters
 * to AltLetter, which accepts only letters of buttons the style shows. Results come from the
 * layout functions, so keys and clicks give the same codes. LatinKeyOf lets a caller turn a typed
 * character into a Latin key first.
 */
#include "msgbox/MsgKeys.h"

#include "msgbox/MsgLayout.h"

namespace msgbox {

namespace {

// Help is recorded without closing, so the window stays open after it; any other result closes.
TMsgKeyAction Choose(TMsgKeyState& s, int result) {
    s.Result = result;
    return result == IDHELP ? TMsgKeyAction::Recorded : TMsgKeyAction::Close;
}

// The Alt letter pairs: the English accelerator and the key of the Arabic one.
TMsgKeyAction AltLetter(TMsgKeyState& s, int vk) {
    struct Row { int a, b; TMsgButton button; };
    static constexpr Row rows[] = {
        {'A', 'S', TMsgButton::Abort}, {'R', 'U', TMsgButton::Retry},
        {'I', 'O', TMsgButton::Ignore}, {'Y', 'K', TMsgButton::Yes},
        {'N', 'G', TMsgButton::No},
    };
    // A letter for a button the style does not show, such as Y under OK/Cancel, falls through to
    // None.
    for (const auto& r : rows)
        if ((vk == r.a || vk == r.b) && LayoutShows(s.Style, r.button))
            return Choose(s, ButtonResult(r.button));
    if ((vk == 'H' || vk == 'J') && (s.Style & MB_HELP)) return Choose(s, IDHELP);
    return TMsgKeyAction::None;
}

}  // namespace

TMsgKeyAction MsgKeyDown(TMsgKeyState& s, int vk, bool alt) {
    if (vk == VK_ESCAPE) {
        if (!EscapeCancels(s.Style)) return TMsgKeyAction::None;
        s.Result = IDCANCEL;
        return TMsgKeyAction::Close;
    }
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        // Wraps around: with Count 4, Left from position 1 goes to 4.
        if (--s.Current < 1) s.Current = s.Count;
        return TMsgKeyAction::Moved;
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN:
        // Tab moves forward like Right; from position Count it returns to 1.
        if (++s.Current > s.Count) s.Current = 1;
        return TMsgKeyAction::Moved;
    case VK_RETURN:
    case VK_SPACE: {
        // A position past Help (only reachable from the default-button bits) keeps the result.
        s.Result = PositionResult(s.Style, s.Current, s.Result);
        return s.Result == IDHELP ? TMsgKeyAction::Recorded : TMsgKeyAction::Close;
    }
    default: break;
    }
    return alt ? AltLetter(s, vk) : TMsgKeyAction::None;
}

// Linear search of the table; a character not in it gives 0.
int LatinKeyOf(char16_t ch) {
    // Arabic (101): the letters of the keys A..Z (B types lam-alef, two letters: left out).
    static constexpr struct { char16_t ch; char key; } map[] = {
        {u'\u0634', 'A'}, {u'\u0624', 'C'}, {u'\u064A', 'D'}, {u'\u062B', 'E'},
        {u'\u0628', 'F'}, {u'\u0644', 'G'}, {u'\u0627', 'H'}, {u'\u0647', 'I'},
        {u'\u062A', 'J'}, {u'\u0646', 'K'}, {u'\u0645', 'L'}, {u'\u0629', 'M'},
        {u'\u0649', 'N'}, {u'\u062E', 'O'}, {u'\u062D', 'P'}, {u'\u0636', 'Q'},
        {u'\u0642', 'R'}, {u'\u0633', 'S'}, {u'\u0641', 'T'}, {u'\u0639', 'U'},
        {u'\u0631', 'V'}, {u'\u0635', 'W'}, {u'\u0621', 'X'}, {u'\u063A', 'Y'},
        {u'\u0626', 'Z'},
    };
    for (const auto& m : map)
        if (m.ch == ch) return m.key;
    return 0;
}

}  // namespace msgbox
