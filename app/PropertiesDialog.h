#pragma once
// TPropertiesDialog: File > "Properties...", the open file's facts and header, read-only.
#include <QDialog>

class TDetailsView;
class TTmxStore;

class TPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    TPropertiesDialog(const TTmxStore& Store, QWidget* parent);
    TDetailsView* View() const { return Text; }

private:
    TDetailsView* Text = nullptr;
};
