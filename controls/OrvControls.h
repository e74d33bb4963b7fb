#pragma once
// The in-house controls: edits, label and panel.
#include "OrvCustomEdit.h"
#include "OrvCustomMemo.h"
#include "OrvEdit.h"
#include "OrvLabel.h"
#include "OrvPanel.h"
