#include "grid/SortJob.h"
#include "grid/uGridSort.h"

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

TSortJob::TSortJob(std::shared_ptr<const TCellSource> source, int column, std::vector<int> rows, int fixedRows,
                   bool ascending)
    : Source(std::move(source)), Column(column), Rows(std::move(rows)), FixedRows(fixedRows), Ascending(ascending) {
    Worker = std::thread([this] { Run(); });
}

TSortJob::~TSortJob() {
    Stop.store(true, std::memory_order_relaxed);
    if (Worker.joinable()) Worker.join();
}

void TSortJob::Run() {
    try {
        // Each text must stay valid for the whole sort: the ones the source widens into the
        // scratch buffer are copied into one arena, the others are views of the source.
        const std::size_t n = Rows.size();
        std::vector<std::u16string_view> texts(n);
        std::vector<std::pair<std::size_t, std::size_t>> inArena; // (row index, offset)
        std::u16string arena, scratch;
        for (std::size_t i = 0; i < n; ++i) {
            if ((i & 4095) == 0 && Stop.load(std::memory_order_relaxed)) throw TSortStopped();
            const std::u16string_view v = Source->Text(Column, Rows[i], scratch);
            const char16_t* base = scratch.data();
            if (!v.empty() && v.data() >= base && v.data() <= base + scratch.capacity()) {
                inArena.emplace_back(i, arena.size());
                arena.append(v);
            }
            texts[i] = v;
        }
        for (const auto& [i, offset] : inArena) texts[i] = std::u16string_view(arena).substr(offset, texts[i].size());
        Order = SortRowOrder(FixedRows, texts, Ascending, &Stop);
        // Worked out here, not on the window's thread: millions of scattered reads.
        LogicalOrder.resize(Order.size());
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
    Done.store(true, std::memory_order_release);
}
