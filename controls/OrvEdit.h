#pragma once
// The edit placed on forms: the single-line edit with everything made available.
#include "OrvCustomEdit.h"

class TOrvEdit : public TOrvCustomEdit {
    Q_OBJECT
public:
    explicit TOrvEdit(QWidget* parent = nullptr);
};
