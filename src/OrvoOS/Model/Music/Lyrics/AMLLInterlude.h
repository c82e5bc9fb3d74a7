#pragma once

#include <array>

// The three waiting dots of an instrumental gap between lyric lines: how bright each dot is, how
// large the group is and how visible, at a moment of the gap. Stateless: the same arguments give
// the same snapshot.
namespace AMLLInterlude {

struct Snapshot
{
    // Level 0…0.9 of the first, second and third dot.
    std::array<double, 3> dots{0, 0, 0};
    // Size of the group, 0.4…1.25.
    double scale = 1;
    // Of the whole group, 0…1.
    double opacity = 0;

    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

// elapsed: seconds since the gap began (negative or not a number counts as 0); total: seconds the
// gap lasts; intro: the gap before the first line, which shows without the usual half-second
// delay. Gaps too short for the dots, and every moment outside them, give the hidden snapshot.
Snapshot snapshot(double elapsed, double total, bool intro);

} // namespace AMLLInterlude
