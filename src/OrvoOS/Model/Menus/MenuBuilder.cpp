/*
 * Appends to one list and returns the same builder so that calls chain; conditional parts run at
 * once, before the call returns.
 */
#include "Model/Menus/MenuBuilder.h"

MenuBuilder &MenuBuilder::add(MenuItem item)
{
    m_items.append(std::move(item));
    return *this;
}

MenuBuilder &MenuBuilder::add(const QList<MenuItem> &items)
{
    m_items.append(items);
    return *this;
}

MenuBuilder &MenuBuilder::when(bool test, const Part &part)
{
    if (test)
        part(*this);
    return *this;
}

MenuBuilder &MenuBuilder::either(bool test, const Part &then, const Part &otherwise)
{
    (test ? then : otherwise)(*this);
    return *this;
}
