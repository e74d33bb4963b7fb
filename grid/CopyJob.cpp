/*
 * Runs the copy on the worker thread the constructor starts. A measuring pass sizes the text, then
 * a writing pass fills Text or the room Buffer returns. Both passes read cells through one lambda
 * that checks StopFlag and stores Progress at every 1024th row, and a stop unwinds through
 * TCopyStopped. Done is stored last with release order, so a caller that sees Finished() can read
 * Text, Written and NoMemory.
 */
#include "grid/CopyJob.h"
#include "grid/GridClipboard.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace {
// Thrown only within Run to leave both passes at once; Run catches it.
struct TCopyStopped {};
} // namespace

TCopyJob::TCopyJob(std::shared_ptr<const TCellSource> source, std::vector<int> rows, std::vector<int> cols,
                   TPlainFn plain, TBufferFn buffer)
    : Source(std::move(source)), Rows(std::move(rows)), Cols(std::move(cols)), Plain(std::move(plain)),
      Buffer(std::move(buffer)) {
    // Worker is the last member, so every other member is set before Run starts.
    Worker = std::thread([this] { Run(); });
}

TCopyJob::~TCopyJob() {
    // Stop comes before the join, so a running copy ends at its next check instead of finishing.
    Stop();
    if (Worker.joinable()) Worker.join();
}

void TCopyJob::Run() {
    try {
        // The block's own numbering: row i of the text is source row Rows[i], column k is Cols[k].
        std::vector<int> cols(Cols.size());
        for (std::size_t k = 0; k < cols.size(); ++k) cols[k] = int(k);
        std::u16string scratch;  // each text is used before the next one is read
        // Measured first, then written, in one allocation: each pass is half the progress.
        const auto cellOfPass = [this, &scratch](long long passStart) {
            return [this, &scratch, passStart](int k, int i) {
                if (k == 0 && (i & 1023) == 0) {
                    if (StopFlag.load(std::memory_order_relaxed)) throw TCopyStopped();
                    // With 1000 rows, row 512 of the writing pass reports 500 + 256 = 756.
                    Progress.store(passStart + i / 2, std::memory_order_relaxed);
                }
                return Source->Text(Cols[std::size_t(k)], Rows[std::size_t(i)], scratch);
            };
        };
        const int last = int(Rows.size()) - 1;
        if (last >= 0) {
            std::vector<std::uint8_t> marks;
            const std::size_t bound = GridClipboard::CopyTextBound(cols, 0, last, cellOfPass(0), &marks);
            char16_t* out = nullptr;
            if (Buffer) {
                out = Buffer(bound);
            } else {
                Text.resize(bound);
                out = Text.data();
            }
            Written = GridClipboard::WriteCopyText(out, cols, 0, last, cellOfPass(RowCount() / 2), Plain, &marks);
            if (!Buffer) Text.resize(Written);
        }
        Progress.store(RowCount(), std::memory_order_relaxed);
    } catch (const TCopyStopped&) {
        Text.clear();
        Written = 0;
    } catch (const std::bad_alloc&) {
        Text = std::u16string();
        Written = 0;
        NoMemory = true;
    } catch (const std::length_error&) {
        Text = std::u16string();
        Written = 0;
        NoMemory = true;
    }
    Done.store(true, std::memory_order_release);
}
