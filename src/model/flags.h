// The flags on a stock's figures, with their bounds: the Port list's table
// line tests the price against the day before, the volume against its
// average, the ratios against 1, the change since buying and the price
// against break-even and its ten-week average; the printout marks strong
// moves. Each is a pure function of the stock's figures, computed by the
// indicators. The screen turns a flag into its colours, the page into its
// mark and words, the printer into its byte.
#pragma once

#include "model/portfolio.h"

namespace sevranto::flags {

// Bounds of a strong move, as factors of the figure compared with.
constexpr float priceUp = 1.04f;
constexpr float priceDown = 0.96f;
constexpr float volumeUp = 1.75f;
constexpr float volumeDown = 0.5f;
constexpr float netUp = 1.15f;
constexpr float netDown = 0.85f;
// Bounds of the change since buying, in percent, and of PSR and P/BV.
constexpr float gain = 15.0f;
constexpr float loss = -15.0f;
constexpr float ratioBound = 1.0f;

enum class Flag { none, rise, strongRise, fall, strongFall, bigLoss };

// The table line's flags of one stock. Each column's tests are made in
// the screen's order, a later one that holds overriding an earlier; all
// are strict but those since buying, which include their bound. A figure
// with no number on either side of a test fails it.
struct StockFlags {
    Flag timeliness = Flag::none;  // price above its ten-week average
    Flag price = Flag::none;       // against the day before, on Cur and Chg
    Flag volume = Flag::none;      // against the five-day average
    Flag psr = Flag::none;         // below or above 1
    Flag priceToBook = Flag::none;
    Flag sinceBuy = Flag::none;  // 15 % up or down since buying
    Flag net = Flag::none;       // price against break-even
    bool operator==(const StockFlags&) const = default;
};
StockFlags flagsOf(const StockRecord& s);

// The printout's marks: a strong rise or fall of the price and of the
// volume (the rise tested first) and the price against break-even (the
// fall tested first), each including its bound; and whether the price is
// above its ten-week average, compared as plain numbers.
enum class Mark { none, up, down };
struct PrintMarks {
    bool aboveTenWeekAverage = false;
    Mark price = Mark::none;
    Mark volume = Mark::none;
    Mark breakEven = Mark::none;
    bool operator==(const PrintMarks&) const = default;
};
PrintMarks printMarksOf(const StockRecord& s);

}  // namespace sevranto::flags
