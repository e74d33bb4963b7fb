#pragma once
// The multi-line in-house edit.
#include "controls/OrvEditBase.h"

class TOrvCustomMemo : public TOrvEditBase<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TOrvCustomMemo(QWidget* parent = nullptr);
};
