/*
 * Runs FindScan over the snapshot on a worker thread, mapping each shown column and row to the
 * source's cell; the destructor sets Stop and joins.
 */
#include "app/FindJob.h"
#include "app/FindScan.h"

#include <utility>

namespace {
struct TFindStopped {};
} // namespace

TFindJob::TFindJob(std::shared_ptr<const TCellSource> source, TRowsSnapshot rows, std::vector<int> cols,
                   int firstRow, int startCol, std::u16string_view text)
    : Source(std::move(source)), Rows(std::move(rows)), Cols(std::move(cols)), FirstRow(firstRow), StartCol(startCol),
      Needle(text) {
    Worker = std::thread([this] {
        std::u16string scratch;
        int lastRow = -1;
        // FindScan's own numbering: columns as shown, rows FirstRow.. as shown.
        const auto matches = [&](int c, int r) {
            // Stop and progress are checked once per row, not per cell, so a stop takes effect at
            // the next row's first cell.
            if (r != lastRow) {
                lastRow = r;
                // FindScan has no way to stop, so the throw unwinds out of it and the catch
                // reports nothing found.
                if (Stop.load(std::memory_order_relaxed)) throw TFindStopped();
                Progress.store(r - FirstRow, std::memory_order_relaxed);
            }
            return Needle.FoundIn(Source->Text(Cols[std::size_t(c)], Rows[std::size_t(r - FirstRow)], scratch));
        };
        try {
            FoundCell = FindScan(StartCol, FirstRow, int(Cols.size()), FirstRow + int(Rows.size()), matches, Col, Row);
        } catch (const TFindStopped&) {
            FoundCell = false;
        }
        Done.store(true, std::memory_order_release);
    });
}

TFindJob::~TFindJob() {
    Stop.store(true, std::memory_order_relaxed);
    if (Worker.joinable()) Worker.join();
}
