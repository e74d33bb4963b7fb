#pragma once
// The message window's key table: moving among the keyboard positions, choosing with Enter
// or Space, Escape for Cancel and the Alt letters of both English and Arabic layouts.
#include "msgbox/MsgConsts.h"

namespace msgbox {

struct TMsgKeyState {
    unsigned Style = 0;
    int Current = 1;  // keyboard position, 1-based
    int Count = 1;    // keyboard positions
    int Result = 0;   // last chosen result code
};

enum class TMsgKeyAction {
    None,      // the key means nothing here
    Moved,     // Current changed
    Recorded,  // Result set (Help) and the window stays open
    Close,     // Result set and the window closes
};

// Applies one key press (a virtual-key code; letters are 'A'..'Z') to the state.
TMsgKeyAction MsgKeyDown(TMsgKeyState& state, int vk, bool alt);

// The Latin key ('A'..'Z') that types `ch` on the Arabic (101) layout, or 0, so Alt letters
// work whichever layout is active.
int LatinKeyOf(char16_t ch);

}  // namespace msgbox
