#include "OrvEdit.h"

TOrvEdit::TOrvEdit(QWidget* parent) : TOrvCustomEdit(parent) {}
