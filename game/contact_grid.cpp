#include "game/contact_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Cell sides start here and grow when the boxes spread over more cells than the grid holds.
constexpr double kWallCellSide = 64.0;
constexpr double kEnemyCellSide = 32.0;
constexpr int kMaxCells = 128 * 128;
// A box spanning more cells than this goes on the side list instead, which every query visits.
constexpr int kMaxCellsPerBox = 16;

// Widening of every box and query, so that rounding in the cell arithmetic can never leave out a pair
// that the exact test would find overlapping: boxes are a pixel larger in the grid than in the game.
double Slack(double centre, double half) {
    return 1.0 + 1e-9 * (std::fabs(centre) + std::fabs(half));
}

template <int kSlots> class SlotGrid {
  public:
    // Boxes come as centre and half sizes per slot; a slot with inUse false is left out.
    template <class BoxOf> void Build(int highWater, double cellSide, BoxOf boxOf) {
        for (int k = 0; k < extraCount_; ++k) onSide_[extras_[k]] = false;
        extraCount_ = 0;
        boxCount_ = 0;
        filedCount_ = 0;
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
        for (int slot = 0; slot <= highWater && slot < kSlots; ++slot) {
            filedCount_ = slot + 1;
            filed_[slot] = Extent::Nothing();
            double x, y, hw, hh;
            if (!boxOf(slot, &x, &y, &hw, &hh)) continue;
            Box& b = boxes_[boxCount_];
            b.slot = slot;
            b.extent = Extent::Around(x, y, hw, hh);
            filed_[slot] = b.extent;
            const Extent& box = b.extent;
            if (!box.Finite()) {
                extras_[extraCount_++] = slot;
                continue;
            }
            if (boxCount_ == 0) {
                minX = box.x0, maxX = box.x1, minY = box.y0, maxY = box.y1;
            } else {
                minX = std::min(minX, box.x0), maxX = std::max(maxX, box.x1);
                minY = std::min(minY, box.y0), maxY = std::max(maxY, box.y1);
            }
            ++boxCount_;
        }
        originX_ = minX;
        originY_ = minY;
        limitX_ = maxX;
        limitY_ = maxY;
        side_ = cellSide;
        // Boxes spread beyond any cell size that fits (only absurd coordinates do that) share one cell.
        cols_ = rows_ = 1;
        for (int doubling = 0; doubling < 2100; ++doubling, side_ *= 2.0) {
            const double cols = std::floor((maxX - minX) / side_) + 1.0;
            const double rows = std::floor((maxY - minY) / side_) + 1.0;
            if (cols * rows <= kMaxCells) {
                cols_ = static_cast<int>(cols);
                rows_ = static_cast<int>(rows);
                break;
            }
        }
        // Counting pass, then each cell's list filled in slot order, so a list is already ascending.
        const int cells = cols_ * rows_;
        for (int cell = 0; cell <= cells; ++cell) cellStart_[cell] = 0;
        int kept = 0;
        for (int i = 0; i < boxCount_; ++i) {
            Box& b = boxes_[i];
            CellRange(b.extent, &b.c0, &b.c1, &b.r0, &b.r1);
            if ((b.c1 - b.c0 + 1) * (b.r1 - b.r0 + 1) > kMaxCellsPerBox) {
                extras_[extraCount_++] = b.slot;
                continue;
            }
            for (int r = b.r0; r <= b.r1; ++r)
                for (int c = b.c0; c <= b.c1; ++c) ++cellStart_[r * cols_ + c + 1];
            boxes_[kept++] = b;
        }
        boxCount_ = kept;
        for (int cell = 0; cell < cells; ++cell) {
            cellStart_[cell + 1] += cellStart_[cell];
            fill_[cell] = cellStart_[cell];
        }
        for (int i = 0; i < boxCount_; ++i) {
            const Box& b = boxes_[i];
            for (int r = b.r0; r <= b.r1; ++r)
                for (int c = b.c0; c <= b.c1; ++c) entries_[fill_[r * cols_ + c]++] = b.slot;
        }
        // Unbounded boxes went on the side list before the oversized ones: two runs, each ascending.
        std::sort(extras_, extras_ + extraCount_);
        for (int k = 0; k < extraCount_; ++k) onSide_[extras_[k]] = true;
        built_ = true;
    }

    void Drop() { built_ = false; }
    bool Built() const { return built_; }

    // A slot that every query hands over from now on, wherever its box lies. The side list stays in
    // slot order and holds a slot once, however often it is put there.
    void AddExtra(int slot) {
        if (slot < 0 || slot >= kSlots || onSide_[slot]) return;
        int* end = extras_ + extraCount_;
        int* at = std::upper_bound(extras_, end, slot);
        std::memmove(at + 1, at, static_cast<std::size_t>(end - at) * sizeof *at);
        *at = slot;
        ++extraCount_;
        onSide_[slot] = true;
    }

    bool OnSide(int slot) const { return onSide_[slot]; }
    // Whether a box with this centre and these half sizes lies inside the one the slot was filed with,
    // so that the cells still find it.
    bool FiledAround(int slot, double x, double y, double hw, double hh) const {
        return slot < filedCount_ && filed_[slot].Holds(Extent::Around(x, y, hw, hh));
    }

    // A count of -1 asks for every slot: a query box without finite bounds may meet anything.
    SlotList Query(double x, double y, double hw, double hh) {
        const Extent q = Extent::Around(x, y, hw, hh);
        if (!q.Finite()) return SlotList{nullptr, -1};
        // The side list alone, as a copy: the list itself takes in the slots of enemies created or
        // refiled while the caller still reads it.
        if (boxCount_ == 0 || q.x1 < originX_ || q.x0 > limitX_ || q.y1 < originY_ || q.y0 > limitY_) {
            std::copy(extras_, extras_ + extraCount_, gathered_);
            return SlotList{gathered_, extraCount_};
        }
        int c0, c1, r0, r1;
        CellRange(q, &c0, &c1, &r0, &r1);
        // A cell's list changes only when the grid is built anew.
        if (c0 == c1 && r0 == r1 && extraCount_ == 0) {
            const int cell = r0 * cols_ + c0;
            return SlotList{entries_ + cellStart_[cell], cellStart_[cell + 1] - cellStart_[cell]};
        }
        // Several cells (and the side list): gather each slot once, then put them in slot order.
        if (++stamp_ == 0) {
            std::fill(seen_, seen_ + kSlots, 0u);
            stamp_ = 1;
        }
        int n = 0;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const int cell = r * cols_ + c;
                for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) Take(entries_[k], &n);
            }
        }
        for (int k = 0; k < extraCount_; ++k) Take(extras_[k], &n);
        if (n <= 24) {
            for (int i = 1; i < n; ++i) {
                const int v = gathered_[i];
                int j = i;
                for (; j > 0 && gathered_[j - 1] > v; --j) gathered_[j] = gathered_[j - 1];
                gathered_[j] = v;
            }
        } else {
            std::sort(gathered_, gathered_ + n);
        }
        return SlotList{gathered_, n};
    }

  private:
    // A box as the grid sees it, widened by the slack: [x0, x1] x [y0, y1].
    struct Extent {
        double x0, x1, y0, y1;
        static Extent Around(double x, double y, double hw, double hh) {
            hw = std::max(hw, 0.0) + Slack(x, hw);
            hh = std::max(hh, 0.0) + Slack(y, hh);
            return Extent{x - hw, x + hw, y - hh, y + hh};
        }
        // Holds nothing, not even itself.
        static Extent Nothing() {
            const double inf = std::numeric_limits<double>::infinity();
            return Extent{inf, -inf, inf, -inf};
        }
        bool Finite() const {
            return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
        }
        // Written so that a NaN anywhere answers false.
        bool Holds(const Extent& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    };
    struct Box {
        int slot;
        Extent extent;
        int c0, c1, r0, r1;
    };

    // Cells covering the extent, clamped to the grid: everything in the grid lies inside it.
    void CellRange(const Extent& e, int* c0, int* c1, int* r0, int* r1) const {
        *c0 = Cell(e.x0 - originX_, cols_);
        *c1 = Cell(e.x1 - originX_, cols_);
        *r0 = Cell(e.y0 - originY_, rows_);
        *r1 = Cell(e.y1 - originY_, rows_);
    }
    int Cell(double offset, int cells) const {
        const double c = std::floor(offset / side_);
        if (!(c >= 0.0)) return 0;
        if (c >= cells - 1) return cells - 1;
        return static_cast<int>(c);
    }
    void Take(int slot, int* n) {
        if (seen_[slot] == stamp_) return;
        seen_[slot] = stamp_;
        gathered_[(*n)++] = slot;
    }

    bool built_ = false;
    Box boxes_[kSlots];
    int boxCount_ = 0;
    double originX_ = 0.0, originY_ = 0.0, limitX_ = 0.0, limitY_ = 0.0, side_ = 1.0;
    int cols_ = 1, rows_ = 1;
    int cellStart_[kMaxCells + 1];
    int fill_[kMaxCells];
    int entries_[kSlots * kMaxCellsPerBox];
    int extras_[kSlots];
    int extraCount_ = 0;
    bool onSide_[kSlots] = {};
    // Each slot's box as it was filed at the build; slots at and above filedCount_ were not looked at.
    Extent filed_[kSlots];
    int filedCount_ = 0;
    std::uint32_t seen_[kSlots] = {};
    std::uint32_t stamp_ = 0;
    int gathered_[kSlots];
};

bool gGridsInUse = true;
SlotGrid<kWallSlots> gWallGrid;
SlotGrid<kEnemySlots> gEnemyGrid;
double gSpriteBeyondHitX = 0.0, gSpriteBeyondHitY = 0.0;

// With no grid to ask, every slot up to the high-water index is a candidate: the plain scan.
SlotList EverySlot(int highWater, int slots) {
    constexpr int kMost = kEnemySlots > kWallSlots ? kEnemySlots : kWallSlots;
    static int everySlot[kMost];
    static bool filled = false;
    if (!filled) {
        for (int i = 0; i < kMost; ++i) everySlot[i] = i;
        filled = true;
    }
    const int n = highWater + 1 < slots ? highWater + 1 : slots;
    return SlotList{everySlot, n < 0 ? 0 : n};
}

// Whether the enemy grid still hands over this slot to every query its hit box or its sprite box could
// meet where the enemy stands now.
bool EnemyStillFiled(int slot) {
    if (gEnemyGrid.OnSide(slot)) return true;
    const EnemyPool& e = gGame.enemies;
    const double hw = e.hitHalfWidth[slot];
    const double hh = e.hitHalfHeight[slot];
    return e.halfWidth[slot] - std::max(hw, 0.0) <= gSpriteBeyondHitX &&
           e.halfHeight[slot] - std::max(hh, 0.0) <= gSpriteBeyondHitY &&
           gEnemyGrid.FiledAround(slot, e.x[slot], e.y[slot], hw, hh);
}

void BuildWallGrid() {
    const WallPool& w = gGame.walls;
    gWallGrid.Build(w.highWater, kWallCellSide, [&w](int slot, double* x, double* y, double* hw, double* hh) {
        if (w.active[slot] != 1) return false;
        *x = w.x[slot], *y = w.y[slot], *hw = w.halfWidth[slot], *hh = w.halfHeight[slot];
        return true;
    });
}

} // namespace

void SetContactGridsInUse(bool inUse) {
    gGridsInUse = inUse;
    InvalidateWallGrid();
    gEnemyGrid.Drop();
}

bool ContactGridsInUse() {
    return gGridsInUse;
}

void InvalidateWallGrid() {
    gWallGrid.Drop();
}

void BeginEnemyGridPass(EnemyGridUse use) {
    if (!gGridsInUse) return;
    const EnemyPool& e = gGame.enemies;
    gSpriteBeyondHitX = 0.0;
    gSpriteBeyondHitY = 0.0;
    gEnemyGrid.Build(
        e.highWater, kEnemyCellSide, [&e, use](int slot, double* x, double* y, double* hw, double* hh) {
            if (e.active[slot] != 1) return false;
            *x = e.x[slot], *y = e.y[slot];
            *hw = e.hitHalfWidth[slot], *hh = e.hitHalfHeight[slot];
            // The grid holds hit boxes; a sprite query is widened by the most any sprite box reaches
            // beyond its hit box.
            gSpriteBeyondHitX = std::max(gSpriteBeyondHitX, e.halfWidth[slot] - std::max(*hw, 0.0));
            gSpriteBeyondHitY = std::max(gSpriteBeyondHitY, e.halfHeight[slot] - std::max(*hh, 0.0));
            if (use == EnemyGridUse::kMoving) {
                // A minion's step in an update is at most its speed on each axis: filed with that reach
                // it stays where the grid finds it, and NoteEnemyMoved rarely has to file it again.
                const double reach = std::fabs(e.speed[slot]);
                *hw = std::max(*hw, 0.0) + reach;
                *hh = std::max(*hh, 0.0) + reach;
            }
            return true;
        });
}

void EndEnemyGridPass() {
#ifndef NDEBUG
    // A move that was not told to NoteEnemyMoved can make a query miss the enemy. Such a miss changes
    // results only now and then; a debug build stops at the end of the pass where it happened instead.
    if (gEnemyGrid.Built()) {
        const EnemyPool& e = gGame.enemies;
        for (int slot = 0; slot <= e.highWater && slot < kEnemySlots; ++slot)
            assert((e.active[slot] != 1 || EnemyStillFiled(slot)) && "an enemy moved past the grid unseen");
    }
#endif
    gEnemyGrid.Drop();
}

void NoteEnemyCreated(int slot) {
    if (gEnemyGrid.Built()) gEnemyGrid.AddExtra(slot);
}

void NoteEnemyMoved(int slot) {
    if (!gEnemyGrid.Built() || slot < 0 || slot >= kEnemySlots) return;
    if (!EnemyStillFiled(slot)) gEnemyGrid.AddExtra(slot);
}

SlotList WallCandidates(double x, double y, double halfWidth, double halfHeight) {
    if (!gGridsInUse) return EverySlot(gGame.walls.highWater, kWallSlots);
    if (!gWallGrid.Built()) BuildWallGrid();
    const SlotList near = gWallGrid.Query(x, y, halfWidth, halfHeight);
    return near.count >= 0 ? near : EverySlot(gGame.walls.highWater, kWallSlots);
}

SlotList EnemyCandidates(double x, double y, double halfWidth, double halfHeight) {
    if (!gEnemyGrid.Built()) return EverySlot(gGame.enemies.highWater, kEnemySlots);
    const SlotList near = gEnemyGrid.Query(x, y, halfWidth, halfHeight);
    return near.count >= 0 ? near : EverySlot(gGame.enemies.highWater, kEnemySlots);
}

SlotList EnemySpriteCandidates(double x, double y, double halfWidth, double halfHeight) {
    if (!gEnemyGrid.Built()) return EverySlot(gGame.enemies.highWater, kEnemySlots);
    const SlotList near =
        gEnemyGrid.Query(x, y, halfWidth + gSpriteBeyondHitX, halfHeight + gSpriteBeyondHitY);
    return near.count >= 0 ? near : EverySlot(gGame.enemies.highWater, kEnemySlots);
}
