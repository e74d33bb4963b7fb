#pragma once
// TDetailsView: read-only, selectable text laid out from detail lines (headings in bold,
// field names muted). Used by the Unit Details panel and the File Properties dialog.
#include "app/DetailsText.h"

#include <QTextEdit>

class TDetailsView : public QTextEdit {
    Q_OBJECT
public:
    explicit TDetailsView(QWidget* parent = nullptr);
    // Replaces what is shown; the view returns to the top. False, and the view empty, when
    // there is no room to lay the lines out: the caller says memory ran out.
    bool SetLines(const TDetailLines& Lines);

protected:
    // Copy and Select All act on this text, not on the window's table.
    bool event(QEvent* e) override;
};
