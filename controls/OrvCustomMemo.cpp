/*
 * Builds the multi-line edit; all its behaviour comes from the shared template.
 */
#include "controls/OrvCustomMemo.h"

TOrvCustomMemo::TOrvCustomMemo(QWidget* parent) : TOrvEditBase<QPlainTextEdit>(parent) {}
