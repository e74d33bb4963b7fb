#pragma once
// The in-house controls: edits, label and panel.
#include "controls/OrvCustomEdit.h"
#include "controls/OrvCustomMemo.h"
#include "controls/OrvEdit.h"
#include "controls/OrvLabel.h"
#include "controls/OrvPanel.h"
