#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>

#include <functional>

// Writes a menu body as a sequence of parts, each yielding a list; the body is their concatenation
// in the order written. Nothing is inserted, merged or dropped: separators stay exactly where they
// are written, so a separator that belongs between two groups goes inside the conditional part.
//
//   MenuBuilder()
//       .add(MenuItem::button("Open", open))
//       .when(canRename, [&](MenuBuilder &b) { b.add(MenuItem::separator()).add(renameItem); })
//       .forEach(options, [&](MenuBuilder &b, const auto &option) { b.add(itemFor(option)); })
//       .items();
class MenuBuilder
{
public:
    using Part = std::function<void(MenuBuilder &)>;

    MenuBuilder &add(MenuItem item);
    MenuBuilder &add(const QList<MenuItem> &items);
    // A part with no alternative: its items when the test holds, nothing otherwise.
    MenuBuilder &when(bool test, const Part &part);
    // The branch taken, and only it.
    MenuBuilder &either(bool test, const Part &then, const Part &otherwise);
    // Each iteration's items, in iteration order.
    template <typename Range, typename Fn>
    MenuBuilder &forEach(const Range &range, Fn part)
    {
        for (const auto &element : range)
            part(*this, element);
        return *this;
    }

    QList<MenuItem> items() const { return m_items; }

private:
    QList<MenuItem> m_items;
};
