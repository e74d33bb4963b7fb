#pragma once
// TPropertiesDialog: File > "Properties...", the open file's facts and header, read-only.
// The words per language are counted on a thread of their own and shown once counted.
#include <QDialog>

#include <memory>

class QTimer;
class TDetailsView;
class TTmxStore;
class TWordCountJob;

class TPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    TPropertiesDialog(std::shared_ptr<const TTmxStore> Store, QWidget* parent);
    ~TPropertiesDialog() override;
    TDetailsView* View() const { return Text; }
    // Whether the words are still being counted, or counted and not yet shown.
    bool Counting() const;

private:
    void LookAtCount();

    std::shared_ptr<const TTmxStore> Units;
    TDetailsView* Text = nullptr;
    std::unique_ptr<TWordCountJob> Job;
    QTimer* Poll = nullptr;
};
