#pragma once

#include "analysis/RhymeBook.h"

#include <cstdint>
#include <span>

namespace quillora::analysis {

// The tone class of one stored row: "0" level, "1" oblique, "2" both.
enum class Tone : std::uint8_t { Level = 0, Oblique = 1, Both = 2 };

// One row of a rhyme book for one character.
struct Reading {
    Tone tone = Tone::Level;
    int group = 0;  // the 韵调 number in the book; 0 when the row names no group
};

// Every reading a book gives a character. The rules of regulated verse and the
// rhyme read in context need all of them, not only the primary row that the
// tone and group marks show.
class ReadingLookup {
public:
    virtual ~ReadingLookup() = default;
    virtual RhymeBook book() const = 0;
    // The rows of c with a known tone code, in load order: the last one is the
    // primary reading. Empty when the book does not hold c.
    virtual std::span<const Reading> readingsOf(char32_t c) const = 0;
};

}  // namespace quillora::analysis
