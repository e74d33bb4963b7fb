/*
 * Keeps the sizes of a run of sections in one of two forms: uniform, where count_ and default_
 * alone describe every section, or dense, where sizes_ holds one size per section and tree_ holds
 * a Fenwick tree of their prefix sums. Changes that reshape sizes_ only set dirty_, and the tree
 * is rebuilt in one linear pass the next time Offset or IndexAt needs a sum. A single SetSize on a
 * clean tree patches it in place through Add. SetDefaultSize drops every per-section size and
 * returns to the uniform form.
 */
#include "platform/GridGeometry.h"

#include <algorithm>
using std::size_t;

void TSectionSizes::SetCount(int n) {
    if (n < 0) n = 0;
    count_ = n;
    // In the uniform form count_ is the whole state, so nothing is stored for the new sections.
    if (uniform_) return;
    sizes_.resize(size_t(n), default_);
    dirty_ = true;
}

void TSectionSizes::SetDefaultSize(int size) {
    default_ = size;
    uniform_ = true;
    sizes_ = {};
    tree_ = {};
    dirty_ = true;
}

void TSectionSizes::MakeDense() {
    sizes_.assign(size_t(count_), default_);
    uniform_ = false;
    dirty_ = true;
}

void TSectionSizes::SetSize(int i, int size) {
    if (i < 0 || i >= Count()) return;
    if (uniform_) {
        if (size == default_) return;
        MakeDense();
    }
    int old = sizes_[size_t(i)];
    if (old == size) return;
    sizes_[size_t(i)] = size;
    // A dirty tree will be rebuilt from sizes_ anyway, so only a clean one takes the delta; for
    // example, 24 becoming 30 adds 6 to each node that covers i.
    if (!dirty_) Add(i, std::int64_t(size) - old);
}

void TSectionSizes::Erase(int i) {
    if (i < 0 || i >= Count()) return;
    --count_;
    if (uniform_) return;
    sizes_.erase(sizes_.begin() + i);
    dirty_ = true;
}

void TSectionSizes::Move(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return;
    if (uniform_) return;
    int v = sizes_[size_t(from)];
    sizes_.erase(sizes_.begin() + from);
    sizes_.insert(sizes_.begin() + to, v);
    dirty_ = true;
}

void TSectionSizes::Rebuild() const {
    size_t n = sizes_.size();
    tree_.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += sizes_[i - 1];
        // i & (~i + 1) is the lowest set bit of i, so this is the next node whose range covers i;
        // for example, i = 6 gives 6 + 2 = 8. Each node passes its total up once, which makes the
        // build linear.
        size_t parent = i + (i & (~i + 1));
        if (parent <= n) tree_[parent] += tree_[i];
    }
    dirty_ = false;
}

void TSectionSizes::Add(int i, std::int64_t delta) const {
    for (size_t k = size_t(i) + 1; k < tree_.size(); k += k & (~k + 1)) tree_[k] += delta;
}

std::int64_t TSectionSizes::Offset(int i) const {
    if (i > Count()) i = Count();
    if (uniform_) return std::int64_t(i < 0 ? 0 : i) * default_;
    if (dirty_) Rebuild();
    std::int64_t sum = 0;
    // Stripping the lowest set bit walks disjoint ranges that together make [0, i); for example, i
    // = 6 sums tree_[6] (sections 4..5) and tree_[4] (sections 0..3).
    for (size_t k = size_t(i < 0 ? 0 : i); k > 0; k -= k & (~k + 1)) sum += tree_[k];
    return sum;
}

int TSectionSizes::IndexAt(std::int64_t pos) const {
    if (pos < 0) return -1;
    if (uniform_) {
        // With a size of zero or less, no offset is ever passed, so any pos counts as past the
        // end.
        if (default_ <= 0) return Count();
        return int(std::min<std::int64_t>(pos / default_, Count()));
    }
    if (dirty_) Rebuild();
    size_t n = sizes_.size(), idx = 0, step = 1;
    while (step * 2 <= n) step *= 2;
    // Binary descent: largest idx whose prefix sum is <= pos.
    for (; step > 0; step /= 2) {
        // Each step tries to skip a whole node of the tree; with sizes 24, 24, 30 and pos 50,
        // tree_[2] = 48 is taken (idx 2, pos 2) and tree_[3] = 30 is not, so the result is 2.
        // Because of <=, a pos exactly on a boundary belongs to the next section.
        if (idx + step <= n && tree_[idx + step] <= pos) {
            idx += step;
            pos -= tree_[idx];
        }
    }
    return int(idx);
}
