/*
 * Builds the form edit, which behaves exactly as the single-line edit.
 */
#include "controls/OrvEdit.h"

TOrvEdit::TOrvEdit(QWidget* parent) : TOrvCustomEdit(parent) {}
