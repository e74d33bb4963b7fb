#pragma once
// TChecksPanel: the dock that runs the quality checks over the document shown and lists
// each check with the number of units it found; choosing one narrows the table to those
// units (with the filter bar's text). Hidden, it does nothing: the checks run when it is
// shown, on a thread of their own, and again when the document or the source changes.
#include <QDockWidget>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QTimer;
class TChecksJob;
class TOrvGrid;
class TRowNarrowing;
class TTmxCellSource;

class TChecksPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit TChecksPanel(QWidget* parent = nullptr);
    ~TChecksPanel() override;

    QComboBox* cmb_Source = nullptr;  // the source language
    QListWidget* lst_Checks = nullptr; // "All units", then each check with its count
    QLabel* lbl_Status = nullptr;      // running, or how many findings

    // The table to narrow and the document to check (null grid: checked, nothing narrowed).
    void SetGrid(TOrvGrid* Grid, std::shared_ptr<const TTmxCellSource> Source);
    // The table is whole and still: checks asked for while it was read or sorted run now.
    void WorkEnded();
    // Checks the document again with the source chosen.
    void Run();
    bool Running() const { return Job != nullptr; }
    // The check chosen (its index among TCheck), or -1 for every unit.
    int Chosen() const;
    // The user put the panel away: it narrows nothing, and its checks stop.
    void Withdraw();
    // Time between two looks at a run.
    int SliceMs = 10;

    // True while the table is read or sorted: the checks then wait.
    std::function<bool()> Busy;
    // Where the chosen check meets the filter bar (null: the panel alone narrows the table).
    TRowNarrowing* Narrowing = nullptr;

signals:
    // The user closed the panel with its own button.
    void Closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void LookAtRun();
    void ShowChosen();
    void ShowCounts(bool known);
    void Forget();

    QPointer<TOrvGrid> Grid;
    std::shared_ptr<const TTmxCellSource> Source;
    std::unique_ptr<TChecksJob> Job;
    std::vector<std::unique_ptr<TChecksJob>> Retiring;
    QTimer* Slices = nullptr;
    // Per check, the rows it keeps (by row of the source); empty before a run ends.
    std::vector<std::vector<char>> Rows;
    std::vector<size_t> Counts;
    bool Stale = true;     // the results shown are not of this document and source
    bool Deferred = false; // asked for while the table was busy
    bool ChoiceDeferred = false; // a check chosen while the table was sorted
};
