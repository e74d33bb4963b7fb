/*
 * Sorts a column's rows on a worker thread that the constructor starts. Run reads each row's text
 * once into TSortTexts, orders the grid rows with SortRowOrder, then maps that order back to
 * source rows. A stop request or running out of memory leaves both results empty. The destructor
 * sets Stop and joins, so the thread never outlives the members it reads.
 */
#include "grid/SortJob.h"
#include "grid/SortTexts.h"
#include "grid/uGridSort.h"

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

TSortJob::TSortJob(std::shared_ptr<const TCellSource> source, int column, std::vector<int> rows, int fixedRows,
                   bool ascending)
    : Source(std::move(source)), Column(column), Rows(std::move(rows)), FixedRows(fixedRows), Ascending(ascending) {
    // Started in the body, after every member is initialised, so Run sees them whole.
    Worker = std::thread([this] { Run(); });
}

TSortJob::~TSortJob() {
    Stop.store(true, std::memory_order_relaxed);
    if (Worker.joinable()) Worker.join();
}

void TSortJob::Run() {
    try {
        const TSortTexts texts(Rows.size(), [this](std::size_t i, std::u16string& scratch) {
            return Source->Text(Column, Rows[i], scratch);
        }, &Stop);
        Order = SortRowOrder(FixedRows, texts.Views(), Ascending, &Stop);
        // Worked out here, not on the window's thread: millions of scattered reads.
        LogicalOrder.resize(Order.size());
        // Order counts grid rows from FixedRows, so subtracting FixedRows indexes Rows: with
        // FixedRows 1, Order[i] = 3 takes Rows[2].
        for (std::size_t i = 0; i < Order.size(); ++i) LogicalOrder[i] = Rows[std::size_t(Order[i] - FixedRows)];
    } catch (const TSortStopped&) {
        Order.clear();
        LogicalOrder.clear();
    } catch (const std::bad_alloc&) {
        Order.clear();
        LogicalOrder.clear();
        NoMemory = true;
    } catch (const std::length_error&) {
        Order.clear();
        LogicalOrder.clear();
        NoMemory = true;
    }
    // Release pairs with Finished's acquire, so Order, LogicalOrder and NoMemory written above are
    // seen whole.
    Done.store(true, std::memory_order_release);
}
