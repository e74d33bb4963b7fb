#pragma once
// The program's message-box functions. Each shows its own TfrmMsg modally and returns the
// chosen result code (IDOK, IDYES, ...), or 0 when the window was closed without a choice
// or could not be shown. Style flags and codes are those of the Windows message box.
#include "msgbox/MsgConsts.h"

#include <QString>
#include <functional>

class TfrmMsg;

// Settings a caller may set before a call; zero at start.
extern int MsgColor;  // background colour of the next windows; 0 keeps white
extern int MsgLeft;   // one-shot top-left corner for MsgBox, used when MsgLeft > 0
extern int MsgTop;

// The program's title, the caption of MsgInfo and MsgInfoRight windows. Kept here rather
// than as the GUI's display name, which the platform would append to every window title.
// Until set, the application's display name.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// `owner` is accepted for the familiar signature and not used.
int MsgBox(int owner, const QString& text, const QString& caption, unsigned style);
// An information message with Arabic buttons, right-aligned and right-to-left.
int MsgInfoRight(const QString& text);
// An information message with an OK button.
int MsgInfo(const QString& text);
// A question with Yes and No; IDYES or IDNO (the close image gives IDNO).
int MsgYesNo(const QString& text, const QString& caption);

namespace msgbox {
// Called with each filled and laid-out window just before it is shown modally; lets tests
// act on the window. An exception thrown here is a failure like any other (result 0).
extern std::function<void(TfrmMsg&)> BeforeShow;
}  // namespace msgbox
