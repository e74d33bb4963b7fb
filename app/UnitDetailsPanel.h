#pragma once
// TUnitDetailsPanel: the dock at the window's right that shows the table's current unit in
// full, and the variant of the current language column. It follows the table by itself:
// every move of the current cell, sort or change of the rows shown repaints the table,
// and a repaint is when the panel looks whether the unit under the cursor changed.
#include <QDockWidget>
#include <QPointer>

#include <memory>

class TDetailsView;
class TOrvGrid;
class TTmxCellSource;
struct TRowOrder;

class TUnitDetailsPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit TUnitDetailsPanel(QWidget* parent = nullptr);
    // The table the panel follows, the document it shows and the order its rows are shown
    // in (null: none; the panel empties).
    void SetGrid(TOrvGrid* Grid, std::shared_ptr<const TTmxCellSource> Source, std::shared_ptr<const TRowOrder> Order);
    TDetailsView* View() const { return Text; }

signals:
    // The user closed the panel with its own button.
    void Closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Schedule();
    void Refresh();

    TDetailsView* Text = nullptr;
    QPointer<TOrvGrid> Grid;
    std::shared_ptr<const TTmxCellSource> Source;
    std::shared_ptr<const TRowOrder> Order;
    bool Scheduled = false;
    // What is shown: the store, unit index and language column; a change of any refreshes.
    const void* ShownStore = nullptr;
    long long ShownUnit = -1;
    long ShownLanguage = -1;
};
